"""Build tolerance: each size of each design, as the program gives it, cut 1 mm or 2 % longer or
shorter, one letter at a time and the rest as the program gives them, and what that does to the
SWR against the design's line, the forward gain and the front-to-back ratio."""

import concurrent.futures
from dataclasses import dataclass

from designs.engine import nec
from designs.model import serving
from designs.model.serving import NOTICED
from designs.studies import tables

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

    def delta_swr(self):
        line = tables.line(self.base.design)
        return self.result.swr(line) - self.base.result.swr(line)

    def delta_gain(self):
        return self.result.forward - self.base.result.forward

    def delta_fb(self):
        return self.result.front_to_back - self.base.result.front_to_back

    def weight(self):
        """How much a builder would notice this change, in units of NOTICED."""
        fb = 0 if serving.both_faces(self.base.design) else abs(self.delta_fb()) / NOTICED["fb"]
        return max(abs(self.delta_gain()) / NOTICED["gain"], fb,
                   abs(self.delta_swr()) / NOTICED["swr"])


def changes(cases, decks, nec2c, jobs):
    """Every change of CHANGES to every letter each design uses, at each of CHANNELS."""
    runs = []
    for case in cases:
        if case.channel not in CHANNELS:
            continue
        for i, letter in enumerate("ABCDE"):
            if case.sizes[i]:
                for label, change in CHANGES:
                    sizes = list(case.sizes)
                    sizes[i] = round(change(sizes[i]), 2)
                    runs.append((case, letter, label, sizes))

    def run(item):
        case, letter, label, sizes = item
        deck = decks.variant(case.design, case.position, sizes)
        return Change(case, letter, label, sizes["ABCDE".index(letter)],
                      nec.result(nec.run_deck_text(deck, nec2c)))
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        return list(pool.map(run, runs))


def _pair(values, digits):
    # A change that rounds to nothing is printed as none, without a sign.
    cells = []
    for v in values:
        text = f"{v:+.{digits}f}"
        cells.append(text[1:] if float(text) == 0 else text.replace("-", "−"))
    return " / ".join(cells)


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
        row = [base.caption, letter, str(base.sizes["ABCDE".index(letter)])]
        for labels in (("−1 mm", "+1 mm"), ("−2 %", "+2 %")):
            pair = [by_label[x] for x in labels]
            row.append(_pair([c.delta_swr() for c in pair], 2))
            row.append(_pair([c.delta_gain() for c in pair], 2))
            fb = "—" if serving.both_faces(design) else _pair([c.delta_fb() for c in pair], 1)
            row.append(fb)
        lines.append("| " + " | ".join(row) + " |")
    return lines


def careful_table(all_changes):
    """Per design and channel, the letters in the order a builder must cut them carefully: by the
    largest change that 1 mm or 2 % of that letter makes, counted in units of NOTICED."""
    lines = ["| Design | " + " | ".join(f"{ch}: letters, most careful first" for ch in CHANNELS)
             + " |", "|---|" + "---|" * len(CHANNELS)]
    designs = {}
    for c in all_changes:
        per = designs.setdefault(c.base.caption, {}).setdefault(c.base.channel, {})
        per[c.letter] = max(per.get(c.letter, 0), c.weight())
    for caption, per_channel in designs.items():
        cells = []
        for channel in CHANNELS:
            order = sorted(per_channel[channel].items(), key=lambda kv: (-kv[1], kv[0]))
            cells.append(", ".join(f"{letter} ({weight:.1f})" for letter, weight in order))
        lines.append(f"| {caption} | " + " | ".join(cells) + " |")
    return lines


def blocks(all_changes):
    out = {f"tolerance {channel}": tolerance_table(all_changes, channel) for channel in CHANNELS}
    out["tolerance letters"] = careful_table(all_changes)
    return out
