#!/usr/bin/python3
"""The one order in which a builder cuts the letters carefully, which docs/designs.md's table of
letters and the build sheet both give: on made-up worst figures across a channel, each letter
1 mm shorter and longer (and 2 % off, which does not count), ranked by hand."""

import unittest

from designs.studies import tolerance
from designs.model.built import ChannelFigures


def figures(swr, gain, fb):
    return ChannelFigures("TV-ch 40", swr, gain, fb, "forward", True)


# The antenna as the program sizes it, and each letter cut off, (SWR, realized gain, F/B).
BASE = figures(1.50, 7.00, 15.0)
CUT = {
    "A": {"−1 mm": figures(1.52, 6.80, 16.5), "+1 mm": figures(1.49, 7.10, 13.2),
          "−2 %": figures(2.50, 7.00, 15.0)},
    "B": {"−1 mm": figures(1.70, 6.95, 15.0), "+1 mm": figures(1.38, 7.02, 15.3)},
    "C": {"−1 mm": figures(1.50, 6.60, 15.6), "+1 mm": figures(1.50, 7.30, 15.0)},
    "D": {"−1 mm": figures(1.50, 7.00, 13.2), "+1 mm": figures(1.51, 7.05, 15.6)},
    "E": {"−1 mm": figures(1.50, 7.00, 15.0), "+1 mm": figures(1.50, 7.00, 15.0)},
}
# By hand, each change over what a builder notices (0.2 of SWR, 0.5 dB of gain, 3 dB of F/B),
# the largest of a letter's 1 mm changes:
# - A: −1 mm 0.02/0.2, 0.20/0.5, 1.5/3 = 0.1, 0.4, 0.5; +1 mm 0.05, 0.2, 1.8/3 = 0.6: 0.6. Its
#   2 % (SWR +1.00, 5.0) is no millimetre and does not count.
# - B: −1 mm 0.20/0.2 = 1.0, 0.1, 0; +1 mm 0.6, 0.04, 0.1: 1.0.
# - C: −1 mm 0, 0.40/0.5 = 0.8, 0.2; +1 mm 0, 0.6, 0: 0.8.
# - D: −1 mm 0, 0, 1.8/3 = 0.6; +1 mm 0.05, 0.1, 0.2: 0.6, as much as A, after it.
# - E: nothing: 0.
ORDER = [("B", 1.0), ("C", 0.8), ("A", 0.6), ("D", 0.6), ("E", 0.0)]

# The two squares have no F/B: a change of it is no term, whatever the figure says.
SQUARES_BASE = figures(1.50, 7.00, None)
SQUARES = {
    "A": {"−1 mm": figures(1.60, 7.00, None), "+1 mm": figures(1.45, 7.00, None)},
    "B": {"−1 mm": figures(1.50, 6.70, None), "+1 mm": figures(1.50, 7.10, None)},
}
# By hand: A 0.10/0.2 = 0.5; B 0.30/0.5 = 0.6.
SQUARES_ORDER = [("B", 0.6), ("A", 0.5)]


class Order(unittest.TestCase):
    def test_made_up_figures(self):
        for what, base, cut, want in [("with an F/B", BASE, CUT, ORDER),
                                      ("the two squares", SQUARES_BASE, SQUARES, SQUARES_ORDER)]:
            with self.subTest(what):
                letters = {x: {label: tolerance.change(base, f) for label, f in by.items()}
                           for x, by in cut.items()}
                got = tolerance.order(letters)
                evidence = f"\nchanges: {letters}\norder: {got}"
                self.assertEqual([x for x, _ in got], [x for x, _ in want], evidence)
                for (_, weight), (_, hand) in zip(got, want):
                    self.assertAlmostEqual(weight, hand, delta=1e-9, msg=evidence)


if __name__ == "__main__":
    unittest.main()
