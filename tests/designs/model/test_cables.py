#!/usr/bin/python3
"""The coax a builder buys: each type's loss read between its catalogue points as the figures
lie on a log-log plot, and the section each feed is cut from."""

import math
import unittest

from designs.model import cables
from designs.model import feeds
from designs.model import built


class Loss(unittest.TestCase):
    def test_between_and_at_the_catalogue_points(self):
        """On a log-log plot the point halfway between two catalogue points, the geometric mean
        of their frequencies, has the geometric mean of their losses."""
        # Foam: 3.0 and 4.5 dB/100 ft at 211 and 471 MHz, × 3.2808 = 9.8 and 14.8 dB/100 m.
        # Halfway, at √(211 × 471) = 315.25 MHz: √(9.8 × 14.8) = 12.04 dB/100 m.
        # Solid PE: 3.4 and 4.9 dB/100 ft at 100 and 200 MHz, 11.2 and 16.1 dB/100 m; at
        # √(100 × 200) = 141.42 MHz √(11.2 × 16.1) = 13.43; 25 m of it 3.36 dB.
        # The air-spaced 93 Ω: 2.7 dB/100 ft at 100 MHz, 8.9 dB/100 m.
        for cable, mhz, metres, db in [(cables.FOAM_75, 211, 100, 9.8),
                                       (cables.FOAM_75, 471, 100, 14.8),
                                       (cables.FOAM_75, 315.25, 100, 12.04),
                                       (cables.SOLID_75, 141.42, 100, 13.43),
                                       (cables.SOLID_75, 141.42, 25, 3.36),
                                       (cables.AIR_93, 100, 100, 8.9)]:
            with self.subTest(cable=cable.key, mhz=mhz, metres=metres):
                self.assertAlmostEqual(cable.loss_db(mhz, metres), db, delta=0.01)

    def test_beyond_the_ends_the_end_octave_goes_on(self):
        """Past the last point, the slope back to the nearest point an octave or more below it.
        Foam at 5 GHz: from 2150 MHz (9.7 dB/100 ft, 31.8 dB/100 m) back to 950 MHz (6.4, 21.0),
        ln(31.8 / 21.0) / ln(2150 / 950) = 0.41496 / 0.81676 = 0.5081, carried on: 31.8 ×
        (5000 / 2150)^0.5081 = 31.8 × 1.5354 = 48.8 dB/100 m. Solid PE at 2.4 GHz: from
        1000 MHz (39.4) back to 400 MHz (23.0), not 900: ln(39.4 / 23.0) / ln(2.5) = 0.5875,
        39.4 × 2.4^0.5875 = 39.4 × 1.6725 = 65.9 dB/100 m. Below the first: foam at 50 MHz, from
        55 MHz (4.9) towards 211 MHz (9.8), slope 0.5155: 4.9 × (50 / 55)^0.5155 = 4.66."""
        for cable, mhz, db in [(cables.FOAM_75, 5000, 48.8), (cables.SOLID_75, 2400, 65.9),
                               (cables.FOAM_75, 50, 4.66)]:
            with self.subTest(cable=cable.key, mhz=mhz):
                self.assertAlmostEqual(cable.loss_db(mhz), db, delta=0.05)

    def test_the_table_holds_together(self):
        """At each band's frequencies every cable loses more the higher it goes; within the
        catalogue's reach (to 1 GHz) foam less than solid PE of the same impedance, the thinner
        50 Ω cable more, and the air-spaced cable least: a figure mistyped in the table breaks
        one of these."""
        bands = [50, 200, 600, 800, 2400, 5000]
        for cable in cables.CABLES:
            with self.subTest(cable.key):
                losses = [cable.loss_db(f) for f in bands]
                self.assertEqual(losses, sorted(losses))
                self.assertTrue(all(math.isfinite(x) and x > 0 for x in losses))
        for f in bands[:4]:
            with self.subTest(mhz=f):
                self.assertLess(cables.FOAM_75.loss_db(f), cables.SOLID_75.loss_db(f))
                self.assertLess(cables.SOLID_75.loss_db(f), cables.SOLID_50.loss_db(f))
                self.assertLess(cables.AIR_93.loss_db(f), cables.SOLID_75.loss_db(f))


class Section(unittest.TestCase):
    def antenna(self, feed, chosen, mhz=183.25):
        a = built.Antenna("quad3", "3-рамка", "program", {}, "TV-ch 07", mhz, feed, [], 2,
                          built_wave_mm=299_792.458 / mhz)
        a.cut_from(chosen)
        return a

    def test_each_section_from_a_cable_of_its_impedance(self):
        """A quarter wave of 93 Ω is cut from the air-spaced cable, whatever 75 Ω cable is
        chosen: at TV-ch 07's carrier, 183.25 MHz, a quarter of 299 792.458 / 183.25 = 1636.0 mm
        is 409.0 mm, × 0.84 = 343.6 mm (not the 270 mm of solid PE's 0.66). The loop takes the
        75 Ω cable chosen, a quarter wave of 50 Ω the table's 50 Ω cable (0.66: 270.0 mm)."""
        for feed, chosen, key, mm in [
                (feeds.QUARTERWAVE_93, cables.FOAM_75, "air-93", 343.6),
                (feeds.QUARTERWAVE_93, cables.SOLID_75, "air-93", 343.6),
                (feeds.QUARTERWAVE_50, cables.FOAM_75, "solid-50", 270.0),
                (feeds.HALFWAVE_LOOP, cables.SOLID_75, "solid-75", 818.0 * 0.66),
                (feeds.HALFWAVE_LOOP, cables.FOAM_75.measured(0.8), "foam-75", 818.0 * 0.8),
                (feeds.DIRECT, cables.FOAM_75, "foam-75", 0)]:
            with self.subTest(feed=feed.key, chosen=chosen.key):
                a = self.antenna(feed, chosen)
                self.assertEqual(a.cable.key, key)
                self.assertAlmostEqual(a.cable_mm, mm, delta=0.1)

    def test_the_downlead_at_each_channel(self):
        """20 m of solid PE at 200 MHz: 16.1 dB/100 m, 3.22 dB."""
        a = self.antenna(feeds.DIRECT, cables.DEFAULT)
        a.channels = [built.ChannelFigures("TV-ch 07", 1.2, 5.0, 12.0, "forward", True)]
        a.lead(cables.Downlead(cables.SOLID_75, 20), {"TV-ch 07": 200})
        self.assertAlmostEqual(a.channels[0].downlead_db, 3.22, delta=0.005)
        a.lead(None, {"TV-ch 07": 200})
        self.assertIsNone(a.channels[0].downlead_db)


if __name__ == "__main__":
    unittest.main(verbosity=2)
