#!/usr/bin/python3
"""The plan's search on made-up antennas, no run of nec2c: the options that the search drops as
beaten."""

import unittest

import feeds
from built import ChannelFigures
from channels import Channel
from plan_search import PROGRAM, Candidate, Option, Variant, prune

BUILT = Channel("TV-ch 40", 623.25)


def option(gains, variant=PROGRAM, design="yagi", feed=feeds.DIRECT, built=BUILT):
    """An antenna through one feed that serves each channel of gains ({name: realized gain dBi})
    and, named with None, misses it."""
    figures = {n: ChannelFigures(n, 1.5, -10.0 if g is None else g, 15.0, "forward",
                                 g is not None) for n, g in gains.items()}
    return Option(Candidate(design, Variant(variant), built), feed, figures, True)


class Prune(unittest.TestCase):
    # (what, the options, the indices of those kept): each taken in either order.
    CASES = [
        ("higher at every channel beats", [{"a": 6.0, "b": 6.0}, {"a": 5.0, "b": 5.9}], [0]),
        ("serving more and no lower beats", [{"a": 6.0, "b": 6.0}, {"a": 6.0}], [0]),
        ("serving fewer does not beat", [{"a": 6.0, "b": None}, {"a": 5.0, "b": 6.0}], [0, 1]),
        ("better at one channel only does not", [{"a": 6.0, "b": 5.0}, {"a": 5.0, "b": 6.0}],
         [0, 1]),
    ]

    def test_cases(self):
        for what, gains, kept in self.CASES:
            options = [option(g) for g in gains]
            for order in (options, options[::-1]):
                with self.subTest(what, first=options.index(order[0])):
                    got = prune(order)
                    self.assertEqual(sorted(options.index(o) for o in got), kept)

    def test_program_factors_stay(self):
        """The program's own factors are not dropped for tuned ones that beat them; they drop
        tuned ones that they equal or beat."""
        program = option({"a": 6.0})
        for gain, kept in [(6.5, 2), (6.0, 1), (5.5, 1)]:
            tuned = option({"a": gain}, "gain")
            for order in ([program, tuned], [tuned, program]):
                with self.subTest(tuned=gain, first=order[0].candidate.variant.name):
                    got = prune(order)
                    self.assertEqual(len(got), kept, [o.candidate.variant.name for o in got])
                    self.assertIn(program, got)


if __name__ == "__main__":
    unittest.main()
