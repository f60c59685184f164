#!/usr/bin/python3
"""The one definition of an antenna serving a channel, which every table of docs/designs.md,
`marked` and `plan` use: where the main lobe counts as forward, the worst of the points across
the channel, the SWR on the cable through the feed, the realized gain, the limits themselves, and
the Z-АНТЕНА's two faces."""

import unittest

from designs.model import feeds
from designs.engine import nec
from designs.model import ground
from designs.model import serving

BUILT = 600.0   # MHz, the channel the feed is cut for


def run(azimuth=0, elevation=0):
    """A run whose largest gain lies at this azimuth and elevation."""
    return nec.Result(75 + 0j, 6.0, -9.0, 6.0, azimuth, elevation, 100.0, [], [])


def point(swr=1.5, fb=15.0, lobe="forward", mhz=BUILT, forward=6.0):
    """A point whose bare feed impedance gives this SWR on 75 Ω (a resistance above it)."""
    return serving.Point(mhz, complex(swr * 75, 0), forward, forward - fb, lobe)


class Lobe(unittest.TestCase):
    # (azimuth, elevation) of the largest gain, where the lobe points
    CASES = [((0, 0), "forward"), ((0, 15), "forward"), ((0, -15), "forward"),
             ((10, 10), "forward"),     # 14.1° off the boom
             ((15, 10), "side"),        # 17.9° off, though each angle alone is within 15°
             ((0, 20), "side"), ((90, 0), "side"), ((0, 90), "side"),
             ((180, 0), "backward"), ((-175, 10), "backward"), ((180, 25), "side")]

    def test_directions(self):
        for (azimuth, elevation), where in self.CASES:
            with self.subTest(azimuth=azimuth, elevation=elevation):
                self.assertEqual(serving.lobe(run(azimuth, elevation)), where)


class OverGround(unittest.TestCase):
    """Over the ground: the gain and F/B towards the transmitter's elevations, the lobe from the
    first lobe of each cut."""

    @staticmethod
    def cut(lobe_at, top, low=5.0):
        """An elevation cut, 0.1° steps to 30°: low at 1° and 2°, rising to top at lobe_at."""
        return [(e / 10, top if e == 10 * lobe_at else low + e / 1000) for e in range(301)]

    # (design, the forward cut's first lobe and its gain, the backward cut's, where it points)
    CASES = [("yagi", (3, 12.0), (3, 2.0), "forward"),
             ("yagi", (15, 12.0), (3, 2.0), "forward"),
             ("yagi", (20, 12.0), (3, 2.0), "side"),         # the lobe rises too high
             ("yagi", (3, 12.0), (3, 13.0), "backward"),
             ("z-antenna", (3, 12.0), (3, 12.5), "forward")]  # both faces alike

    def test_cases(self):
        for design, (fa, fg), (ba, bg), where in self.CASES:
            with self.subTest(design=design, forward=(fa, fg), back=(ba, bg)):
                e = ground.Elevation(80 + 5j, self.cut(fa, fg), self.cut(ba, bg, low=-3.0))
                p = serving.ground_point(design, BUILT, e)
                self.assertEqual(p.lobe, where)
                # The worse of 1° and 2° forward, the better of them backward.
                self.assertAlmostEqual(p.forward, 5.01)
                self.assertAlmostEqual(p.back, -2.98)
                self.assertEqual(p.impedance, 80 + 5j)


