#!/usr/bin/python3
"""The feeds as line sections cut for the channel built for: exact transformers at that channel,
and not elsewhere: the 4:1 loop's ratio drifts off its channel, as a real loop's does."""

import cmath
import unittest

from designs.model import feeds

BUILT = 600.0


class AtItsChannel(unittest.TestCase):
    # (feed, the antenna's impedance, what the cable sees at the channel built for)
    CASES = [(feeds.DIRECT, 120 - 30j, 120 - 30j),
             (feeds.HALFWAVE_LOOP, 300 + 0j, 75 + 0j),
             (feeds.HALFWAVE_LOOP, 280 + 40j, 70 + 10j),
             (feeds.QUARTERWAVE_50, 33.3 + 0j, 2500 / 33.3),
             (feeds.QUARTERWAVE_93, 115 + 0j, 93 ** 2 / 115)]

    def test_cases(self):
        for feed, z, seen in self.CASES:
            with self.subTest(feed=feed.key, z=z):
                got = feed.seen(z, BUILT, BUILT)
                self.assertLess(abs(got - seen), 1e-9 * abs(seen), got)

    def test_cable_lengths(self):
        """Half a wave and a quarter wave in the cable, shortened by its velocity factor."""
        wave = 299_792.458 / BUILT   # mm
        self.assertAlmostEqual(feeds.HALFWAVE_LOOP.cable_mm(wave, 0.66), wave / 2 * 0.66)
        self.assertAlmostEqual(feeds.QUARTERWAVE_50.cable_mm(wave, 0.82), wave / 4 * 0.82)
        self.assertEqual(feeds.DIRECT.cable_mm(wave, 0.66), 0)


class OffItsChannel(unittest.TestCase):
    @staticmethod
    def loop(z, ratio):
        """What the cable sees through a half wave of 75 Ω cable at ratio × its channel, worked
        from the wave that the half at its far end reflects: Γ turned by twice the line's
        electrical length on its way back."""
        half, z0 = z / 2, 75.0       # the loop is cut from the 75 Ω cable itself
        turn = cmath.pi * ratio     # half a wave at its channel, radians
        gamma = (half - z0) / (half + z0) * cmath.exp(-2j * turn)
        through = z0 * (1 + gamma) / (1 - gamma)
        return 1 / (1 / half + 1 / through)

    def test_the_loop_drifts(self):
        """300 Ω through the loop: 75 Ω at its channel, and off it what a half wave of the
        cable's 75 Ω makes of the antenna's far half, a ratio no longer 4 and no longer real."""
        # At 1.1 × its channel the loop is 0.55 λ. The half of 300 Ω at its far end reflects
        # Γ = (150 − 75) / (150 + 75) = 1/3, back at the start turned by 2 × 198° ≡ 36°:
        # 0.2697 − j0.1959; 75 (1 + Γ) / (1 − Γ) = 116.60 − j51.40 Ω, and with the other
        # half, 150 Ω, beside it 68.63 − j15.69 Ω, SWR 1.27. A loop of 50 Ω cable gives
        # 61.39 − j25.12 Ω.
        seen = feeds.HALFWAVE_LOOP.seen(300 + 0j, BUILT * 1.1, BUILT)
        self.assertLess(abs(seen - (68.63 - 15.69j)), 0.01, seen)
        for ratio in (0.9, 0.95, 1.0, 1.05, 1.1):
            with self.subTest(ratio=ratio):
                seen = feeds.HALFWAVE_LOOP.seen(300 + 0j, BUILT * ratio, BUILT)
                self.assertLess(abs(seen - self.loop(300, ratio)), 1e-9, seen)

    def test_quarter_wave_drifts(self):
        seen = feeds.QUARTERWAVE_93.seen(115 + 0j, BUILT * 1.1, BUILT)
        self.assertGreater(abs(cmath.phase(seen)), 0.05, seen)


class Mismatch(unittest.TestCase):
    CASES = [(75, 1.0, 0.0), (150, 2.0, 0.5115), (37.5, 2.0, 0.5115), (225, 3.0, 1.2494)]

    def test_cases(self):
        for z, swr, loss in self.CASES:
            with self.subTest(z=z):
                self.assertAlmostEqual(feeds.swr(z), swr, places=9)
                self.assertAlmostEqual(feeds.mismatch_loss_db(z), loss, places=4)


if __name__ == "__main__":
    unittest.main()
