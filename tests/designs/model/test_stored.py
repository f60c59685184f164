#!/usr/bin/python3
"""Judging a channel, the ground's figures and the letters to cut most carefully, on stored nec2c
solutions, read by nec's own reader, with neither nec2c nor nec_decks to be found: the model's
figures follow from the runs alone.

The solutions (stored/, each beside the deck that nec2c ran for it, the heading of the geometry's
section retitled, which nec's reader does not read) are of two rods 96 mm apart
in 2 mm wire, built for TV-ch 40 (vision carrier 623.25 MHz): a reflector A 245 mm long and the
fed rod B 230 mm, run at the carrier and at the channel's lower edge, centre and upper edge (622,
626 and 630 MHz); the same with A or B 1 mm shorter or longer; and the first 3 m over average
ground, the elevation cuts along the boom in 1° steps. The figures expected are worked by hand
from the numbers printed in those files, in the comments, with the formulas written out there:
for an impedance z on the 75 Ω cable, |Γ| = |z − 75| / |z + 75|, SWR = (1 + |Γ|) / (1 − |Γ|),
and the realized gain is the forward gain + 10 log10(1 − |Γ|²).

    test_stored.py
"""

import os
import tempfile
import unittest
from pathlib import Path

from designs.engine import nec
from designs.engine import stopping
from designs.model import building
from designs.model import built
from designs.model import feeds
from designs.model import ground
from designs.model import serving

STORED = Path(__file__).resolve().parent / "stored"
CHANNEL, CARRIER = "TV-ch 40", 623.25
SIZES = [245, 230, 0, 0, 0]


def stored(name):
    return nec.result(nec.parse_output((STORED / f"{name}.out").read_text()))


def antenna():
    return built.Antenna("yagi", "two rods", "program", {}, CHANNEL, CARRIER, feeds.DIRECT,
                         list(SIZES), 2.0)


class StoredEngine:
    """The engine's face that careful() uses, answering from the stored solutions: a deck is
    named by its sizes, and its result is the stored one of those sizes."""

    NAMES = {(245, 230): "base", (244, 230): "a-1", (246, 230): "a+1", (245, 229): "b-1",
             (245, 231): "b+1"}

    def __init__(self):
        self.decks = self
        self.asked = []

    def variant(self, design, position, sizes):
        self.asked.append((design, position, tuple(sizes)))
        return self.NAMES[tuple(sizes[:2])]

    def result(self, deck):
        return stored(deck)

    def each(self, function, items):
        return [function(x) for x in items]


def refuse(argv):
    raise AssertionError(f"a program was run: {argv}")


