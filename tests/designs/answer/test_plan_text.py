#!/usr/bin/python3
"""The plan as the builder reads it, from made-up antennas, no run of nec2c: which antenna's row
says that another antenna serves the channel better, which carries the channel's link budget,
and which antenna is said to receive from behind."""

import re
import unittest

from designs.model import budget
from designs.model import feeds
from designs.answer import plan
from designs.answer import plan_text
from designs.model.built import Antenna, ChannelFigures
from designs.model.channels import Channel
from designs.answer.plan_search import PROGRAM, Candidate, Option, Variant, assign

MARKED = [Channel("TV-ch 39", 615.25), Channel("TV-ch 40", 623.25), Channel("TV-ch 41", 631.25)]
# Each antenna's realized gain at the channels it serves, None where it serves none: both serve
# TV-ch 40, the second better.
GAINS = [("yagi", "Волн. канал", MARKED[0], {"TV-ch 39": 6.0, "TV-ch 40": 5.0, "TV-ch 41": None}),
         ("quad3", "3-рамка", MARKED[2], {"TV-ch 39": None, "TV-ch 40": 7.0, "TV-ch 41": 6.5})]
# What each antenna's row of a channel says under "Serves".
SAYS = {1: {"TV-ch 39": "yes", "TV-ch 40": "yes (another antenna is better)", "TV-ch 41": "no"},
        2: {"TV-ch 39": "no", "TV-ch 40": "yes", "TV-ch 41": "yes"}}
ROW = re.compile(r"  (TV-ch \d+) +\S+ +\S+ +\S+  \S+ +(.+)")
# Which antenna carries each channel's link budget: the one that serves it best, alone.
BUDGETS = {"TV-ch 39": [1], "TV-ch 40": [2], "TV-ch 41": [2]}
BUDGET = re.compile(r"  (TV-ch \d+): 60\.0 dBµV/m gives .*; 1\.0 dB of join and downlead.*")


def plan_of(gains, swr=1.5, field=None):
    """The plan's text of made-up antennas, each (design, caption, built for, {channel: realized
    gain, None where it does not serve}), with swr where they serve; with field (dBµV/m) each
    channel's link budget, at its centre."""
    options, built = [], []
    for design, caption, b, by in gains:
        figures = [ChannelFigures(n, 5.0 if g is None else swr, -10.0 if g is None else g,
                                  None if design == "z-antenna" else 15.0, "forward",
                                  g is not None) for n, g in by.items()]
        options.append(Option(Candidate(design, Variant(PROGRAM), b), feeds.DIRECT,
                              {f.channel: f for f in figures}, True))
        built.append(Antenna(design, caption, PROGRAM, {}, b.name, b.mhz, feeds.DIRECT,
                             [100, 0, 0, 0, 0], 2, figures))
    answer = plan.Answer(MARKED, {}, assign(options, [c.name for c in MARKED]), {})
    if field is not None:
        budget.of_plan(built, {c.name: c.mhz + 2.75 for c in MARKED}, field)
    return plan_text.table_text(answer, built, {})


def blocks(text):
    """Each antenna's lines of the text, by its number."""
    out, antenna = {}, None
    for line in text.splitlines():
        if line.startswith("Antenna "):
            antenna = int(line.split()[1].rstrip(":"))
        elif not line.startswith("  "):
            antenna = None
        if antenna is not None:
            out.setdefault(antenna, []).append(line)
    return out


def says(text):
    """What each antenna's row of a channel says under "Serves": {antenna: {channel: mark}}."""
    out, antenna = {}, None
    for line in text.splitlines():
        if line.startswith("Antenna "):
            antenna = int(line.split()[1].rstrip(":"))
        elif ROW.fullmatch(line):
            channel, mark = ROW.fullmatch(line).groups()
            out.setdefault(antenna, {})[channel] = mark
    return out


class Serves(unittest.TestCase):
    def test_the_z_antenna_said_to_receive_from_behind(self):
        """Under the Z-АНТЕНА, and only there, one line says that it receives from behind."""
        text = plan_of([GAINS[0], ("z-antenna", "Z-АНТЕНА", MARKED[2],
                                   {"TV-ch 39": None, "TV-ch 40": 7.0, "TV-ch 41": 6.5})])
        said = {i: [x for x in lines if "equally from behind (F/B 0 dB)" in x]
                for i, lines in blocks(text).items()}
        self.assertEqual({i: len(x) for i, x in said.items()}, {1: 0, 2: 1}, text)

    def test_a_marginal_verdict_named_with_its_figure(self):
        """SWR 1.90, within the model's uncertainty of the limit 2: each row that serves says
        so, with the figure; a row that does not serve (SWR 5) is clear."""
        marked = {i: {n: m + (", marginal: SWR 1.90" if m.startswith("yes") else "")
                      for n, m in by.items()} for i, by in SAYS.items()}
        text = plan_of(GAINS, swr=1.9)
        self.assertEqual(says(text), marked, text)

    def test_the_better_antenna_named(self):
        text = plan_of(GAINS, field=60.0)
        self.assertIn("The plan: 2 antennas, the worst realized gain 6.0 dBi", text)
        self.assertEqual(says(text), SAYS, text)
        budgets, antenna = {}, None
        for line in text.splitlines():
            if line.startswith("Antenna "):
                antenna = int(line.split()[1].rstrip(":"))
            elif BUDGET.match(line):
                budgets.setdefault(BUDGET.match(line).group(1), []).append(antenna)
        self.assertEqual(budgets, BUDGETS, text)


if __name__ == "__main__":
    unittest.main()
