#!/usr/bin/python3
"""The bash completion of the builders' command, driven as bash drives it: the completion file
sourced in bash, COMP_WORDS, COMP_CWORD, COMP_LINE and COMP_POINT set for the words typed, its
function called, COMPREPLY read. Each argument completes with its own values.

    test_completion.py COMPLETION COMMAND [ARG...]

COMMAND [ARG...] is the command the completion asks for a subcommand's options: the installed
antenna-designs, or the checkout's package designs with its --decks-tool (run through a stand-in
named antenna-designs).
"""

import os
import shlex
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

COMPLETION = None
COMMAND = []

TV = [str(n) for n in [*range(1, 13), *range(21, 61)]]
BANDS = ["GSM-900", "GSM-1800", "GSM-3G", "GSM-4G", "WIFI-802.11b,g,n", "WIFI-802.11a,n"]
DESIGNS = ["quad3", "quad2", "yagi", "z-antenna"]
FEEDS = ["direct", "halfwave-loop", "quarterwave-50", "quarterwave-93"]

# (the words after the command, the last being the one completed; what it completes to). The
# folder it runs in holds my-sheet.pdf, my-notes.txt, mydir/ and other.pdf.
CASES = [
    ([""], ["marked", "plan", "sheet", "--nec2c", "--jobs", "--help"]),
    (["ma"], ["marked"]),
    (["--jobs", "4", "p"], ["plan"]),
    (["--jobs", ""], []),
    (["plan", ""], TV),
    (["plan", "4"], ["4", "40", "41", "42", "43", "44", "45", "46", "47", "48", "49"]),
    (["plan", "--c"], ["--cable", "--csv"]),
    (["--jobs", "4", "marked", "--c"], ["--cable", "--csv"]),
    (["plan", "--height", ""], []),
    (["plan", "--wire", "1"], []),
    (["plan", "--velocity", ""], []),
    (["plan", "--field", ""], []),
    (["plan", "--amplifier", "2"], []),
    # --field and --amplifier take their values: the channels after them are still completed.
    (["plan", "--field", "40", "--amplifier", "20:3", "4"],
     ["4", "40", "41", "42", "43", "44", "45", "46", "47", "48", "49"]),
    (["plan", "--cable", ""], ["foam-75", "solid-75", "solid-50", "air-93"]),
    (["plan", "--cable", "s"], ["solid-75", "solid-50"]),
    (["plan", "--downlead", ""], ["foam-75:", "solid-75:"]),
    (["plan", "--cable", "air-93", "--downlead", "foam-75:15", "4"],
     ["4", "40", "41", "42", "43", "44", "45", "46", "47", "48", "49"]),
    (["marked", "--cable", "f"], ["foam-75"]),
    (["sheet", "yagi", "22", "--cable", "a"], ["air-93"]),
    (["plan", "--decks", "my"], ["mydir"]),
    (["plan", "--sheets", "my"], ["mydir"]),
    (["plan", "--sheets", "mydir", "4"], ["4", "40", "41", "42", "43", "44", "45", "46", "47",
                                          "48", "49"]),
    (["plan", "--decks", "mydir", "2"], ["2", "21", "22", "23", "24", "25", "26", "27", "28",
                                         "29"]),
    (["plan", "--"], ["--help", "--height", "--wire", "--field", "--cable", "--velocity",
                      "--downlead", "--amplifier", "--csv", "--decks", "--sheets",
                      "--optimise"]),
    (["marked", "--build-for", "6"], ["6", "60"]),
    (["marked", "--"], ["--help", "--csv", "--build-for", "--decks", "--cable"]),
    (["sheet", ""], DESIGNS),
    (["sheet", "q"], ["quad3", "quad2"]),
    (["sheet", "yagi", ""], TV + BANDS),
    (["sheet", "yagi", "G"], ["GSM-900", "GSM-1800", "GSM-3G", "GSM-4G"]),
    (["sheet", "yagi", "22", ""], []),
    (["sheet", "yagi", "22", "--feed", ""], FEEDS),
    (["sheet", "yagi", "22", "--feed", "q"], ["quarterwave-50", "quarterwave-93"]),
    (["sheet", "yagi", "22", "--variant", ""], ["program", "gain", "span"]),
    (["sheet", "--variant", "gain", "yagi", ""], TV + BANDS),
    (["sheet", "yagi", "22", "--at", "3"], ["3", "30", "31", "32", "33", "34", "35", "36", "37",
                                            "38", "39"]),
    (["sheet", "yagi", "22", "--at", "21", "5"], ["5", "50", "51", "52", "53", "54", "55", "56",
                                                  "57", "58", "59"]),
    (["sheet", "yagi", "22", "--height", ""], []),
    # --wire takes its value: the channels after --at are still completed.
    (["sheet", "yagi", "22", "--wire", "10", "--at", "3"], ["3", "30", "31", "32", "33", "34",
                                                            "35", "36", "37", "38", "39"]),
    (["sheet", "yagi", "22", "-o", "my"], ["my-notes.txt", "my-sheet.pdf", "mydir"]),
    (["sheet", "yagi", "22", "--output", "my-s"], ["my-sheet.pdf"]),
    (["sheet", "-o", "o"], ["other.pdf"]),
    (["sheet", "--"], ["--help", "--variant", "--feed", "--height", "--wire", "--cable",
                       "--velocity", "--downlead", "--at", "--output"]),
    (["sheet", "-"], ["-h", "--help", "--variant", "--feed", "--height", "--wire", "--cable",
                      "--velocity", "--downlead", "--at", "-o", "--output"]),
]


def complete(folder, words):
    """COMPREPLY for the words typed after antenna-designs, the cursor at the end of the last."""
    line = " ".join(["antenna-designs", *map(shlex.quote, words)])
    script = (f". {shlex.quote(str(COMPLETION))}\n"
              "COMP_WORDS=(\"$@\")\n"
              "COMP_CWORD=$(($# - 1))\n"
              f"COMP_LINE={shlex.quote(line)}\n"
              "COMP_POINT=${#COMP_LINE}\n"
              "_antenna_designs\n"
              "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
    done = subprocess.run(["bash", "-c", script, "completion", "antenna-designs", *words],
                          capture_output=True, text=True, cwd=folder,
                          env={**os.environ, "PATH": f"{folder / 'bin'}:{os.environ['PATH']}"})
    if done.returncode != 0 or done.stderr:
        raise AssertionError(f"bash: {done.returncode}: {done.stderr}")
    return [x for x in done.stdout.splitlines() if x]


class Completion(unittest.TestCase):
    def test_each_argument_its_own_values(self):
        with tempfile.TemporaryDirectory() as tmp:
            folder = Path(tmp)
            for name in ["my-sheet.pdf", "my-notes.txt", "other.pdf"]:
                (folder / name).write_text("")
            (folder / "mydir").mkdir()
            (folder / "bin").mkdir()
            # The command as the completion calls it, by the name it completes.
            stand_in = folder / "bin" / "antenna-designs"
            stand_in.write_text("#!/bin/sh\nexec " + " ".join(map(shlex.quote, COMMAND))
                                + " \"$@\"\n")
            stand_in.chmod(0o755)
            for words, wanted in CASES:
                with self.subTest(" ".join(words) + "<TAB>"):
                    self.assertEqual(sorted(complete(folder, words)), sorted(wanted))


if __name__ == "__main__":
    COMPLETION = Path(sys.argv[1]).absolute()
    COMMAND = [str(Path(a).absolute()) if os.path.exists(a) else a for a in sys.argv[2:]]
    unittest.main(argv=sys.argv[:1], verbosity=2)