class Stored(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Nothing to run on the PATH, and any program started fails the test.
        cls.empty = tempfile.TemporaryDirectory()
        os.environ["PATH"] = cls.empty.name
        stopping.run = refuse

    @classmethod
    def tearDownClass(cls):
        cls.empty.cleanup()

    def test_judge_takes_the_worst_across_the_channel(self):
        # base.out, at 622 / 626 / 630 MHz: z 72.528 + j46.022, 75.536 + j50.627,
        # 78.464 + j55.182 Ω; forward 5.77 / 5.68 / 5.59 dBi, back −4.41 / −4.36 / −4.27.
        # |Γ| = 46.088 / 154.54 = 0.29823, 0.31879, 0.33903; SWR 1.8499, 1.9359, 2.0259;
        # realized 5.77 − 0.4045 = 5.3655, 5.2146, 5.0597; F/B 10.18, 10.04, 9.86.
        # Worst: SWR 2.0259, realized 5.0597, F/B 9.86, each at 630 MHz: it serves not (the SWR
        # is over 2 and the F/B under 10), and its impedance is the centre's.
        r = stored("base")
        points = serving.sweep_points(r, CHANNEL)
        self.assertEqual([p.frequency for p in points], [622.0, 626.0, 630.0])
        f = serving.judge("yagi", feeds.DIRECT, CARRIER, points, CHANNEL)
        self.assertAlmostEqual(f.swr, 2.0259, delta=1e-4)
        self.assertAlmostEqual(f.realized_gain, 5.0597, delta=1e-4)
        self.assertAlmostEqual(f.front_to_back, 9.86, delta=1e-9)
        self.assertEqual((f.lobe, f.serves), ("forward", False))
        self.assertEqual(f.impedance, 75.536 + 50.627j)
        # The Z-АНТЕНА's figures have no F/B term.
        self.assertIsNone(serving.judge("z-antenna", feeds.DIRECT, CARRIER, points).front_to_back)

    def test_ground_figures(self):
        # ground.out, 3 m up at 623.25 MHz: z 72.808 + j47.697 Ω. Forward cut (φ 0) at 0°, 1°,
        # 2°, 3° of elevation (θ 90, 89, 88, 87): −182.22, 7.72, 11.49, 10.58 dBi: the first lobe
        # is 2°, 11.49 dBi. Backward (φ 180) at 1° and 2°: −2.22 and 1.54: F/B of the lobe
        # 11.49 − 1.54 = 9.95.
        e = ground.elevation(nec.parse_output((STORED / "ground.out").read_text())[0], 3.0)
        self.assertEqual(e.impedance, 72.808 + 47.697j)
        self.assertEqual(e.lobe(), (2.0, 11.49))
        self.assertAlmostEqual(e.front_to_back(), 9.95, delta=1e-9)
        # Read at 1° (the cut's step is 1°), forward against backward at that angle: F/B
        # 7.72 − (−2.22) = 9.94. The rods lie in one plane 3 m up, so NEC-2's field there is the
        # direct ray times the smooth ground's 1 + Γ e^(−jφ), by hand: λ = 299.792458 / 623.25 =
        # 0.481015 m; εc = 13 − j 60 · 0.481015 · 0.005 = 13 − j0.144304; εc − cos² 1° =
        # 12.000305 − j0.144304, its root 3.464208 − j0.020828; sin 1° = 0.017452, so
        # Γ = (0.017452 − root) / (0.017452 + root) = −0.989975 + j0.000060; φ = 4π · 3 ·
        # 0.017452 / 0.481015 = 1.367817 rad; 1 + Γ e^(−jφ) = 0.800491 + j0.969663, |·| =
        # 1.257391, +1.9894 dB. The antenna's own gain 7.72 − 1.9894 = 5.7306 dBi, which the
        # same rods give in free space (base.out, at the carrier: 5.74 dBi): the ground's
        # reflection is what is taken out, nothing of the antenna's.
        # On ground 2 m rough: 2π · 2 · 0.017452 / 0.481015 = 0.455939, ρs = exp(−2 · 0.207880) =
        # 0.659838; 1 + ρs Γ e^(−jφ) = 0.868357 + j0.639821, |·| 1.078617, the mast's height
        # gain +0.6573 dB.
        p = serving.ground_point("quad3", CARRIER, e, arrival=1.0)
        self.assertAlmostEqual(p.forward, 5.7306, delta=2e-4)
        self.assertAlmostEqual(p.forward, stored("base").forward, delta=0.02)
        self.assertAlmostEqual(p.front_to_back, 9.94, delta=1e-9)
        self.assertAlmostEqual(p.height_gain, 0.6573, delta=2e-4)
        self.assertEqual(p.lobe, "forward")
        # Against free space (base.out's carrier, 73.478 + j47.468 Ω), matched by its conjugate:
        # |z − z0| = |−0.670 + j0.229| = 0.70805, |z + conj z0| = |146.286 + j0.229| = 146.286,
        # |Γ| = 0.0048401, SWR 1.00973 (over |z + z0| = 174.52 it would be 1.00815). On 75 Ω:
        # |Γ| = |−2.192 + j47.697| / |147.808 + j47.697| = 47.7473 / 155.313 = 0.307427,
        # SWR 1.88778.
        row = ground.Row("quad3", "3-рамка", CHANNEL, stored("base"), {3: e})
        self.assertAlmostEqual(row.ground_swr(3), 1.00973, delta=2e-5)
        self.assertAlmostEqual(row.line_swr(3), 1.88778, delta=2e-5)

    def test_careful_letters(self):
        # The worst across the channel (as in the first test) of each stored run:
        #            SWR     realized  F/B
        #   base   2.0259   5.0597   9.86
        #   A −1   2.0442   5.0964   9.95      A +1   2.0085   5.0223   9.76
        #   B −1   1.9411   5.1109   9.87      B +1   2.1130   4.9960   9.85
        # Changes from base, and what a builder notices of them (|ΔSWR| / 0.2, |Δgain| / 0.5,
        # |ΔF/B| / 3, the largest):
        #   A −1  +0.0184 +0.0366 +0.09: 0.092   A +1  −0.0174 −0.0374 −0.10: 0.087
        #   B −1  −0.0848 +0.0512 +0.01: 0.424   B +1  +0.0871 −0.0637 −0.01: 0.436
        # So B first (0.436), then A (0.092).
        engine = StoredEngine()
        letters = building.careful(engine, antenna(), 32)
        self.assertEqual([c.letter for c in letters], ["B", "A"])
        self.assertAlmostEqual(letters[0].weight, 0.0871 / 0.2, delta=2e-3)
        self.assertAlmostEqual(letters[1].weight, 0.0184 / 0.2, delta=2e-3)
        swr, gain, fb = letters[0].changes["+1 mm"]
        self.assertAlmostEqual(swr, 0.0871, delta=2e-4)
        self.assertAlmostEqual(gain, -0.0637, delta=2e-4)
        self.assertAlmostEqual(fb, -0.01, delta=1e-9)
        # Each letter used run 1 mm either way, at the position given, the rest as built.
        self.assertEqual(sorted(s for _, _, s in engine.asked),
                         sorted([(245, 230, 0, 0, 0), (244, 230, 0, 0, 0), (246, 230, 0, 0, 0),
                                 (245, 229, 0, 0, 0), (245, 231, 0, 0, 0)]))
        self.assertEqual({(d, p) for d, p, _ in engine.asked}, {("yagi", 32)})


if __name__ == "__main__":
    unittest.main(verbosity=2)
