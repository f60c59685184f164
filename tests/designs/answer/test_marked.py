#!/usr/bin/python3
"""`./dev designs marked`, as ./dev runs it: the CSV for good input, with each design built for
the channel a double-click on the window's mean label makes current (or the one --build-for
names), its verdict at its own channel, and one line on standard error with exit status 2 and
nothing else for each kind of bad input.

    test_marked.py NEC_DECKS
"""

import csv
import re
import tempfile
import unittest
from pathlib import Path

from designs.engine import nec
import nec_tests
from designs.model import serving

DECKS_TOOL, NEC2C = "nec_decks", "nec2c"
HEADER = ("design,built_for,feed,a_mm,b_mm,c_mm,d_mm,e_mm,wire_mm,channel,mhz,swr,"
          "realized_gain_dbi,fb_db,lobe,serves,r_ohm,x_ohm")
PAGES = ["3-рамка", "2-рамка", "Волн. канал", "Z-АНТЕНА"]

# The channels given, and for each channel marked the one its design is built for: the mean of
# its band's marks with the remainder dropped, a channel named twice marked once.
GOOD = [
    (["21", "60"], {"TV-ch 21": "TV-ch 40", "TV-ch 60": "TV-ch 40"}),
    (["39", "TV-ch 40", "41"], {"TV-ch 39": "TV-ch 40", "TV-ch 40": "TV-ch 40",
                                "TV-ch 41": "TV-ch 40"}),
    (["TV-ch 03", "11", "40"], {"TV-ch 03": "TV-ch 07", "TV-ch 11": "TV-ch 07",
                                "TV-ch 40": "TV-ch 40"}),
    (["22", "21", "22"], {"TV-ch 21": "TV-ch 21", "TV-ch 22": "TV-ch 21"}),
    (["23", "21", "23"], {"TV-ch 21": "TV-ch 22", "TV-ch 23": "TV-ch 22"}),
    # Names in any case, with or without the space.
    (["tv-ch 39", "TV-CH40", "tv-ch41"],
     {"TV-ch 39": "TV-ch 40", "TV-ch 40": "TV-ch 40", "TV-ch 41": "TV-ch 40"}),
]

# Built for "TV-ch 40" and marked alone in its band, worst across the channel: the feed that
# serves best (of those that serve none, the one with the highest realized gain), the SWR on the
# cable through it, the realized gain, the front-to-back ratio (None for the Z-АНТЕНА), and
# whether it serves.
AT_OWN_CHANNEL = {"3-рамка": ("quarterwave-93", 1.97, 6.28, 9.56, "no"),
                  "2-рамка": ("quarterwave-93", 1.73, 5.62, 9.73, "no"),
                  "Волн. канал": ("halfwave-loop", 1.32, 6.52, 18.00, "yes"),
                  "Z-АНТЕНА": ("quarterwave-93", 2.72, 4.39, None, "no")}
SIZES_AT_40 = {"3-рамка": "106,125,154,53,77", "2-рамка": ",125,149,,87",
               "Волн. канал": "202,231,255,53,75", "Z-АНТЕНА": "120,,,,"}

BAD = [
    ("no channel", []),
    ("a channel between the grids", ["13"]),
    ("a channel between the grids, by name", ["TV-ch 13"]),
    ("a telephone band", ["GSM-900"]),
    ("a wireless-LAN band", ["WIFI-802.11a,n"]),
    ("a channel above the grids", ["TV-ch 99"]),
    ("a grid's cell that is no channel of the program", ["65"]),
    ("no channel at all", ["foo"]),
    ("a bad one among good ones", ["21", "abc", "60"]),
    ("an unknown option", ["--bogus", "21"]),
    ("a name the shell split", ["TV-ch", "13"]),
    ("a channel built for the shell split", ["--build-for", "TV-ch", "24", "21"]),
    ("a channel built for that the program has not", ["--build-for", "TV-ch 99", "21"]),
    ("a channel built for of the other band", ["--build-for", "40", "3", "39"]),
]


