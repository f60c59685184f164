#!/usr/bin/python3
"""The link budget: the field at the site to the power at the antenna, against the noise of the
receiver, each step checked against physics worked out here or by hand."""

import math
import unittest

from designs.model import budget

C = 299792458.0
Z0 = 120 * math.pi


def power_from_aperture(field_dbuv, mhz, gain_dbi):
    """dBm, from the power density E²/Z0 times the effective aperture λ²G/4π, in SI units."""
    e = 10 ** (field_dbuv / 20) * 1e-6                  # V/m
    wave = C / (mhz * 1e6)                              # m
    aperture = wave ** 2 * 10 ** (gain_dbi / 10) / (4 * math.pi)    # m²
    return 10 * math.log10(e ** 2 / Z0 * aperture * 1000)


class Conversion(unittest.TestCase):
    def test_the_power_at_the_terminals_is_the_field_through_the_aperture(self):
        """P = E − 20 log10(f) + G − 77.2: the constant and the formula against the aperture's
        physics, over the bands and over gains and fields a site has."""
        self.assertAlmostEqual(budget.CONVERSION, -77.22, delta=0.005)
        for field, mhz, gain in [(60, 600, 10), (40, 786, 9.5), (50, 200, 6), (38, 50, 2.15),
                                 (75, 474, -3)]:
            with self.subTest(field=field, mhz=mhz, gain=gain):
                self.assertAlmostEqual(budget.power_dbm(field, mhz, gain),
                                       power_from_aperture(field, mhz, gain), delta=1e-9)

    def test_the_noise_floor_is_kTB_over_the_modes_bandwidth(self):
        # kT0 = 1.380649e-23 × 290 = 4.0039e-21 W/Hz, −173.98 dBm/Hz; the 32K extended mode's
        # 27841 carriers at 64/(7 × 32768) MHz = 279.02 Hz span 7.768 MHz, 68.90 dB: −105.07 dBm.
        self.assertAlmostEqual(budget.BANDWIDTH_HZ / 1e6, 7.768, delta=0.001)
        self.assertAlmostEqual(budget.noise_floor_dbm(), -105.07, delta=0.01)


class Field(unittest.TestCase):
    def test_the_default_field_is_the_planning_minimum(self):
        # UHF: 56 dBµV/m at 650 MHz, + 20 log10(786/650) = 1.65 at TV-ch 60's centre, + 20
        # log10(474/650) = −2.74 at TV-ch 21's; band III flat at 50; band I, 20 log10(50/200)
        # = −12.04 under band III's.
        for mhz, field in [(650, 56.0), (786, 57.65), (474, 53.26), (200, 50.0), (226, 50.0),
                           (178, 50.0), (50, 37.96)]:
            with self.subTest(mhz=mhz):
                self.assertAlmostEqual(budget.default_field(mhz), field, delta=0.01)
        b = budget.budget(786, 9.5)
        self.assertTrue(b.default)
        self.assertAlmostEqual(b.field, 57.65, delta=0.01)


class Cascade(unittest.TestCase):
    def test_the_noise_figures_cascade_as_friis_has_them(self):
        # No amplifier: the 4 dB behind the antenna and the tuner's 6, 10 dB. A 20 dB amplifier
        # of 3 dB ahead of them: F = 10^0.3 + (10^1.0 − 1)/10^2 = 1.995 + 0.09 = 2.085, 3.19 dB.
        # Of 10 dB: 1.995 + 9/10 = 2.895, 4.62 dB: a weak amplifier leaves much of the loss.
        self.assertAlmostEqual(budget.system_nf(4.0), 10.0, delta=1e-9)
        self.assertAlmostEqual(budget.system_nf(4.0, budget.Amplifier(20, 3)), 3.19, delta=0.01)
        self.assertAlmostEqual(budget.system_nf(4.0, budget.Amplifier(10, 3)), 4.62, delta=0.01)

    def test_the_worked_example_of_the_doc(self):
        """The cottage's TV-ch 60 through the 3-рамка of 9.48 dBi at 45 dBµV/m, down 20 m of foam
        cable (3.88 dB at 786 MHz), as docs/designs.md works it:
        1. P = 45 − 57.91 (20 log10 786) + 9.48 − 77.22 = −80.65 dBm.
        2. The floor, kTB over 7.768 MHz: −105.07 dBm; the system's noise figure 3.88 + 6 =
           9.88 dB; the noise −95.19 dBm.
        3. C/N = −80.65 + 95.19 = 14.54 dB; the margin 14.54 − 20.3 = −5.76 dB: short.
        4. The amplifier of 3 dB noise figure that closes it: the system may have F = 10^((−80.65
           + 105.07 − 20.3)/10) = 10^0.412 = 2.584; behind it 10^0.988 = 9.727; G = (9.727 − 1)
           / (2.584 − 1.995) = 14.81, 11.71 dB.
        5. With a 20 dB one: F = 1.995 + 8.727/100 = 2.083, 3.19 dB; C/N = 24.42 − 3.19 = 21.24
           dB; margin 0.94 dB."""
        b = budget.budget(786, 9.48, 45, 3.88)
        self.assertAlmostEqual(b.power, -80.65, delta=0.01)
        self.assertAlmostEqual(b.nf, 9.88, delta=0.01)
        self.assertAlmostEqual(b.cn, 14.54, delta=0.01)
        self.assertAlmostEqual(b.margin, -5.76, delta=0.01)
        self.assertAlmostEqual(b.needed, 11.71, delta=0.01)
        self.assertEqual(budget.verdict(b), "short by 5.8 dB: a mast amplifier of at least "
                         "11.7 dB (3 dB noise figure)")
        amplified = budget.budget(786, 9.48, 45, 3.88, amplifier=budget.Amplifier(20, 3))
        self.assertAlmostEqual(amplified.nf, 3.19, delta=0.01)
        self.assertAlmostEqual(amplified.margin, 0.94, delta=0.01)
        self.assertIsNone(amplified.needed)
        self.assertEqual(budget.verdict(amplified), "a picture with 0.9 dB to spare")

    def test_the_amplifier_offered_closes_the_margin_and_no_less_does(self):
        """The gain solved for brings the margin to 0; 0.5 dB less leaves it short. Where the
        signal is under what even a noiseless front end needs with the mode's C/N, no amplifier
        of 3 dB closes it: at 40 dBµV/m, 9.48 dBi, P = −85.65 dBm and the floor + 20.3 dB is
        −84.77 dBm."""
        for field, loss, join in [(45, 3.88, 0), (48, 8.0, 1.0), (44.5, 0.0, 0.0)]:
            with self.subTest(field=field, loss=loss, join=join):
                short = budget.budget(786, 9.48, field, loss, join)
                self.assertLess(short.margin, 0)
                self.assertTrue(math.isfinite(short.needed), short)
                closed = budget.budget(786, 9.48, field, loss, join,
                                       budget.Amplifier(short.needed, budget.AMPLIFIER_NF))
                self.assertAlmostEqual(closed.margin, 0, delta=1e-6)
                under = budget.budget(786, 9.48, field, loss, join,
                                      budget.Amplifier(short.needed - 0.5, budget.AMPLIFIER_NF))
                self.assertLess(under.margin, 0)
        hopeless = budget.budget(786, 9.48, 40, 3.88)
        self.assertAlmostEqual(hopeless.power, -85.65, delta=0.01)
        self.assertEqual(hopeless.needed, math.inf)
        self.assertIn("no mast amplifier of 3 dB noise figure closes it", budget.verdict(hopeless))


if __name__ == "__main__":
    unittest.main()
