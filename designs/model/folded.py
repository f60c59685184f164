"""The feed point as built: the folded dipole's spacing and its wire, and the feed gap of every
design, each over the range a builder takes, and how far they move the feed impedance from what
the model assumes by default."""

from designs.model import figures
from designs.model import descriptor
from designs.model import conductor

CHANNELS = ["TV-ch 07", "TV-ch 40"]

# The builder's ranges, in mm, beside the model's own (its spacing, gap and band's wire, as the
# deck writer gives them); None stands for the model's.
SPACINGS = {"TV-ch 07": [15, 25, None, 60, 80], "TV-ch 40": [5, 8, None, 18, 25]}
WIRES = {"TV-ch 07": [2, 4, None, 10], "TV-ch 40": [1, None, 4, 6]}
GAPS = {"TV-ch 07": [10, 20, None, 50], "TV-ch 40": [3, 5, None, 15, 20]}


def model_spacing(engine, channel):
    """The folded dipole's spacing the model takes, in mm, as the deck writer gives it."""
    return engine.facts(channel).spacing * 1000


def model_gap(engine, channel):
    """The feed gap the model takes, in mm, as the deck writer gives it."""
    return engine.facts(channel).gap * 1000


def study(engine):
    """{(what, design, channel, mm or None): result}, what "spacing", "wire" or "gap"; spacing
    and wire for the Волн. канал's folded dipole, the gap for every design."""
    items = [("spacing", "yagi", ch, mm) for ch in CHANNELS for mm in SPACINGS[ch]]
    items += [("wire", "yagi", ch, mm) for ch in CHANNELS for mm in WIRES[ch]]
    items += [("gap", key, ch, mm) for key, _ in descriptor.pages() for ch in CHANNELS
              for mm in GAPS[ch]]
    pos = {ch: engine.position(ch) for ch in CHANNELS}

    def run(item):
        what, key, channel, mm = item
        return conductor.run(engine, key, pos[channel], engine.decks.sizes(key, channel),
                             {what: mm} if mm else None)
    return dict(zip(items, engine.each(run, items)))


def _rows(results, what, key, channel, default_mm, unit_label):
    base = results[(what, key, channel, None)]
    line = descriptor.of(key).line
    lines = []
    for (w, k, ch, mm), r in results.items():
        if (w, k, ch) != (what, key, channel):
            continue
        size = f"{default_mm:.1f}, the model's" if mm is None else f"{mm:g}"
        dz = 100 * abs(r.impedance - base.impedance) / abs(base.impedance)
        lines.append(f"| {unit_label} | {channel} | {size} | {figures.impedance(r.impedance)} | "
                     f"{dz:.1f} % | "
                     f"{r.swr(line):.2f} |")
    return lines


def folded_table(results, engine):
    lines = ["| Folded dipole's | Channel | mm | Z, Ω | Change from the model's | SWR 300 Ω |",
             "|---|---|---|---|---|---|"]
    for channel in CHANNELS:
        lines += _rows(results, "spacing", "yagi", channel, model_spacing(engine, channel),
                       "spacing, axis to axis")
    for channel in CHANNELS:
        wire = engine.facts(channel).wire * 1000
        lines += _rows(results, "wire", "yagi", channel, wire, "wire (all elements)")
    return lines


def gap_table(results, engine):
    lines = ["| Design | Channel | Feed gap, mm | Z, Ω | Change from the model's | SWR, line |",
             "|---|---|---|---|---|---|"]
    for key, caption in descriptor.pages():
        for channel in CHANNELS:
            lines += _rows(results, "gap", key, channel, model_gap(engine, channel), caption)
    return lines


def blocks(results, engine):
    return {"feed folded dipole": folded_table(results, engine),
            "feed gap": gap_table(results, engine)}


def doc(engine):
    """The generated blocks of the document's section on the feed point."""
    return blocks(study(engine), engine)
