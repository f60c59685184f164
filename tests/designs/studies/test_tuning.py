#!/usr/bin/python3
"""The tuned factors' pieces that no run of nec2c checks: the span over which a design serves,
its edges placed between the steps of f/f0 where the definition's margin crosses zero, and the
optimiser's cost of a point against the gain target."""

import unittest

from designs.model import feeds
from designs.engine import nec
from designs.studies import tuning


def result(swr=1.5, fb=15.0, azimuth=0, z0=75, sweep=None):
    """A run whose feed gives this SWR against z0 and whose largest gain lies at this azimuth;
    sweep: (SWR, F/B) at points across the channel."""
    points = [(600.0, complex(s * z0, 0), 6.0, 6.0 - f) for s, f in (sweep or [])]
    return nec.Result(complex(swr * z0, 0), 6.0, 6.0 - fb, 6.0, azimuth, 0, 100.0, [], points)


RATIOS = [0.98, 0.99, 1.0, 1.01, 1.02]


class Span(unittest.TestCase):
    # (what, design, a run per ratio of RATIOS, the span expected or None)
    CASES = [
        # Margins (2 − SWR) × 10: −3, 1, 5, 3, −1: the edges a quarter and three quarters of a
        # step beyond the last ratio served.
        ("SWR crossing its limit", "quad3",
         [result(swr=s) for s in (2.3, 1.9, 1.5, 1.7, 2.1)], (0.9875, 1.0175)),
        # Margins F/B − 10: −2, 2, 5, 1, −1.
        ("F/B crossing its limit", "quad2",
         [result(fb=f) for f in (8, 12, 15, 11, 9)], (0.985, 1.015)),
        ("a lobe turned aside, where the margin says nothing: halfway", "quad3",
         [result()] * 4 + [result(azimuth=90)], (0.98, 1.015)),
        ("served to both ends of the grid", "yagi", [result()] * 5, (0.98, 1.02)),
        ("the Z-АНТЕНА without its F/B", "z-antenna",
         [result(swr=s, fb=0.0) for s in (2.2, 1.8, 1.5, 1.8, 2.2)], (0.985, 1.015)),
        ("not served at its own channel", "quad3",
         [result()] * 2 + [result(swr=2.5)] + [result()] * 2, None),
    ]

    def test_cases(self):
        for what, design, runs, expected in self.CASES:
            with self.subTest(what):
                # Straight on the cable: the margins are those of the bare SWR.
                found = tuning.span(design, RATIOS, runs, feeds.DIRECT)
                if expected is None:
                    self.assertIsNone(found)
                else:
                    self.assertIsNotNone(found)
                    self.assertEqual(len(found), len(expected), found)
                    for got, want in zip(found, expected):
                        self.assertAlmostEqual(got, want, places=9)


class GainCost(unittest.TestCase):
    """How far a point misses the gain target: nothing where every term is met, and something
    for each term missed alone (SWR over 1.5, F/B under 20 dB, the lobe turned aside) except the
    Z-АНТЕНА's F/B, which is no term of it."""
    # (what, design, run, whether it meets the target)
    CASES = [
        ("every target met", "quad3", result(swr=1.2, fb=25, sweep=[(1.3, 22), (1.4, 21)]), True),
        ("the lobe turned aside", "quad3", result(swr=1.2, fb=25, azimuth=90), False),
        ("SWR 1.6 at one edge of the channel", "quad2",
         result(swr=1.2, fb=25, sweep=[(1.6, 25), (1.2, 25)]), False),
        ("a quad at F/B 15", "quad3", result(swr=1.2, fb=15), False),
        ("the Z-АНТЕНА at F/B 0", "z-antenna", result(swr=1.2, fb=0.0, sweep=[(1.3, 0.0)]), True),
    ]

    def test_cases(self):
        for what, design, run, met in self.CASES:
            with self.subTest(what):
                short = tuning.gain_shortfall(design, run)
                if met:
                    self.assertEqual(short, 0, what)
                else:
                    self.assertGreater(short, 0, what)


if __name__ == "__main__":
    unittest.main()
