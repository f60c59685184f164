#!/usr/bin/python3
"""The one definition of an antenna serving a channel, which every table of docs/designs.md,
`marked` and `plan` use: where the main lobe counts as forward, the worst of the points across
the channel, the SWR on the cable through the feed, the realized gain, the limits themselves, and
the Z-АНТЕНА's two faces."""

import math
import unittest

from designs.model import feeds
from designs.engine import nec
from designs.model import ground
from designs.model import serving
from designs.model.built import ChannelFigures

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
    """Over the ground: the gain and F/B at the arrival angle, forward against backward at that
    one angle, the lobe from the first lobe of each cut."""

    @staticmethod
    def cut(lobe_at, top, low=5.0, raised=0.0):
        """An elevation cut, 0.1° steps to 30°: low near the horizon, raised from 2° on, rising
        to top at lobe_at."""
        return [(e / 10, top if e == 10 * lobe_at else low + e / 1000 + raised * (e >= 20))
                for e in range(301)]

    # (design, the forward cut's first lobe and its gain, the backward cut's, where it points)
    CASES = [("yagi", (3, 12.0), (3, 2.0), "forward"),
             ("yagi", (15, 12.0), (3, 2.0), "forward"),
             ("yagi", (20, 12.0), (3, 2.0), "side"),         # the lobe rises too high
             ("yagi", (3, 12.0), (3, 13.0), "backward"),
             ("z-antenna", (3, 12.0), (3, 12.5), "forward")]  # both faces alike

    def test_cases(self):
        for design, (fa, fg), (ba, bg), where in self.CASES:
            with self.subTest(design=design, forward=(fa, fg), back=(ba, bg)):
                # The back is 5 dB stronger from 2° on than at 1°: the F/B at 1° is 5.01 − (−2.99) =
                # 8, where the worst forward of 1° and 2° less the best back would give 2.99.
                e = ground.Elevation(80 + 5j, self.cut(fa, fg),
                                     self.cut(ba, bg, low=-3.0, raised=5.0), 10.0)
                p = serving.ground_point(design, BUILT, e, arrival=1.0)
                self.assertEqual(p.lobe, where)
                self.assertAlmostEqual(p.front_to_back, 8.0)
                self.assertEqual(p.impedance, 80 + 5j)

    def test_the_arrival_angle_over_the_four_thirds_earth(self):
        # R = 4/3 · 6371 km = 8494.67 km. (h2 − h1) / d − d / 2R, in degrees:
        # - the default, 40 km, 250 m, a 10 m mast: 240 / 40000 − 40000 / 16989333 = 0.0060000 −
        #   0.0023544 = 0.0036456 rad, 0.20888°;
        # - 10 km, 100 m: 90 / 10000 − 10000 / 16989333 = 0.0090000 − 0.0005886 = 0.0084114 rad,
        #   0.48194°;
        # - 40 km, 250 m, a 50 m mast: 200 / 40000 − 0.0023544 = 0.0026456 rad, 0.15158°.
        cases = [((10,), 0.20888), ((10, 10, 100), 0.48194), ((50,), 0.15158)]
        for args, want in cases:
            with self.subTest(args=args):
                self.assertAlmostEqual(serving.arrival_angle(*args), want, delta=2e-4)

    def test_a_worked_two_ray_sum(self):
        # A dipole 10 m up at 191.25 MHz, the ray 0.5° up, the ground of the decks (εr 13,
        # 0.005 S/m), 2 m rough. λ = 299.792458 / 191.25 = 1.567542 m; εc = 13 − j 60 λ σ =
        # 13 − j0.470263; cos² 0.5° = 0.999924, εc − cos² ψ = 12.000076 − j0.470263, its root
        # 3.464777 − j0.067863; sin 0.5° = 0.0087265; Γ = (sin ψ − root) / (sin ψ + root) =
        # −0.994977 + j0.000098, |Γ| 0.994977. φ = 4π · 10 · 0.0087265 / 1.567542 = 0.699572
        # rad, e^(−jφ) = 0.765118 − j0.643890. Rough: 2π · 2 · 0.0087265 / 1.567542 = 0.069957,
        # ρs = exp(−2 · 0.0048940) = 0.990260. 1 + ρs Γ e^(−jφ) = 0.246203 + j0.634490, |·|
        # 0.680584, −3.3424 dB; on smooth ground 0.238788 + j0.640731, 0.683781, −3.3017 dB.
        self.assertAlmostEqual(serving.roughness(191.25, 0.5), 0.990260, delta=1e-6)
        self.assertAlmostEqual(abs(serving.reflection(191.25, 0.5)), 0.994977, delta=1e-6)
        self.assertAlmostEqual(serving.height_gain_db(191.25, 10, 0.5), -3.3424, delta=1e-4)
        self.assertAlmostEqual(serving.height_gain_db(191.25, 10, 0.5, sigma=0), -3.3017,
                               delta=1e-4)

    def test_the_rough_ground_fills_the_smooth_ground_s_null(self):
        # The same dipole where the image's ray is a wavelength longer, sin ψ = λ / 2h = 0.078377
        # (4.495°): the root 3.465652 − j0.067846, Γ = −0.955786 + j0.000846. Smooth: |1 + Γ| =
        # 0.044222, −27.09 dB. 2 m rough: 2π · 2 · 0.078377 / 1.567542 = π / 5, ρs =
        # exp(−2π² / 25) = 0.454041, |1 + ρs Γ| = 0.566034, −4.94 dB.
        psi = math.degrees(math.asin(serving.LIGHT_SPEED / 191.25 / 20))
        self.assertAlmostEqual(serving.height_gain_db(191.25, 10, psi, sigma=0), -27.09,
                               delta=0.01)
        self.assertAlmostEqual(serving.height_gain_db(191.25, 10, psi), -4.94, delta=0.01)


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
        # The realized gain's floor, on a matched feed (no mismatch loss): realized = forward.
        ("gain at the floor", "quad3", feeds.DIRECT,
         [point(swr=1.0, forward=serving.GAIN_FLOOR)], True),
        ("gain just under the floor at one edge", "quad3", feeds.DIRECT,
         [point(swr=1.0, forward=serving.GAIN_FLOOR - 0.01), point(), point()], False),
        ("gain just over the floor", "yagi", feeds.HALFWAVE_LOOP,
         [point(swr=4.0, forward=serving.GAIN_FLOOR + 0.01)], True),
        # 2.6 dBi forward at SWR 2: |Γ| = 1/3, a mismatch loss of −10 log10(8/9) = 0.5115 dB,
        # 2.09 dBi realized. The floor is on what the receiver gets, not the forward gain.
        ("forward over the floor, realized under it", "quad3", feeds.DIRECT,
         [point(swr=2.0, forward=2.6)], False),
        ("the Z-АНТЕНА under the floor", "z-antenna", feeds.DIRECT,
         [point(swr=1.0, fb=0.0, forward=serving.GAIN_FLOOR - 0.01)], False),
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
        steers: nothing where it serves, and each term's own distance where it does not, the
        floor's where the others are met."""
        cases = [([point()], 0), ([point(swr=2.3)], 3.0), ([point(fb=8)], 2.0),
                 ([point(lobe="side")], 10), ([point(swr=2.1, fb=9.5)], 1.5),
                 ([point(swr=1.0, forward=serving.GAIN_FLOOR - 1.2)], 1.2),
                 # The lobe turned away takes the gain with it: the fault counts once.
                 ([point(swr=1.0, lobe="side", forward=serving.GAIN_FLOOR - 1.2)], 10)]
        for points, far in cases:
            with self.subTest(points=points):
                f = serving.judge("quad3", feeds.DIRECT, BUILT, points)
                self.assertAlmostEqual(serving.shortfall(f), far)
        self.assertEqual(serving.shortfall(
            serving.judge("z-antenna", feeds.DIRECT, BUILT, [point(fb=0.0)])), 0)

    def test_the_floor_is_a_half_wave_dipole_s_gain(self):
        # A half-wave dipole's directivity: its sinusoidal current radiates U(θ) = cos²(π/2 cos θ)
        # / sin² θ, largest 1 broadside, so D = 4π / (2π ∫₀^π U sin θ dθ) = 2 / ∫₀^π cos²(π/2
        # cos θ) / sin θ dθ; the integral is 1.2188 by the midpoint rule, D = 1.641, 2.15 dBi.
        n = 20000
        integral = sum(math.cos(math.pi / 2 * math.cos(t)) ** 2 / math.sin(t)
                       for t in ((i + 0.5) * math.pi / n for i in range(n))) * math.pi / n
        self.assertAlmostEqual(serving.GAIN_FLOOR, 10 * math.log10(2 / integral), delta=0.005)

    # (what, SWR, realized gain, F/B, lobe, the figures named marginal). Against the limits SWR 2,
    # 2.15 dBi and F/B 10 dB, with the uncertainty 0.16, 0.2 dB and 1.9 dB.
    MARGINAL = [
        ("clear", 1.5, 6.0, 15.0, "forward", []),
        ("SWR 0.10 under its limit", 1.90, 6.0, 15.0, "forward", ["SWR 1.90"]),
        ("SWR 0.20 under it, clear", 1.80, 6.0, 15.0, "forward", []),
        ("F/B 1.5 dB over its limit", 1.5, 6.0, 11.5, "forward", ["F/B 11.5 dB"]),
        ("F/B 2.0 dB over it, clear", 1.5, 6.0, 12.0, "forward", []),
        ("gain 0.15 dB over the floor", 1.0, 2.3, 15.0, "forward", ["gain 2.3 dBi"]),
        ("two terms near", 1.90, 6.0, 11.0, "forward", ["SWR 1.90", "F/B 11.0 dB"]),
        ("the Z-АНТЕНА's SWR near", 1.95, 5.4, None, "forward", ["SWR 1.95"]),
        ("fails by SWR 0.10 alone", 2.10, 6.0, 15.0, "forward", ["SWR 2.10"]),
        ("fails by SWR near and F/B far", 2.10, 6.0, 5.0, "forward", []),
        ("fails by F/B near and SWR far", 3.0, 6.0, 9.0, "forward", []),
        ("fails near with its lobe turned", 2.10, 6.0, 15.0, "side", []),
        ("fails by 0.05 dB of gain", 1.0, 2.10, 15.0, "forward", ["gain 2.1 dBi"]),
    ]

    def test_marginal(self):
        """A verdict that a figure within the model's uncertainty of its limit could turn is
        marginal, with that figure; one that would need a term beyond it, or a lobe turned
        round, is not."""
        for what, swr, gain, fb, where, named in self.MARGINAL:
            with self.subTest(what):
                f = ChannelFigures("TV-ch 40", swr, gain, fb, where,
                                   serving.serves_figures(where, fb, swr, gain))
                self.assertEqual(serving.marginal(f), named, f)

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
