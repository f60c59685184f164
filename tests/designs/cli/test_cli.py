#!/usr/bin/python3
"""The builders' command as a builder meets it, run from the checkout or as installed: each kind
of bad input gets one line on standard error in the builder's words, naming the option, the
value and the range or the reason, with exit status 2 (1 where nec2c fails), nothing on standard
output, no traceback and no name of the code's own; a path that cannot be written is refused
before anything is made, and a failure leaves no file and no folder; a design that cannot be
built at the site is left out of the plan with its reason, and the plan goes on.

    test_cli.py [--dev DEV] [-k PATTERN]... COMMAND [ARG...]

COMMAND [ARG...] runs the command: the installed antenna-designs, or the checkout's package
designs with its --decks-tool. With --dev (the checkout's ./dev), ./dev designs' passing of the
common options is checked too; -k runs the tests it matches alone, as unittest's -k does.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

COMMAND = []
DEV = None

# (what, the arguments, the exit status, what the one line says after the command's name)
BAD = [
    # Channels: one check, one range, in every command.
    ("a channel below the grids", ["plan", "0"], 2, r"^0: no such channel: .*1–12 and 21–60"),
    ("a channel above the program's", ["plan", "61"], 2,
     r"^61: no such channel: .*1–12 and 21–60"),
    ("a channel between the bands", ["marked", "13"], 2, r"^13: no such channel"),
    ("a channel built for that the program has not", ["marked", "--build-for", "61", "22"], 2,
     r"^--build-for 61: no such channel: .*1–12 and 21–60"),
    ("a sheet for a channel the program has not", ["sheet", "yagi", "61", "-o", "x.pdf"], 2,
     r"^61: no such channel: .*1–12 and 21–60"),
    ("a telephone band marked", ["plan", "GSM-900"], 2, r"^GSM-900: not a television channel"),
    ("a name the shell split", ["plan", "TV-ch", "13"], 2, r"quote"),
    ("no channel", ["plan"], 2, r"^no channel given"),
    ("an antenna built for the other band", ["marked", "--build-for", "5", "22"], 2,
     r"^--build-for 5: .*TV-ch 05 \(the metre band\).*TV-ch 22 \(the decimetre band\)"),
    ("a sheet's figures at the other band", ["sheet", "yagi", "22", "--at", "5", "-o", "x.pdf"],
     2, r"^--at 5: .*TV-ch 22 \(the decimetre band\).*TV-ch 05 \(the metre band\)"),
    # Designs, feeds and variants.
    ("no such design", ["sheet", "quad4", "22", "-o", "x.pdf"], 2,
     r"^quad4: no such design: quad3, quad2, yagi, z-antenna"),
    ("no such feed", ["sheet", "yagi", "22", "--feed", "twinlead", "-o", "x.pdf"], 2,
     r"^--feed twinlead: no such feed: direct, halfwave-loop, quarterwave-50, quarterwave-93"),
    ("no such variant", ["sheet", "yagi", "22", "--variant", "widest", "-o", "x.pdf"], 2,
     r"^--variant widest: no such variant: program, gain, span"),
    # The cable's velocity factor: the same range for the plan and the sheet.
    ("a plan's velocity factor below any cable's", ["plan", "--velocity", "0.4", "22"], 2,
     r"^--velocity 0.4: .*between 0.5 and 1"),
    ("a sheet's velocity factor below any cable's",
     ["sheet", "yagi", "22", "--velocity", "0.3", "-o", "x.pdf"], 2,
     r"^--velocity 0.3: .*between 0.5 and 1"),
    ("a velocity factor over 1", ["plan", "--velocity", "1.5", "22"], 2,
     r"^--velocity 1.5: .*between 0.5 and 1"),
    ("a velocity factor that is no number", ["plan", "--velocity", "fast", "22"], 2,
     r"^--velocity fast: not a number"),
    # The cable: one of the table's, and a downlead of the 75 Ω the figures are taken against.
    ("a cable not in the table", ["plan", "--cable", "rg-213", "22"], 2,
     r"^--cable rg-213: no such cable: foam-75 .*solid-75 .*solid-50 .*air-93"),
    ("a sheet's cable not in the table", ["sheet", "yagi", "22", "--cable", "x", "-o", "x.pdf"],
     2, r"^--cable x: no such cable: foam-75"),
    ("a marked cable not in the table", ["marked", "--cable", "twinlead", "22"], 2,
     r"^--cable twinlead: no such cable"),
    ("a downlead of 50 Ω cable", ["plan", "--downlead", "solid-50:10", "22"], 2,
     r"^--downlead solid-50:10: the downlead is 75 Ω cable.*foam-75, solid-75"),
    ("a downlead without its length", ["plan", "--downlead", "foam-75", "22"], 2,
     r"^--downlead foam-75: .*NAME:METRES"),
    ("a downlead of no length", ["sheet", "yagi", "22", "--downlead", "foam-75:0", "-o",
                                 "x.pdf"], 2, r"^--downlead foam-75:0: .*over 0"),
    # The budget: a field strength a site can have, an amplifier's gain and noise figure.
    ("a field strength of a megavolt a metre", ["plan", "--field", "240", "22"], 2,
     r"^--field 240: the field strength at the site in dBµV/m, from 0 to 130"),
    ("a field strength that is no number", ["plan", "--field", "strong", "22"], 2,
     r"^--field strong: not a number"),
    ("an amplifier without its noise figure", ["plan", "--amplifier", "20", "22"], 2,
     r"^--amplifier 20: .*GAIN:NF"),
    ("an amplifier of no gain", ["plan", "--amplifier", "0:3", "22"], 2,
     r"^--amplifier 0:3: .*gain over 0"),
    ("an amplifier of a negative noise figure", ["plan", "--amplifier", "20:-1", "22"], 2,
     r"^--amplifier 20:-1: .*noise figure from 0"),
    ("a 75 Ω cable for a quarter wave of 93 Ω",
     ["sheet", "yagi", "22", "--feed", "quarterwave-93", "--cable", "solid-75", "-o", "x.pdf"],
     2, r"^--cable solid-75: a 75 Ω cable, and the quarterwave-93 feed's section is 93 Ω.*air-93"),
    # The mast: over the ground, and no higher than a mast stands.
    ("a mast ten kilometres high", ["plan", "--height", "10000", "22"], 2,
     r"^--height 10000: .*at most 50"),
    ("a mast a kilometre high", ["plan", "--height", "1000", "5"], 2,
     r"^--height 1000: .*at most 50"),
    ("a boom on the ground", ["plan", "--height", "0", "22"], 2, r"^--height 0: .*over 0"),
    ("a boom below the ground", ["plan", "--height", "-1", "22"], 2, r"^--height -1: .*over 0"),
    ("a height of no size", ["plan", "--height", "inf", "22"], 2, r"^--height inf: not a number"),
    # The wire: of some size, and thinner than the closest elements are apart.
    ("a wire thicker than the elements are apart", ["plan", "--wire", "500", "22"], 2,
     r"^--wire 500: .*TV-ch 22 .* mm apart along the boom"),
    ("no wire", ["plan", "--wire", "0", "22"], 2, r"^--wire 0: .*over 0"),
    ("a wire that is no number", ["plan", "--wire", "thick", "22"], 2,
     r"^--wire thick: not a number"),
    # The sheet takes the plan's --height and --wire, checked as the plan checks them.
    ("a sheet's mast a kilometre high", ["sheet", "yagi", "22", "--height", "1000", "-o",
                                         "s.pdf"], 2, r"^--height 1000: .*at most 50"),
    ("a sheet's wire thicker than the elements are apart",
     ["sheet", "yagi", "22", "--wire", "500", "-o", "s.pdf"], 2,
     r"^--wire 500: .*TV-ch 22 .* mm apart along the boom"),
    ("tuning for the site on a mast", ["plan", "--optimise", "--height", "10", "22"], 2,
     r"^--optimise .*not with --height or --wire"),
    # How many runs at once.
    ("no runs at once", ["--jobs", "0", "plan", "22"], 2, r"^--jobs 0: .*at least 1"),
    ("fewer than none", ["--jobs", "-2", "plan", "22"], 2, r"^--jobs -2: .*at least 1"),
    ("runs at once that is no number", ["--jobs", "x", "plan", "22"], 2,
     r"^--jobs x: .*at least 1"),
    # An unknown option, a missing one.
    ("an unknown option", ["plan", "--bogus", "22"], 2, r"unrecognized arguments: --bogus"),
    ("a sheet with nowhere to go", ["sheet", "yagi", "22"], 2, r"required: -o/--output"),
    # nec2c missing or failing: exit status 1.
    ("no nec2c", ["--nec2c", "/nonexistent/nec2c", "plan", "22"], 1,
     r"^/nonexistent/nec2c not found: install Debian's nec2c"),
    ("a nec2c that fails", ["--nec2c", "/bin/false", "plan", "22"], 1,
     r"^/bin/false failed on the model of .* \(exit 1\)"),
]

# What a builder's line never holds: a traceback, an error number, the modules' and argparse's
# own words.
INTERNAL = re.compile(r"Traceback|Errno|nec_decks|argument |invalid .* value|\.py\b")

# (what, the arguments, the exit status, what the one line says) run in a scratch folder that
# holds a file FILE and a folder adir: whatever is refused or fails, the folder is left as it was.
PATHS = [
    ("decks in a folder that is not there", ["plan", "--decks", "no/dir", "22"], 2,
     r"^--decks no/dir: no folder no to make dir in"),
    ("a sheet in a folder that is not there",
     ["sheet", "yagi", "22", "-o", "nodir/sub/out.pdf"], 2,
     r"^-o nodir/sub/out.pdf: no folder nodir/sub to write it in"),
    ("decks into a file", ["plan", "--decks", "FILE", "22"], 2, r"^--decks FILE: a file"),
    ("sheets into a file", ["plan", "--sheets", "FILE", "22"], 2, r"^--sheets FILE: a file"),
    ("sheets in a folder that is not there", ["plan", "--sheets", "no/dir", "22"], 2,
     r"^--sheets no/dir: no folder no to make dir in"),
    ("a sheet onto a folder", ["sheet", "yagi", "22", "-o", "adir"], 2, r"^-o adir: a folder"),
    ("a plan refused, with a folder for its decks",
     ["plan", "--wire", "500", "--decks", "dd", "22"], 2, r"^--wire 500: "),
    ("marked refused, with a folder for its decks",
     ["marked", "--decks", "dd", "--build-for", "5", "22"], 2, r"^--build-for 5: "),
    ("nec2c failing, with a folder for the decks",
     ["--nec2c", "/bin/false", "plan", "--decks", "dd", "22"], 1, r"failed"),
    ("nec2c failing under a sheet", ["--nec2c", "/bin/false", "sheet", "yagi", "22", "-o",
                                     "out.pdf"], 1, r"failed"),
    # The disk failing: /proc takes no new file even from root, whom its modes let write there;
    # another user's command sees that it cannot before it starts.
    ("a folder that takes no file", ["plan", "--decks", "/proc/decks", "22"],
     *((1, r"^cannot write /proc/decks: ") if os.geteuid() == 0 else
       (2, r"^--decks /proc/decks: cannot write in /proc"))),
    ("sheets into a folder that takes no file", ["plan", "--sheets", "/proc/sheets", "22"],
     *((1, r"^cannot write /proc/sheets: ") if os.geteuid() == 0 else
       (2, r"^--sheets /proc/sheets: cannot write in /proc"))),
]

# The folded dipole's two conductors are 0.025 λ apart (docs/designs.md); λ = 299.792458 / MHz
# m. At TV-ch 60, 783.25 MHz: 9.57 mm; at TV-ch 22, 479.25 MHz: 15.64 mm. TV-ch 01's 3-рамка
# hangs its reflector loop, of side C = 1930 mm (docs/designs.md, "All 58 channels"), from the
# boom. (what, the arguments, the band, the design left out, what its reason says, a design
# still searched: an antenna of the plan or, where nothing serves, the nearest to serving)
LEFT_OUT = [
    ("10 mm wire at TV-ch 60", ["60", "--wire", "10"], "decimetre", "Волн. канал",
     "folded dipole's two conductors, 9.6 mm apart", "3-рамка"),
    ("12 mm wire at TV-ch 41", ["41", "--wire", "12"], "decimetre", "Волн. канал",
     "folded dipole's two conductors, 11.9 mm apart", "3-рамка"),
    ("20 mm wire at TV-ch 22", ["22", "--wire", "20"], "decimetre", "Волн. канал",
     "folded dipole's two conductors, 15.6 mm apart", "3-рамка"),
    ("a 1.5 m mast at TV-ch 01", ["1", "--height", "1.5"], "metre", "3-рамка",
     "reaches 1.93 m below the height it is mounted at, 1.5 m over the ground", "Волн. канал"),
]


def run(args, cwd=None, env=None):
    return subprocess.run([*COMMAND, *args], capture_output=True, text=True, cwd=cwd, env=env)


def tree(folder):
    return sorted(str(p.relative_to(folder)) for p in Path(folder).rglob("*"))


class Lines(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        usage = run(["--help"]).stdout.splitlines()[0]
        cls.prog = re.match(r"usage: (.*?) \[--nec2c", usage).group(1)

    def one_line(self, done, status, pattern):
        """One line on standard error after the command's name, matching pattern, and the exit
        status; nothing on standard output."""
        self.assertEqual(done.returncode, status, done.stderr)
        self.assertEqual(done.stdout, "")
        lines = done.stderr.splitlines()
        self.assertEqual(len(lines), 1, done.stderr)
        self.assertTrue(lines[0].startswith(self.prog), lines[0])
        said = re.sub(r"^( \w+)?: ", "", lines[0][len(self.prog):])
        self.assertRegex(said, pattern)
        self.assertNotRegex(lines[0], INTERNAL)


class BadInput(Lines):
    def test_bad_input(self):
        for what, args, status, pattern in BAD:
            with self.subTest(what), tempfile.TemporaryDirectory() as tmp:
                self.one_line(run(args, tmp), status, pattern)
                self.assertEqual(tree(tmp), [], "a bad input left something behind")


class MissingModule(Lines):
    def test_a_module_the_package_only_recommends(self):
        """Without scipy, which the package only suggests, the wire's correction says what to
        install, in one line with exit status 1."""
        with tempfile.TemporaryDirectory() as tmp:
            (Path(tmp) / "scipy").mkdir()
            (Path(tmp) / "scipy" / "__init__.py").write_text(
                "raise ModuleNotFoundError(\"No module named 'scipy'\", name='scipy')\n")
            env = dict(os.environ, PYTHONPATH=os.pathsep.join(
                [tmp, *filter(None, [os.environ.get("PYTHONPATH")])]))
            self.one_line(run(["plan", "--wire", "4", "22"], tmp, env), 1,
                          r"^this needs Python's scipy: install Debian's python3-scipy$")


class Paths(Lines):
    def fresh(self):
        """A scratch folder holding a file FILE and a folder adir with a file in it."""
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        folder = Path(tmp.name)
        (folder / "FILE").write_text("a file\n")
        (folder / "adir").mkdir()
        (folder / "adir" / "keep.txt").write_text("kept\n")
        return folder

    def test_refused_and_failed(self):
        for what, args, status, pattern in PATHS:
            with self.subTest(what):
                folder = self.fresh()
                before = tree(folder)
                self.one_line(run(args, folder), status, pattern)
                self.assertEqual(tree(folder), before)

    def test_written(self):
        """Decks into a new folder and into one that holds a file already, a sheet of a design
        named in capitals: each whole, in its place, and nothing beside it."""
        self.folder = self.fresh()
        done = run(["plan", "--decks", "new", "22"], self.folder)
        self.assertEqual(done.returncode, 0, done.stderr)
        made = tree(self.folder / "new")
        self.assertTrue(made and all(re.fullmatch(r"antenna\d-[a-z0-9-]+-TV-ch\d\d\.nec", f)
                                     for f in made), made)
        done = run(["marked", "--decks", "adir", "22", "24"], self.folder)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(tree(self.folder / "adir"), ["keep.txt", "quad2-TV-ch23.nec",
                                                      "quad3-TV-ch23.nec", "yagi-TV-ch23.nec",
                                                      "z-antenna-TV-ch23.nec"])
        self.assertEqual((self.folder / "adir" / "keep.txt").read_text(), "kept\n")
        done = run(["sheet", "YAGI", "22", "-o", "adir/yagi.pdf"], self.folder)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual((self.folder / "adir" / "yagi.pdf").read_bytes()[:5], b"%PDF-")
        self.assertEqual(sorted(p.name for p in self.folder.iterdir()), ["FILE", "adir", "new"])
        hidden = [f for f in tree(self.folder) if any(p.startswith(".") for p in Path(f).parts)]
        self.assertEqual(hidden, [])


class LeftOut(unittest.TestCase):
    def test_a_design_that_cannot_be_built(self):
        """The plan goes on without it, and says which and why among the designs it does not
        use; in CSV, a line on standard error says so, and no row is of it."""
        for what, args, band, design, why, kept in LEFT_OUT:
            with self.subTest(what):
                done = run(["plan", *args])
                self.assertEqual((done.returncode, done.stderr), (0, ""), done.stderr)
                text = " ".join(done.stdout.split())
                antennas = re.findall(r"Antenna \d+: ([^,]+),", text)
                nearest = re.findall(r"the nearest, ([^(]+) \(", text)
                self.assertNotIn(design, antennas + nearest)
                self.assertIn(kept, antennas + nearest, text)
                left = re.search(rf"Not used on the {band} band: (.*?)\.(?: [A-Z]|$)", text)
                self.assertIsNotNone(left, text)
                self.assertRegex(left.group(1),
                                 rf"{re.escape(design)}, which cannot be built for TV-ch \d\d "
                                 rf"here: [^;]*{re.escape(why)}")
                done = run(["plan", "--csv", *args])
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertNotIn(f",{design},", done.stdout)
                self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                self.assertIn(f"{design}, which cannot be built", done.stderr)
                self.assertIn(why, done.stderr)


class DevPassing(unittest.TestCase):
    def test_common_options_before_the_command(self):
        """./dev designs [--jobs N] COMMAND, as its --help shows it."""
        if DEV is None:
            self.skipTest("no ./dev to run")
        for args, usage in [(["--jobs", "2", "plan", "--help"], "usage: ./dev designs plan "),
                            (["--jobs=2", "--nec2c", "nec2c", "sheet", "--help"],
                             "usage: ./dev designs sheet "),
                            (["--jobs", "2", "--help"], "usage: ./dev designs [--nec2c")]:
            with self.subTest(" ".join(args)):
                done = subprocess.run([DEV, "designs", *args], capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertTrue(done.stdout.startswith(usage), done.stdout[:200])
        help_text = subprocess.run([DEV, "designs", "--help"], capture_output=True,
                                   text=True).stdout
        self.assertIn(f"every processor this command may use, {len(os.sched_getaffinity(0))} "
                      "here", " ".join(help_text.split()))


if __name__ == "__main__":
    argv, chosen = sys.argv[1:], []
    while argv[:1] in (["--dev"], ["-k"]):
        if argv[0] == "--dev":
            DEV = argv[1]
        else:
            chosen += argv[:2]
        argv = argv[2:]
    # The command runs in scratch folders: the paths it is given, as from here.
    COMMAND = [str(Path(a).absolute()) if os.path.exists(a) else a for a in argv]
    if shutil.which("nec2c") is None:
        print("nec2c not found: install Debian's nec2c (./dev test does)")
        sys.exit(77)
    unittest.main(argv=sys.argv[:1] + chosen, verbosity=2)
