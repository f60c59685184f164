#!/usr/bin/python3
"""The NEC-2 decks of the designs against their drawings: every element where its letters say,
of the size the program gives, and the source in the gap the drawing shows. Reads the decks that
nec_decks writes, as nec2c reads them.

    test_nec_decks.py NEC_DECKS
"""

import csv
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from collections import defaultdict
from pathlib import Path

from designs.model.descriptor import LETTERS
from designs.engine import nec

# Sizes are whole millimetres; the decks' coordinates print them to nine digits.
MM = 1e-6


def read_deck(path):
    wires, source = {}, None
    for line in path.read_text().splitlines():
        card, *fields = line.split()
        if card == "GW":
            tag, segments = int(fields[0]), int(fields[1])
            x1, y1, z1, x2, y2, z2, radius = map(float, fields[2:9])
            wires[tag] = ((x1, y1, z1), (x2, y2, z2), segments, radius)
        elif card == "EX":
            source = (int(fields[1]), int(fields[2]))
    return wires, source


def extent(points, axis):
    values = [p[axis] for p in points]
    return max(values) - min(values)


def source_point(wires, source):
    """The middle of the segment the source sits on, and that segment's length."""
    a, b, segments, _ = wires[source[0]]
    t = (source[1] - 0.5) / segments
    middle = tuple(a[i] + (b[i] - a[i]) * t for i in range(3))
    return middle, math.dist(a, b) / segments


def check_case(row, wires, source):
    """What is wrong with one deck, as a list of texts."""
    sizes = {x: int(row[x]) / 1000 for x in LETTERS}
    wave = 300 / float(row["frequency"])
    problems = []

    def expect(what, got, want, tolerance=MM):
        if abs(got - want) > tolerance:
            problems.append(f"{what}: {got:.6f} m, expected {want:.6f} m")

    radii = {w[3] for w in wires.values()}
    if radii != {float(row["diameter"]) / 2000}:
        problems.append(f"wire radii {sorted(radii)} m for a diameter of {row['diameter']} mm")
    planes = defaultdict(list)   # the elements, one behind another along the boom (x)
    for a, b, _, _ in wires.values():
        if abs(a[0] - b[0]) > MM:
            problems.append(f"a wire runs along the boom from {a} to {b}")
        planes[round(a[0], 6)] += [a, b]
    xs = sorted(planes)
    feed, gap = source_point(wires, source)
    # The source's segment is the gap the model takes, 0.02 of the wavelength, to the deck's digits.
    expect("feed gap", gap, 0.02 * wave * 299.792458 / 300)

    design = row["design"]
    if design in ("quad3", "quad2", "yagi"):
        letters = {"quad3": "CBA", "quad2": "CB", "yagi": "CBA"}[design]
        if len(xs) != len(letters):
            return problems + [f"{len(xs)} elements along the boom, expected {len(letters)}"]
        expect("x of the back element", xs[0], 0)
        expect("boom from the back element to B (E)", xs[1] - xs[0], sizes["E"])
        if len(xs) == 3:
            expect("boom from B to A (D)", xs[2] - xs[1], sizes["D"])
        for x, letter in zip(xs, letters):
            points = planes[x]
            expect(f"width of {letter}", extent(points, 1), sizes[letter])
            if design == "yagi":
                height = extent(points, 2)
                expect(f"height of {letter}", height, 0.025 * wave if letter == "B" else 0)
                expect(f"top of {letter} on the boom", max(p[2] for p in points), 0)
            else:
                expect(f"height of {letter}", extent(points, 2), sizes[letter])
                expect(f"top of {letter} on the boom", max(p[2] for p in points), 0)
        # The source in the middle of B's lower side, in B's plane.
        lowest = min(p[2] for p in planes[xs[1]])
        expect("feed's x", feed[0], xs[1])
        expect("feed's y", feed[1], 0)
        expect("feed's z, on B's lower side", feed[2], lowest)
    elif design == "z-antenna":
        if len(xs) != 1:
            return problems + [f"{len(xs)} planes, expected the two squares face-on in one"]
        points = planes[xs[0]]
        diagonal = sizes["A"] * math.sqrt(2)
        expect("width of the two squares", extent(points, 1), diagonal)
        expect("height of the two squares", extent(points, 2), 2 * diagonal)
        for corner in [(0, diagonal), (0, -diagonal), (-diagonal / 2, diagonal / 2),
                       (diagonal / 2, -diagonal / 2)]:
            if not any(math.dist((p[1], p[2]), corner) < MM for p in points):
                problems.append(f"no corner at y, z = {corner[0]:.6f}, {corner[1]:.6f}")
        expect("feed's y", feed[1], 0)
        expect("feed's z, where the squares meet", feed[2], 0)
    else:
        problems.append(f"unknown design {design}")
    return problems


