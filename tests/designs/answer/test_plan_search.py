#!/usr/bin/python3
"""The plan's search on made-up antennas, no run of nec2c: the channels an antenna may be built
for, the antenna a channel is given, the options that the search drops as beaten, and the order
of the plans it draws up."""

import unittest

from designs.model import feeds
from designs.model.built import ChannelFigures
from designs.model.channels import Channel
from designs.answer.plan_search import (PROGRAM, Candidate, Option, Variant, assign, buildable,
                                        fewer_if_marginal, plans, prune)

BUILT = Channel("TV-ch 40", 623.25)


def option(gains, variant=PROGRAM, design="yagi", feed=feeds.DIRECT, built=BUILT):
    """An antenna through one feed that serves each channel of gains ({name: realized gain dBi})
    and, named with None, misses it."""
    figures = {n: ChannelFigures(n, 1.5, -10.0 if g is None else g, 15.0, "forward",
                                 g is not None) for n, g in gains.items()}
    return Option(Candidate(design, Variant(variant), built), feed, figures, True)


class Buildable(unittest.TestCase):
    # A band of made-up channels every 5 MHz from 100 to 200. The predicting grid spans f/f0 from
    # 0.88 to 1.28, so that a channel at f is reached from those built for f / 1.28 up to
    # f / 0.88: from 150 MHz, 117.2 to 170.5 MHz.
    BAND = [Channel(f"TV-ch {mhz}", float(mhz)) for mhz in range(100, 205, 5)]

    # (marked MHz, the first and last channel it may be built for, MHz)
    CASES = [([150], (120, 170)),
             ([200], (160, 200)),               # 156.3 to 227.3, cut at the band's top
             ([150, 190], (120, 200)),          # and 148.4 to 215.9 for 190 MHz
             ([105], (100, 115))]               # 82.0 to 119.3

    def test_cases(self):
        for marked, (low, high) in self.CASES:
            with self.subTest(marked=marked):
                got = buildable([c for c in self.BAND if c.mhz in marked], self.BAND)
                self.assertEqual([c.mhz for c in got], list(range(low, high + 5, 5)))


class Assign(unittest.TestCase):
    def test_the_better_antenna_serves(self):
        """A channel that two antennas serve goes to the one with the higher realized gain,
        whichever comes first; the plan's worst gain is of the antennas so given."""
        low = option({"TV-ch 39": 6.0, "TV-ch 40": 5.0})
        high = option({"TV-ch 40": 7.0, "TV-ch 41": 6.5})
        for order in ([low, high], [high, low]):
            with self.subTest(first=order[0].figures["TV-ch 40"].realized_gain):
                p = assign(order, ["TV-ch 39", "TV-ch 40", "TV-ch 41"])
                self.assertEqual({n: o.figures[n].realized_gain for n, o in p.assigned.items()},
                                 {"TV-ch 39": 6.0, "TV-ch 40": 7.0, "TV-ch 41": 6.5})
                self.assertEqual(p.worst_gain(), 6.0)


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


class Order(unittest.TestCase):
    """The plans drawn up, best first: the fewest antennas, then the higher worst realized gain
    (to the tenth of a dB), then more of the program's factors, then the higher gains from the
    worst up."""

    # (what, the options, the index of the one plan's antennas that must come first)
    CASES = [
        ("the higher worst gain", [{"a": 6.0, "b": 9.0}, {"a": 7.0, "b": 7.0}], (1,)),
        ("one antenna before two of more gain",
         [{"a": 5.0, "b": 5.0}, {"a": 9.0, "b": None}, {"a": None, "b": 9.0}], (0,)),
        ("of equal worst gains the higher next one", [{"a": 6.0, "b": 6.5}, {"a": 6.0, "b": 7.0}],
         (1,)),
    ]

    def test_cases(self):
        for what, gains, first in self.CASES:
            options = [option(g, built=Channel(f"TV-ch {21 + i}", 471.25 + 8 * i))
                       for i, g in enumerate(gains)]
            for order in (options, options[::-1]):
                with self.subTest(what, reversed=order is not options):
                    found = plans(order, ["a", "b"], 2, 12)
                    self.assertEqual(sorted(options.index(o) for o in found[0].options),
                                     list(first), [p.worst_gain() for p in found])

    def test_program_factors_first_at_equal_gain(self):
        """6.46 and 6.54 dBi print alike: of the two, the program's factors come first."""
        program = option({"a": 6.46})
        tuned = option({"a": 6.54}, "gain")
        for order in ([program, tuned], [tuned, program]):
            with self.subTest(first=order[0].candidate.variant.name):
                self.assertIs(plans(order, ["a"], 1, 12)[0].options[0], program)
        better = option({"a": 6.66}, "gain")
        self.assertIs(plans([program, better], ["a"], 1, 12)[0].options[0], better)


class FewerIfMarginal(unittest.TestCase):
    """A plan whose second antenna only turns a marginal verdict into a clear one: the first
    antenna serves a and b and fails c by its SWR alone, by so much; the second serves c."""

    # (what, the first antenna's SWR at c, the plan of fewer found)
    CASES = [("SWR 2.10, within the uncertainty 0.16 of 2", 2.10, True),
             ("SWR 2.30, beyond it", 2.30, False)]

    def test_cases(self):
        for what, swr, fewer in self.CASES:
            with self.subTest(what):
                first = option({"a": 6.0, "b": 6.0, "c": None})
                first.figures["c"] = ChannelFigures("c", swr, 6.0, 15.0, "forward", False)
                second = option({"c": 7.0}, built=Channel("TV-ch 41", 631.25))
                self.assertEqual(len(plans([first, second], ["a", "b", "c"], 2, 1)[0].options), 2)
                p = fewer_if_marginal([first, second], ["a", "b", "c"], 2)
                self.assertEqual(p is not None, fewer, p)
                if p:
                    self.assertEqual([o.candidate for o in p.options], [first.candidate])
                    self.assertFalse(first.figures["c"].serves, "the plan's own verdict kept")
        self.assertIsNone(fewer_if_marginal([option({"a": 6.0})], ["a"], 1))


if __name__ == "__main__":
    unittest.main()