def marked(*args):
    return nec_tests.run_designs(DECKS_TOOL, "marked", *args)


class Marked(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.mhz = {name: mhz for _, name, mhz in nec.Decks(DECKS_TOOL).channels()}

    def test_good_input(self):
        checked = set()
        for args, built_for in GOOD:
            with self.subTest(" ".join(args)):
                done = marked("--csv", *args)
                self.assertEqual((done.returncode, done.stderr), (0, ""), done.stderr)
                lines = done.stdout.splitlines()
                self.assertEqual(lines[0], HEADER)
                rows = list(csv.DictReader(lines))
                self.assertEqual([(r["design"], r["channel"]) for r in rows],
                                 [(p, c) for p in PAGES for c in sorted(built_for)])
                for r in rows:
                    self.assertEqual(r["built_for"], built_for[r["channel"]], r)
                    self.assertEqual(float(r["mhz"]), self.mhz[r["channel"]], r)
                    self.assertGreaterEqual(float(r["swr"]), 1, r)
                    self.assertIn(r["lobe"], {"forward", "backward", "side"}, r)
                    self.assertIn(r["serves"], {"yes", "no"}, r)
                    if r["channel"] == r["built_for"] == "TV-ch 40" and len(
                            [c for c in built_for if built_for[c] == "TV-ch 40"]) == 1:
                        self.own_channel(r)
                        checked.add(r["design"])
        self.assertEqual(checked, set(PAGES))

    def own_channel(self, r):
        feed, swr, gain, fb, serves = AT_OWN_CHANNEL[r["design"]]
        self.assertEqual((r["feed"], r["serves"]), (feed, serves), r)
        self.assertAlmostEqual(float(r["swr"]), swr, delta=0.011, msg=r)
        self.assertAlmostEqual(float(r["realized_gain_dbi"]), gain, delta=0.011, msg=r)
        if fb is None:
            self.assertEqual(r["fb_db"], "", r)
        else:
            self.assertAlmostEqual(float(r["fb_db"]), fb, delta=0.011, msg=r)
        self.assertEqual(",".join(r[f"{x}_mm"] for x in "abcde"), SIZES_AT_40[r["design"]], r)
        self.assertEqual(r["wire_mm"], "2", r)
        # The feed point at the channel's centre: a resistance, and a reactance beside it.
        self.assertGreater(float(r["r_ohm"]), 10, r)

    def test_build_for(self):
        """Every design built for the channel named, at every channel marked, of its band."""
        for args, wanted in [(["tv-ch40", "TV-ch 40", "40"], ["TV-ch 40"]),
                             (["TV-ch40", "21", "39"], ["TV-ch 21", "TV-ch 39"])]:
            with self.subTest(" ".join(args)):
                done = marked("--csv", "--build-for", *args)
                self.assertEqual((done.returncode, done.stderr), (0, ""), done.stderr)
                rows = list(csv.DictReader(done.stdout.splitlines()))
                self.assertEqual([(r["design"], r["built_for"], r["channel"]) for r in rows],
                                 [(p, "TV-ch 40", c) for p in PAGES for c in wanted])
                for r in rows:
                    if r["channel"] == "TV-ch 40":
                        self.own_channel(r)

    def test_built_far_below_the_channel_run(self):
        """Built for TV-ch 01 and run at TV-ch 12, four and a half times its frequency: each
        design's feed impedance at the channel's centre as a deck of the same antenna cut for
        TV-ch 12 itself gives it, its sizes, wire, gap and spacing as the deck built for TV-ch 01
        says it built them. Both are cut at least 35 segments a wavelength at TV-ch 12, and
        agree within 0.1 %; a deck cut for its own channel alone, 9 a wavelength at TV-ch 12,
        was 0.8 % (3-рамка) to 2.2 % (Волн. канал) off. Held to 0.5 %, within the 5 % asked."""
        done = marked("--csv", "--build-for", "1", "1", "12")
        self.assertEqual((done.returncode, done.stderr), (0, ""), done.stderr)
        rows = {r["design"]: r for r in csv.DictReader(done.stdout.splitlines())
                if r["channel"] == "TV-ch 12"}
        decks = nec.Decks(DECKS_TOOL)
        position, _, mhz = next(c for c in decks.channels() if c[1] == "TV-ch 12")
        centre = serving.channel_points("TV-ch 12", mhz)[1]
        for key, caption in decks.pages():
            with self.subTest(caption):
                row = rows[caption]
                got = complex(float(row["r_ohm"]), float(row["x_ohm"]))
                facts = nec.deck_facts(decks.deck(key, "TV-ch 01", lean=True))
                mounting = {"wire": facts["wire"] * 1000, "gap": facts["source"] * 1000}
                if "spacing" in facts:
                    mounting["spacing"] = facts["spacing"] * 1000
                sizes = [row[f"{x}_mm"] or "0" for x in "abcde"]
                deck = decks.variant(key, position, sizes, mounting)
                self.assertEqual(nec.deck_facts(deck)["highest_frequency"], mhz + 6.75)
                want = next(z for f, z, _, _ in nec.result(nec.run_deck_text(deck, NEC2C)).sweep
                            if abs(f - centre) < 1e-6)
                print(f"{caption} at TV-ch 12: {got:.1f} Ω built for TV-ch 01, {want:.1f} Ω cut "
                      "for TV-ch 12")
                self.assertLess(abs(got - want) / abs(want), 0.005, f"{got} Ω against {want} Ω")

    def test_two_faces_served(self):
        """Above its channel the Z-АНТЕНА serves, its F/B of 0 dB no term of it, where the
        quads' and the Волн. канал's F/B or SWR fail: judged as the design it is."""
        done = marked("--csv", "--build-for", "40", "47")
        self.assertEqual(done.returncode, 0, done.stderr)
        verdicts = {r["design"]: r["serves"] for r in csv.DictReader(done.stdout.splitlines())}
        self.assertEqual(verdicts, {"3-рамка": "no", "2-рамка": "no", "Волн. канал": "no",
                                    "Z-АНТЕНА": "yes"}, done.stdout)

    def test_table_holds_the_same_rows(self):
        done = marked("21", "60")
        self.assertEqual(done.returncode, 0, done.stderr)
        # A row per design and channel, its first column the page's name.
        for page in PAGES:
            rows = [line for line in done.stdout.splitlines() if line.startswith(page + "  ")]
            self.assertEqual([re.findall(r"TV-ch \d\d", r) for r in rows],
                             [["TV-ch 40", "TV-ch 21"], ["TV-ch 40", "TV-ch 60"]], done.stdout)
            self.assertIn(f"{page}, built for TV-ch 40: ", done.stdout)

    def test_bad_input(self):
        for name, args in BAD:
            with self.subTest(name):
                done = marked(*args)
                nec_tests.assert_usage_error(self, done, args)

    def test_decks_written(self):
        with tempfile.TemporaryDirectory() as tmp:
            done = marked("--decks", tmp, "--csv", "3", "11", "40")
            self.assertEqual(done.returncode, 0, done.stderr)
            decks = {p.name: p.read_text() for p in Path(tmp).iterdir()}
        designs = ["quad3", "quad2", "yagi", "z-antenna"]
        self.assertEqual(sorted(decks), sorted(f"{d}-TV-ch{c}.nec" for d in designs
                                               for c in ("07", "40")))
        # A full pattern at the two edges and the centre of each channel marked in its band.
        for name, deck in decks.items():
            self.assertEqual(deck.count("RP 0 37 72"), 6 if "ch07" in name else 3, name)

    def test_help(self):
        done = marked("--help")
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertIn("usage: ./dev designs marked", done.stdout)
        self.assertIn(HEADER, done.stdout.replace("\n", "").replace(" ", ""))


if __name__ == "__main__":
    nec_tests.main(__name__)