# Factors given in place of the program's: (design, channel, overrides, the sizes A–E in mm).
# Without overrides, the sizes the window's boxes show for that page and channel; with them, the
# same but for the letter overridden, sized by the same rule.
OVERRIDES = [
    ("quad3", "TV-ch 01", {}, [1327, 1568, 1930, 663, 965]),
    ("quad3", "TV-ch 01", {"E": 0.2}, [1327, 1568, 1930, 663, 1206]),
    ("quad3", "WIFI-802.11a,n", {}, [12, 14, 18, 6, 9]),
    ("quad3", "TV-ch 40", {"C": 0.29}, [106, 125, 140, 53, 77]),
    ("quad2", "TV-ch 40", {"B": 0.27, "C": 0.28}, [0, 130, 135, 0, 87]),
    ("yagi", "TV-ch 22", {}, [263, 300, 332, 69, 98]),
    ("yagi", "TV-ch 22", {"A": 0.45}, [282, 300, 332, 69, 98]),
    ("z-antenna", "WIFI-802.11b,g,n", {}, [31, 0, 0, 0, 0]),
    ("z-antenna", "WIFI-802.11b,g,n", {"A": 0.27}, [33, 0, 0, 0, 0]),
]


# A channel by its position 1–58 as by its name: (position, the channel at it by name, or None
# where the position is refused).
POSITIONS = [
    ("1", "TV-ch 01"),
    ("58", "WIFI-802.11a,n"),
    ("0", None),
    ("59", None),
]

# Bad input, each case refused with exit status 2 and one line on standard error holding each of
# its words, nothing on standard output and nothing written: (what, the arguments, the words).
TV40 = ["yagi", "TV-ch 40"]
BAD = [
    ("an infinite height", ["deck", *TV40, "--height", "inf"], ["--height", "1000 m"]),
    ("a height no mast reaches", ["deck", *TV40, "--height", "1e300"], ["--height", "1000 m"]),
    ("a factor whose size in mm no int holds", ["sizes", *TV40, "A=1e12"], ["A=", "10"]),
    ("a factor that is no number", ["deck", "quad3", "TV-ch 07", "C=nan"], ["C=", "10"]),
    ("a wire thicker than any element's tube", ["deck", *TV40, "--wire", "150"],
     ["--wire", "100 mm"]),
    ("a boom tube of no size", ["deck", *TV40, "--boom", "metal", "--boom-diameter", "0"],
     ["--boom-diameter", "100 mm"]),
    ("a mast at no finite distance", ["deck", "z-antenna", "TV-ch 40", "--mast", "inf"],
     ["--mast", "100000 mm"]),
    ("a spacing below nothing", ["deck", *TV40, "--spacing", "-8"],
     ["--spacing", "100000 mm"]),
    ("a ratio of no frequency", ["deck", *TV40, "--at", "0"], ["--at", "0.1", "10"]),
    ("segments beyond any convergence check", ["deck", *TV40, "--segments", "100"],
     ["--segments", "at most 10,"]),
    ("an infinite segment factor, before the folder is made", ["designs", "decks", "inf"],
     ["FACTOR", "10"]),
    ("a feed gap past the squares' corners", ["deck", "z-antenna", "TV-ch 40", "--gap", "100"],
     ["gap", "corners"]),
    ("a feed gap over a third of the fed side", ["deck", "quad3", "TV-ch 40", "--gap", "42"],
     ["gap", "125 mm"]),
    ("a metal boom as wide as the elements it passes through",
     ["deck", "quad3", "WIFI-802.11a,n", "--boom", "metal"], ["boom", "20 mm"]),
    # What is asked beyond the program's own model breaks the thin-wire kernel's rules: the line
    # names the wire, the rule and what was asked.
    ("rods too thick for the boom they pass through",
     ["deck", "yagi", "TV-ch 07", "--boom", "metal", "--boom-diameter", "10"],
     ["wire ", "twice its radius", "change --boom metal --boom-diameter 10"]),
    # A deck is cut for its highest ratio; a hundredfold between its lowest and highest leaves
    # its segments too short for the lowest.
    ("ratios too far apart for one deck", ["deck", *TV40, "--at", "0.1", "10"],
     ["wire ", "a thousandth of the wavelength at 62.325 MHz", "change --at 0.1 10"]),
    ("a textbook dipole too thick for the kernel", ["dipole", "0.5", "0.3"],
     ["wire 1", "change the sizes"]),
    ("a number after --lean, which takes none", ["deck", *TV40, "--at", "0.9", "--lean", "1.2"],
     ["--lean", "1.2"]),
    ("an --at ended by an option before any ratio", ["deck", *TV40, "--at", "--lean"], ["--at"]),
    ("an unknown option", ["deck", *TV40, "--bogus"], ["--bogus"]),
    ("a negative size", ["variant", "yagi", "32", "263", "300", "332", "69", "-98"], ["E", "0"]),
    ("a variant past the last channel", ["variant", "yagi", "59", "263", "300", "332", "69", "98"],
     ["59", "1–58"]),
    ("an infinitely long dipole", ["dipole", "inf", "0.001"], ["LENGTH", "10"]),
    ("a loop's wire that is no number", ["loop", "1", "nan"], ["DIAMETER", "0.5"]),
    ("a quad at no frequency", ["quad", "0", "1.6", "2670", "2801", "1529"], ["MHZ"]),
]

