#!/usr/bin/python3
"""`designs.py plan --optimise`: where no recorded variant serves a band's channels with one
antenna above optimise.LOW_GAIN, the antenna tuned for the site takes its place when it serves
them all with at least the gain. Alone, since the optimiser runs for tens of seconds on few cores.

    test_plan_optimise.py NEC_DECKS
"""

import csv
import unittest

import nec_tests
from designs.answer import optimise

DECKS_TOOL = "nec_decks"


def plan_rows(*args):
    done = nec_tests.run_designs(DECKS_TOOL, "plan", "--csv", *args)
    return done, [r for r in csv.DictReader(done.stdout.splitlines()) if r["antenna"]]


class Optimised(unittest.TestCase):
    def test_the_tuned_antenna_is_kept(self):
        """06 with 12: one Волн. канал tuned for the span serves both, at 5.65 dBi, under
        LOW_GAIN; the Волн. канал tuned for the site gives 5.86 dBi, and the plan is that one."""
        plain, rows = plan_rows("6", "12")
        before = nec_tests.best_gains(rows)
        self.assertEqual(set(before), {"TV-ch 06", "TV-ch 12"}, plain.stdout)
        self.assertLess(min(before.values()), optimise.LOW_GAIN, plain.stdout)
        done, rows = plan_rows("--optimise", "6", "12")
        self.assertEqual(done.returncode, 0, done.stderr)
        after = nec_tests.best_gains(rows)
        self.assertEqual(set(after), set(before), done.stdout)
        self.assertEqual({(r["antenna"], r["variant"]) for r in rows}, {("1", "optimised")},
                         done.stdout)
        self.assertGreaterEqual(min(after.values()), min(before.values()),
                                (plain.stdout, done.stdout))


if __name__ == "__main__":
    nec_tests.main(__name__)
