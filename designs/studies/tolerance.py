"""Build tolerance: each size of each design, as the program gives it, cut 1 mm or 2 % longer or
shorter, one letter at a time and the rest as the program gives them, and what that does to the
worst figures across the channel as serving judges them, through the feed the build sheet
chooses: the SWR on the cable, the realized gain and the front-to-back ratio. Then the one order
in which a builder cuts the letters carefully, which the build sheet gives too."""

from dataclasses import dataclass

from designs.model import figures
from designs.model.descriptor import LETTERS
from designs.model import descriptor
from designs.engine import nec
from designs.model import serving
from designs.model.serving import change, order

# A decimetre channel, and the band with the smallest sizes, where a millimetre is most.
CHANNELS = ["TV-ch 40", "WIFI-802.11a,n"]

# (label, change of a size in mm); a change in per cent is of the size the program gives.
CHANGES = [("−1 mm", lambda mm: mm - 1), ("+1 mm", lambda mm: mm + 1),
           ("−2 %", lambda mm: mm * 0.98), ("+2 %", lambda mm: mm * 1.02)]


@dataclass
class Change:
    base: object        # sweeps.Case: the design at the channel with the program's sizes
    letter: str
    label: str
    size: float         # mm, the changed size
    result: nec.Result
    feed: object        # feeds.Feed: the one the build sheet chooses for the base

    def figures(self, result):
        return serving.judge(self.base.design, self.feed, self.base.frequency,
                             serving.sweep_points(result, self.base.channel))

    def delta(self):
        """(SWR, realized gain, F/B) changed by, as change() gives it."""
        return change(self.figures(self.base.result), self.figures(self.result))

    def delta_swr(self):
        return self.delta()[0]

    def delta_gain(self):
        return self.delta()[1]

    def delta_fb(self):
        return self.delta()[2]


def changes(cases, engine):
    """Every change of CHANGES to every letter each design uses, at each of CHANNELS, through
    the feed that serves best there, the one the build sheet chooses."""
    runs = []
    for case in cases:
        if case.channel not in CHANNELS:
            continue
        feed = serving.best_feed(case.design, case.frequency,
                                 [serving.sweep_points(case.result, case.channel)])
        for i, letter in enumerate(LETTERS):
            if case.sizes[i]:
                for label, cut in CHANGES:
                    sizes = list(case.sizes)
                    sizes[i] = round(cut(sizes[i]), 2)
                    runs.append((case, letter, label, sizes, feed))

    def run(item):
        case, letter, label, sizes, feed = item
        deck = engine.decks.variant(case.design, case.position, sizes)
        return Change(case, letter, label, sizes[LETTERS.index(letter)], engine.result(deck),
                      feed)
    return engine.each(run, runs)


def _pair(values, digits):
    # A change that rounds to nothing is printed as none, without a sign.
    return " / ".join(figures.signed(v, digits) for v in values)


def tolerance_table(all_changes, channel):
    """One row per design and letter: the changes in SWR, gain and F/B that 1 mm and 2 % make."""
    mine = [c for c in all_changes if c.base.channel == channel]
    head = ["Design", "Letter", "Size, mm", "SWR: −1 / +1 mm", "Gain, dB", "F/B, dB",
            "SWR: −2 / +2 %", "Gain, dB", "F/B, dB"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    rows = {}
    for c in mine:
        rows.setdefault((c.base.design, c.letter), {})[c.label] = c
    for (design, letter), by_label in rows.items():
        any_change = next(iter(by_label.values()))
        base = any_change.base
        row = [base.caption, letter, str(base.sizes[LETTERS.index(letter)])]
        for labels in (("−1 mm", "+1 mm"), ("−2 %", "+2 %")):
            pair = [by_label[x] for x in labels]
            row.append(_pair([c.delta_swr() for c in pair], 2))
            row.append(_pair([c.delta_gain() for c in pair], 2))
            fb = "—" if descriptor.of(design).both_faces else _pair([c.delta_fb() for c in pair], 1)
            row.append(fb)
        lines.append("| " + " | ".join(row) + " |")
    return lines


def careful_table(all_changes):
    """Per design and channel, the letters in the order a builder must cut them carefully, as
    order() gives it and the build sheet says it."""
    lines = ["| Design | " + " | ".join(f"{ch}: letters, most careful first" for ch in CHANNELS)
             + " |", "|---|" + "---|" * len(CHANNELS)]
    designs = {}
    for c in all_changes:
        per = designs.setdefault(c.base.caption, {}).setdefault(c.base.channel, {})
        per.setdefault(c.letter, {})[c.label] = c.delta()
    for caption, per_channel in designs.items():
        cells = []
        for channel in CHANNELS:
            cells.append(", ".join(f"{letter} ({weight:.1f})"
                                   for letter, weight in order(per_channel[channel])))
        lines.append(f"| {caption} | " + " | ".join(cells) + " |")
    return lines


def blocks(all_changes):
    out = {f"tolerance {channel}": tolerance_table(all_changes, channel) for channel in CHANNELS}
    out["tolerance letters"] = careful_table(all_changes)
    return out