# Each subcommand, with arguments too few or too many for it: its own usage, on one line.
SUBCOMMANDS = [
    ("designs", []), ("deck", ["yagi"]), ("sizes", ["yagi"]), ("factors", []),
    ("channels", ["1"]), ("facts", ["1"]), ("pages", ["1"]), ("mean", []),
    ("variant", ["yagi", "32", "1"]),
    ("dipole", ["0.5"]), ("loop", ["1", "0.001", "1", "1"]), ("reflector", ["0.5", "0.5"]),
    ("quad", ["28", "1.6", "2670", "2801"]),
]

# The widest feed gap each design holds, by hand, in m from its sizes A and B: the loops' and the
# folded dipole's fed side B holds the gap and as much wire either side, B/3. The two squares (side
# A, half-diagonal d = A/√2) begin each side from the gap's end (g/2, 0) to the corner (d, d) with
# a piece g long, which ends short of the corner while g² < (d − g/2)² + d², that is while
# 0.75 g² + d g − 2 d² < 0: g < d (√7 − 1) / 1.5.
WIDEST_GAP = {
    "quad3": lambda a, b: b / 3,
    "yagi": lambda a, b: b / 3,
    "z-antenna": lambda a, b: a / math.sqrt(2) * (math.sqrt(7) - 1) / 1.5,
}

# Channels at which each design's segments are doubled: the lowest, one in each band above it.
DOUBLED_AT = ["TV-ch 01", "TV-ch 40", "WIFI-802.11a,n"]

# Feed gaps asked, mm, at TV-ch 40: the widest the quads' feed table goes to and one the fed side
# holds in no whole number of segments as long as it.
ASKED_GAPS = [3, 7.3, 20]

DECKS_TOOL = "nec_decks"


