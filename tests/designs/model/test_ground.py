#!/usr/bin/python3
"""designs/model/ground.py: the designs on a mast over average ground. The first lobe of a
horizontal antenna at height h over the ground stands where the direct and the reflected waves first
add, sin(elevation) = λ / 4h: no NEC-2 run of the same geometry gives that, so the model's lobe is
held to it, and to rising as the mast comes down.

    test_ground.py NEC_DECKS [NEC2C]
"""

import math
import types
import unittest

from designs.model import ground
from designs.engine import nec
from designs.engine.engine import Engine
import nec_tests

DECKS_TOOL, NEC2C = "nec_decks", "nec2c"
LIGHT_SPEED = 299.792458

# (design, channel, how far the lobe may stand from the two-ray angle, degrees): the rods of the
# Волн. канал lie in the plane of the boom, whose height is the mast's; the quads' loops hang
# below the boom, so their lobe stands a little higher than the boom's height gives.
CASES = [("yagi", "TV-ch 07", 0.3), ("yagi", "TV-ch 40", 0.15),
         ("quad2", "TV-ch 07", 0.6), ("z-antenna", "TV-ch 07", 0.3)]


class Lobe(unittest.TestCase):
    def test_the_lobe_rises_as_the_mast_comes_down(self):
        decks = nec.Decks(DECKS_TOOL)
        engine = Engine(decks, NEC2C)
        mhz = {name: f for _, name, f in decks.channels()}
        for design, channel, slack in CASES:
            wave = LIGHT_SPEED / mhz[channel]
            angles = []
            for h in ground.HEIGHTS:
                e = ground.mounted(engine, design, channel, h)[0]
                angle, gain = e.lobe()
                two_ray = math.degrees(math.asin(wave / (4 * h)))
                print(f"{design} {channel} at {h} m: first lobe {angle:g}° ({gain:.2f} dBi), "
                      f"two-ray {two_ray:.2f}°; {e.gain_at(1.0):.2f} dBi at 1°")
                with self.subTest(f"{design} {channel} at {h} m"):
                    self.assertLessEqual(abs(angle - two_ray), slack,
                                         f"first lobe at {angle}°, two-ray {two_ray:.2f}°")
                angles.append(angle)
            with self.subTest(f"{design} {channel}: lower, higher"):
                self.assertEqual(angles, sorted(angles, reverse=True),
                                 f"lobe angles at {ground.HEIGHTS} m: {angles}")
                self.assertGreater(angles[0], angles[-1])


class Deck(unittest.TestCase):
    def test_the_deck_stands_over_average_ground(self):
        deck = nec.Decks(DECKS_TOOL).deck("quad3", "TV-ch 40", mounting={"height": 3})
        cards = deck.splitlines()
        self.assertIn("GE 1", cards)
        self.assertIn("GN 2 0 0 0 13 0.005", cards)
        heights = [float(z) for line in cards if line.startswith("GW")
                   for z in (line.split()[5], line.split()[8])]
        # The loops hang below the boom, which is 3 m up; nothing of them reaches the ground.
        self.assertEqual(max(heights), 3)
        self.assertGreater(min(heights), 2.5)
        # No sweep over the ground: its horizon gains would be the ground's null.
        self.assertEqual(sum(line.startswith("FR") for line in cards), 1, deck)


class Reading(unittest.TestCase):
    def test_first_lobe_and_front_to_back_of_a_pattern(self):
        # A pattern that rises to 10 dBi at 2°, dips, and is larger (12 dBi) at 8°: the first
        # lobe is the low one, and the F/B is taken at its elevation.
        forward = [(0.0, -30.0), (1.0, 5.0), (2.0, 10.0), (3.0, 4.0), (5.0, -20.0), (8.0, 12.0),
                   (9.0, 11.0)]
        back = [(e, g - 15 if e == 2.0 else g - 1) for e, g in forward]
        e = ground.Elevation(0j, forward, back)
        self.assertEqual(e.lobe(), (2.0, 10.0))
        self.assertEqual(e.front_to_back(), 15.0)
        self.assertEqual(e.gain_at(1.0), 5.0)

    def test_the_mismatch_the_ground_adds_against_a_complex_impedance(self):
        # The feed matched to the antenna in free space, z0, takes its power from the antenna over
        # the ground, z, as a load of conj(z0): the reflection is |z − z0| / |z + conj(z0)|, which
        # is 0 where the ground leaves z as it was. By hand, (z0, z, SWR):
        # - 30 + j40 against itself: 0 / 60, SWR 1;
        # - 30 − j40 against 30 + j40: |−j80| = 80 over |60 − j80| = 100, 0.8, SWR 1.8 / 0.2 = 9
        #   (over |z + z0| = |60| it would be 80 / 60, more than all of the power, SWR ∞); the
        #   power delivered, 1 − 0.8², is 0.36 = 4 · 30 · 30 / 100², as it must be;
        # - 60 + j10 against 50 + j25: |10 − j15| = 18.028 over |110 − j15| = 111.018, 0.16239,
        #   SWR 1.16239 / 0.83761 = 1.3877 (over |110 + j35| = 115.434 it would be 1.3702).
        cases = [(30 + 40j, 30 + 40j, 1.0), (30 + 40j, 30 - 40j, 9.0),
                 (50 + 25j, 60 + 10j, 1.3877)]
        for z0, z, want in cases:
            with self.subTest(f"{z} against {z0}"):
                row = ground.Row("quad3", "3-рамка", "TV-ch 40",
                                 types.SimpleNamespace(impedance=z0),
                                 {3: ground.Elevation(z, [], [])})
                self.assertAlmostEqual(row.ground_swr(3), want, delta=5e-4,
                                       msg=f"SWR of {z} against {z0}")


if __name__ == "__main__":
    nec_tests.main(__name__)
