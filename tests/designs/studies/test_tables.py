#!/usr/bin/python3
"""The comparison by which designs_doc holds docs/designs.md to the program's sizes: equal but
for one unit of the last printed digit of a number with decimals, and nothing else."""

import unittest

from designs.studies import tables

ROW = "| TV-ch 40 | 623.25 | 106, 125, 154, 53, 77 | 102.5 − j71.8 | 2.34 (2.40) | 6.8 | forward |"

LOBE = "| az +0°, el +5°: 6.1 dBi |"

# name, committed, now, whether they count as equal
CASES = [
    ("the same row", ROW, ROW, True),
    ("a last digit one up", ROW, ROW.replace("2.34", "2.35"), True),
    ("a last digit one down", ROW, ROW.replace("j71.8", "j71.7"), True),
    ("a last digit two up", ROW, ROW.replace("2.34", "2.36"), False),
    ("one up in the digit before the last", ROW, ROW.replace("6.8", "7.8"), False),
    ("a size one millimetre larger", ROW, ROW.replace("125", "126"), False),
    ("a whole number of degrees one up", LOBE, LOBE.replace("+5°", "+6°"), False),
    ("one more decimal", ROW, ROW.replace("102.5", "102.50"), False),
    ("a sign turned", ROW, ROW.replace("− j71.8", "+ j71.8"), False),
    ("a channel renamed", ROW, ROW.replace("TV-ch 40", "TV-ch 41"), False),
    ("a word changed", ROW, ROW.replace("forward", "backward"), False),
]


class SameLine(unittest.TestCase):
    def test_cases(self):
        for name, committed, now, expected in CASES:
            with self.subTest(name):
                self.assertEqual(tables.same_line(committed, now), expected,
                                 f"{committed!r} against {now!r}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