class Decks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = Path(cls.tmp.name)
        cls.decks = nec.Decks(DECKS_TOOL)
        cls.decks.designs(cls.dir)
        with open(cls.dir / "index.tsv", newline="") as f:
            cls.rows = list(csv.DictReader(f, delimiter="\t"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_every_design_at_every_channel_as_its_drawing(self):
        self.assertEqual(sorted({r["caption"] for r in self.rows}),
                         ["2-рамка", "3-рамка", "Z-АНТЕНА", "Волн. канал"])
        self.assertEqual(len(self.rows), 4 * 58, "a deck per design and channel")
        for row in self.rows:
            with self.subTest(f"{row['caption']} {row['channel']}"):
                self.assertEqual(check_case(row, *read_deck(self.dir / row["deck"])), [])

    def test_factors_given_in_place_of_the_programs(self):
        for design, channel, overrides, want in OVERRIDES:
            with self.subTest(f"{design} {channel} {overrides}"):
                self.assertEqual(self.decks.sizes(design, channel, overrides), want)
                deck = self.dir / "override.nec"
                deck.write_text(self.decks.deck(design, channel, overrides))
                row = dict(next(r for r in self.rows
                                if r["design"] == design and r["channel"] == channel))
                row.update(zip(LETTERS, map(str, want)))
                self.assertEqual(check_case(row, *read_deck(deck)), [])

    def test_the_lean_deck_is_the_full_one_with_the_half_sphere_alone(self):
        # The runs off the channel read only what the half sphere on one side of the boom holds.
        full = self.decks.deck("yagi", "TV-ch 40", at=[0.9, 1.1]).splitlines()
        lean = self.decks.deck("yagi", "TV-ch 40", at=[0.9, 1.1], lean=True).splitlines()
        first = next(i for i, card in enumerate(full) if card.startswith("FR "))
        self.assertEqual(lean[:first], full[:first], "the same wires, source and conductor")
        self.assertEqual(lean[first:], [full[first], "RP 0 37 37 1000 0 0 5 5",
                                        full[first + 3], "RP 0 37 37 1000 0 0 5 5", "EN"])

    def test_a_letter_the_design_does_not_use_is_refused(self):
        refused = subprocess.run([DECKS_TOOL, "sizes", "quad2", "TV-ch 40", "A=0.2"],
                                 capture_output=True, text=True)
        self.assertEqual((refused.returncode, len(refused.stderr.splitlines()), refused.stdout),
                         (2, 1, ""), refused.stderr)

    def test_a_channel_by_its_position(self):
        for position, name in POSITIONS:
            with self.subTest(position=position):
                run = subprocess.run([DECKS_TOOL, "deck", "quad3", position],
                                     capture_output=True, text=True)
                if name:
                    self.assertEqual((run.returncode, run.stdout),
                                     (0, self.decks.deck("quad3", name)), run.stderr)
                else:
                    self.assertEqual((run.returncode, len(run.stderr.splitlines()), run.stdout),
                                     (2, 1, ""), run.stderr)

    def test_the_widest_feed_gap_is_written_and_a_wider_one_refused(self):
        # The thin-wire kernel's own limits come first: the source's segment at most a tenth of
        # the wavelength at the top of the channel's sweep, 6.75 MHz above its 623.25, and at
        # most five times as long as a segment of a wire it meets (the folded dipole's ends).
        kernel = 0.1 * 299.792458 / (623.25 + 6.75)
        for design, widest in WIDEST_GAP.items():
            a, b = (mm / 1000 for mm in self.decks.sizes(design, "TV-ch 40")[:2])
            deck = self.dir / "gap.nec"
            deck.write_text(self.decks.deck(design, "TV-ch 40"))
            wires, source = read_deck(deck)
            fed = wires[source[0]]
            beside = min(math.dist(w[0], w[1]) / w[2] for tag, w in wires.items()
                         if tag != source[0] and {w[0], w[1]} & {fed[0], fed[1]})
            gap = min(widest(a, b), kernel, 5 * beside)
            if design != "z-antenna":
                # A whole odd number of gaps along the fed side, as the fed wire is cut.
                pieces = math.ceil(math.dist(fed[0], fed[1]) / gap)
                gap = math.dist(fed[0], fed[1]) / (pieces + 1 - pieces % 2)
            with self.subTest(design, widest_mm=gap * 1000):
                deck.write_text(self.decks.deck(design, "TV-ch 40",
                                                mounting={"gap": 0.99 * gap * 1000}))
                wires, source = read_deck(deck)
                _, segment = source_point(wires, source)
                self.assertAlmostEqual(segment, 0.99 * gap, delta=MM)
                if design == "z-antenna":
                    corner = a / math.sqrt(2)
                    self.assertLessEqual(max(abs(p[1]) for w in wires.values() for p in w[:2]),
                                         corner + MM, "a wire past the squares' side corners")
                with self.assertRaises(nec.DecksError):
                    self.decks.deck(design, "TV-ch 40",
                                    mounting={"gap": 1.01 * widest(a, b) * 1000})

    def test_the_gap_asked_is_the_gap_modelled(self):
        for design in ("quad3", "quad2", "yagi", "z-antenna"):
            for gap in ASKED_GAPS:
                with self.subTest(design, gap_mm=gap):
                    deck = self.dir / "asked.nec"
                    deck.write_text(self.decks.deck(design, "TV-ch 40", mounting={"gap": gap}))
                    _, segment = source_point(*read_deck(deck))
                    self.assertAlmostEqual(segment * 1000, gap, delta=MM * 1000)

    def test_twice_the_segments_doubles_every_wire_but_the_gaps(self):
        # The source's segment and the pieces beside and facing it keep the gap's length (three
        # gaps at most); every other wire, each side of a loop included, is cut in twice as many,
        # unless they would be shorter than one and a half of its diameters, the least the
        # thin-wire kernel is held to (the thin wire of the top channels): then in as many of
        # that length as it holds.
        for design in ("quad3", "quad2", "yagi", "z-antenna"):
            for channel in DOUBLED_AT:
                with self.subTest(design, channel=channel):
                    once, twice = self.dir / "once.nec", self.dir / "twice.nec"
                    once.write_text(self.decks.deck(design, channel, lean=True))
                    twice.write_text(self.decks.run("deck", design, channel, "--lean",
                                                    "--segments", "2"))
                    (wires, source), (doubled, _) = read_deck(once), read_deck(twice)
                    _, gap = source_point(wires, source)
                    self.assertEqual(sorted(wires), sorted(doubled))
                    for tag, (a, b, n, radius) in wires.items():
                        near_gap = (math.dist(a, b) <= 3 * gap + MM
                                    and abs(math.dist(a, b) / n - gap) < MM)
                        held = max(1, math.floor(math.dist(a, b) / (3 * radius) + 1e-9))
                        self.assertEqual(doubled[tag][2], n if near_gap else min(2 * n, held),
                                         f"wire {tag}, {math.dist(a, b) * 1000:.1f} mm, "
                                         f"{n} segments")

    def test_the_deck_says_what_it_built(self):
        # Read back against the geometry the deck gives nec2c, every design at every channel.
        for row in self.rows:
            with self.subTest(f"{row['caption']} {row['channel']}"):
                text = (self.dir / row["deck"]).read_text()
                facts = nec.deck_facts(text)
                wires, source = read_deck(self.dir / row["deck"])
                mhz = float(row["frequency"])
                want = {"wavelength": 299.792458 / mhz, "wire": float(row["diameter"]) / 1000,
                        "source": source_point(wires, source)[1],
                        "highest_frequency": mhz + 6.75 if row["sweep"] != "0" else mhz}
                if row["design"] == "yagi":
                    fed = [p for a, b, _, _ in wires.values() if abs(a[0] - b[0]) < MM
                           for p in (a, b) if abs(p[0] - wires[source[0]][0][0]) < MM]
                    want["spacing"] = extent(fed, 2)
                self.assertEqual(facts.keys(), want.keys())
                for key, value in want.items():
                    self.assertAlmostEqual(facts[key], value, delta=1e-8 * max(1, value),
                                           msg=key)

    def test_the_channel_facts_are_what_each_deck_is_built_with(self):
        # The table that the builders' command reads the model's wavelength, wire, gap and
        # spacing from, against each design's deck at every channel; the program's wavelength
        # is 300 / MHz, the window's.
        facts = {f.name: f for f in self.decks.facts()}
        self.assertEqual([(f.position, f.name, f.mhz) for f in facts.values()],
                         self.decks.channels())
        for row in self.rows:
            with self.subTest(f"{row['caption']} {row['channel']}"):
                built = nec.deck_facts((self.dir / row["deck"]).read_text())
                f = facts[row["channel"]]
                want = {"wavelength": f.wavelength, "wire": f.wire, "source": f.gap}
                if row["design"] == "yagi":
                    want["spacing"] = f.spacing
                for key, value in want.items():
                    self.assertAlmostEqual(built[key], value, delta=1e-8, msg=key)
                self.assertAlmostEqual(f.program_wavelength, 300 / f.mhz, delta=1e-8)


def run_in(folder, args, **kwargs):
    return subprocess.run([DECKS_TOOL, *args], capture_output=True, text=True, cwd=folder,
                          **kwargs)


# The mountings every design with a boom is built in at every television channel, (channels,
# mounting): the boom study's tubes, the thinnest (10 mm) through the decimetre band's 2 mm rods
# and the thickest (40 mm) on the metre band, where its 6 mm rods are too thick for a 10 mm tube.
BOOMED = [("all", {"boom": kind}) for kind in ("metal", "insulated", "wood")] + [
    ("decimetre", {"boom": "metal", "boom_diameter": 10}),
    ("metre", {"boom": "metal", "boom_diameter": 40})]


class KernelRules(unittest.TestCase):
    """Every deck the program writes passes the thin-wire kernel's rules: nec_decks refuses one
    that breaks them with exit status 1, so each written here passed them."""

    def test_every_design_at_every_channel_and_with_twice_the_segments(self):
        for factor in (1, 2):
            with self.subTest(factor=factor), tempfile.TemporaryDirectory() as folder:
                done = run_in(folder, ["designs", "decks", str(factor)])
                self.assertEqual(done.returncode, 0, done.stderr)

    def test_a_tube_thick_for_the_feed_gap(self):
        # 10 and 12 mm tubes at "TV-ch 40", and textbook wires as thick for their wavelength
        # (0.025 λ), where a source's segment of 0.02 λ would be under twice the tube's radius.
        tubes = [["deck", design, "TV-ch 40", "--wire", mm]
                 for design in ("quad3", "quad2", "yagi") for mm in ("10", "12")]
        for args in tubes + [["loop", "1", "0.025"], ["dipole", "0.5", "0.025"]]:
            with self.subTest(" ".join(args)), tempfile.TemporaryDirectory() as folder:
                done = run_in(folder, args)
                self.assertEqual(done.returncode, 0, done.stderr)

    def test_every_design_on_a_boom_at_every_television_channel(self):
        decks = nec.Decks(DECKS_TOOL)
        channels = [(int(p), name) for p, name, _ in
                    (line.split("\t") for line in decks.run("channels").splitlines())
                    if name.startswith("TV-ch ")]
        for band, mounting in BOOMED:
            for design in ("quad3", "quad2", "yagi"):
                for position, name in channels:
                    if band != "all" and (band == "metre") != (position <= 12):
                        continue
                    with self.subTest(f"{design} {name} {mounting}"):
                        decks.deck(design, position, mounting=mounting)


class BadInput(unittest.TestCase):
    def assert_one_line(self, done, status, words):
        self.assertEqual((done.returncode, len(done.stderr.splitlines()), done.stdout),
                         (status, 1, ""), done.stderr)
        for word in words:
            self.assertIn(word, done.stderr)

    def test_bad_input_is_refused_with_one_line_and_nothing_written(self):
        for what, args, words in BAD:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                self.assert_one_line(run_in(folder, args), 2, words)
                self.assertEqual(list(Path(folder).iterdir()), [], "written")

    def test_a_subcommand_with_the_wrong_number_of_arguments_gets_its_usage(self):
        for name, args in SUBCOMMANDS:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                self.assert_one_line(run_in(folder, [name, *args]), 2,
                                     [f"usage: nec_decks {name}"])

    def test_an_unknown_subcommand_gets_the_usage_of_every_one(self):
        done = run_in(None, ["bogus"])
        self.assertEqual((done.returncode, done.stdout), (2, ""), done.stderr)
        named = [words[words.index("nec_decks") + 1] for words in map(str.split,
                 done.stderr.splitlines()) if "nec_decks" in words]
        self.assertEqual(named, [name for name, _ in SUBCOMMANDS], done.stderr)

    def test_what_cannot_be_written_fails_with_one_line(self):
        # (what, the working folder's files before as {name: text, or None for a folder}, what
        # standard output is, the arguments, the words of the one line)
        full = Path("/dev/full")
        cases = [("a folder inside a file", {"file": "not a folder"}, None,
                  ["designs", "file/decks"], ["file/decks"]),
                 ("a deck's name taken by a folder", {"decks/quad3-1.nec/": None}, None,
                  ["designs", "decks"], ["decks/quad3-1.nec"]),
                 ("the index's name taken by a folder", {"decks/index.tsv/": None}, None,
                  ["designs", "decks"], ["decks/index.tsv"]),
                 ("standard output on a full disk", {}, full, ["channels"], ["standard output"])]
        for what, contents, stdout, args, words in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                if stdout and not stdout.exists():
                    self.skipTest(f"no {stdout} here")
                for name, text in contents.items():
                    path = Path(folder, name)
                    if text is None:
                        path.mkdir(parents=True)
                    else:
                        path.write_text(text)
                with open(stdout or os.devnull, "w") as out:
                    done = subprocess.run([DECKS_TOOL, *args], stdout=out, stderr=subprocess.PIPE,
                                          text=True, cwd=folder)
                self.assertEqual((done.returncode, len(done.stderr.splitlines())), (1, 1),
                                 done.stderr)
                for word in words:
                    self.assertIn(word, done.stderr)


if __name__ == "__main__":
    # Absolute: the cases of bad input run in folders of their own.
    DECKS_TOOL = os.path.abspath(shutil.which(sys.argv[1]) or sys.argv[1])
    unittest.main(argv=sys.argv[:1], verbosity=2)