class Judge(unittest.TestCase):
    # (what, design, feed, the points across the channel, serves)
    CASES = [
        ("all three met", "quad3", feeds.DIRECT, [point()] * 3, True),
        ("SWR just under the limit", "quad3", feeds.DIRECT,
         [point(swr=serving.SWR_LIMIT - 0.01)], True),
        ("SWR over the limit at one edge", "quad3", feeds.DIRECT,
         [point(swr=serving.SWR_LIMIT + 0.01), point(), point()], False),
        ("F/B at the limit", "quad2", feeds.DIRECT, [point(fb=serving.FB_LIMIT)], True),
        ("F/B under the limit at the upper edge", "quad2", feeds.DIRECT,
         [point(), point(), point(fb=serving.FB_LIMIT - 0.1)], False),
        ("lobe backward at the centre", "quad3", feeds.DIRECT,
         [point(), point(lobe="backward"), point()], False),
        ("the folded dipole's 300 Ω through the 4:1 loop", "yagi", feeds.HALFWAVE_LOOP,
         [point(swr=4.0)], True),
        ("the folded dipole straight on 75 Ω", "yagi", feeds.DIRECT, [point(swr=4.0)], False),
        ("a low feed through a quarter wave of 50 Ω", "quad3", feeds.QUARTERWAVE_50,
         [point(swr=1 / 2.2)], True),
        ("the Z-АНТЕНА receives both faces alike", "z-antenna", feeds.DIRECT,
         [point(fb=0.0)], True),
        ("the Z-АНТЕНА's SWR still counts", "z-antenna", feeds.DIRECT,
         [point(swr=2.5, fb=0.0)], False),
        ("the Z-АНТЕНА's lobe in the plane of its squares", "z-antenna", feeds.DIRECT,
         [point(fb=0.0, lobe="side")], False),
        ("a quad with no F/B does not", "quad3", feeds.DIRECT, [point(fb=0.0)], False),
    ]

    def test_cases(self):
        for what, design, feed, points, expected in self.CASES:
            with self.subTest(what):
                self.assertEqual(serving.judge(design, feed, BUILT, points).serves, expected)

    def test_worst_of_the_channel(self):
        """Each figure is the worst of the points, and the realized gain is the gain less the
        mismatch loss of the SWR at that point."""
        points = [point(swr=1.2, fb=20, forward=7.0), point(swr=1.9, fb=12, forward=6.5),
                  point(swr=1.0, fb=30, forward=6.8)]
        f = serving.judge("quad3", feeds.DIRECT, BUILT, points)
        self.assertAlmostEqual(f.swr, 1.9)
        self.assertAlmostEqual(f.front_to_back, 12)
        # |Γ| of SWR 1.9 is 0.9 / 2.9: a loss of −10 log10(1 − Γ²) = 0.4398 dB.
        self.assertAlmostEqual(f.realized_gain, 6.5 - 0.4398, places=4)
        self.assertEqual(f.impedance, points[1].impedance)

    def test_shortfall(self):
        """How far from serving, by which the plan names the nearest antenna and the optimiser
        steers: nothing where it serves, and each term's own distance where it does not."""
        cases = [([point()], 0), ([point(swr=2.3)], 3.0), ([point(fb=8)], 2.0),
                 ([point(lobe="side")], 10), ([point(swr=2.1, fb=9.5)], 1.5)]
        for points, far in cases:
            with self.subTest(points=points):
                f = serving.judge("quad3", feeds.DIRECT, BUILT, points)
                self.assertAlmostEqual(serving.shortfall(f), far)
        self.assertEqual(serving.shortfall(
            serving.judge("z-antenna", feeds.DIRECT, BUILT, [point(fb=0.0)])), 0)

    def test_channel_points(self):
        """A TV channel is judged at its lower edge, its centre and its upper edge: 1.25 MHz
        below, 2.75 and 6.75 MHz above the vision carrier; another band at its frequency."""
        self.assertEqual(serving.channel_points("TV-ch 40", 623.25), [622.0, 626.0, 630.0])
        self.assertEqual(serving.channel_points("GSM-1800", 1800.0), [1800.0])

    # (what, design, the groups of points, the feed chosen)
    BEST_FEED = [
        ("the folded dipole's 300 Ω through the loop", "yagi", [[point(swr=4.0)]],
         feeds.HALFWAVE_LOOP),
        ("a matched antenna straight on the cable", "quad3", [[point(swr=1.0)]], feeds.DIRECT),
        ("a low feed through the quarter wave of 50 Ω", "quad3", [[point(swr=1 / 2.2)]],
         feeds.QUARTERWAVE_50),
        # Served through the direct cable and the quarter wave of 93 Ω: 75 Ω gives 6.00 direct
        # and, seen as 93² / 75 = 115.3 Ω (SWR 1.54), 5.80 through the section; 130 Ω gives
        # 5.68 direct (SWR 1.73) and, seen as 66.5 Ω (SWR 1.13), 5.98 through it. The worse of
        # each, 5.80 against 5.68, and not the better, 6.00 against 5.98, decides.
        ("the higher worst gain, not the higher best", "quad3",
         [[point(swr=1.0)], [point(swr=130 / 75)]], feeds.QUARTERWAVE_93),
        # Served by none (F/B 0 dB): at the channel built for, 33.3 Ω, seen through the quarter
        # wave of 50 Ω as 2500 / 33.3 = 75.1 Ω, gives a full 6.00 dBi; 100 MHz off, 75 Ω gives
        # as much straight on the cable, and 0.65 dB less through the section. The nearer
        # decides.
        ("of none served, the gain at the group nearest the channel built for", "quad3",
         [[point(swr=1.0, fb=0.0, mhz=BUILT + 100)], [point(swr=33.3 / 75, fb=0.0)]],
         feeds.QUARTERWAVE_50),
    ]

    def test_best_feed(self):
        """The feed that serves most, then the one with the higher worst realized gain; where it
        serves none, the one with the higher gain at the channel built for."""
        for what, design, groups, feed in self.BEST_FEED:
            with self.subTest(what):
                self.assertIs(serving.best_feed(design, BUILT, groups), feed)


if __name__ == "__main__":
    unittest.main()
