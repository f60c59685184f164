"""The window's workflow: mark the channels received, take the mean channel a double-click on
"Средний канал" makes current, build the antenna for it. Every marked channel is evaluated
against each design built for that mean (as `marked` does), and the builder's plan for the same
channels is set beside it (as `plan` makes it)."""

from designs.model import figures
from designs.model import cables
from designs.model import channels
from designs.answer import marked
from designs.studies import offchannel
from designs.answer import plan
from designs.answer import plan_text
from designs.model import serving

# (the document's block, the channels marked)
EXAMPLES = [
    # three decimetre channels close together
    ("mean close", ["TV-ch 39", "TV-ch 40", "TV-ch 41"]),
    # the two ends of the decimetre band
    ("mean apart", ["TV-ch 21", "TV-ch 60"]),
    # a metre-band pair on either side of the gap between TV-ch 05 and TV-ch 06
    ("mean metre", ["TV-ch 03", "TV-ch 11"]),
    # a site with six multiplexes spread below 694 MHz
    ("mean site", ["TV-ch 22", "TV-ch 25", "TV-ch 30", "TV-ch 34", "TV-ch 41", "TV-ch 47"]),
]


def widest(values, flags):
    """The widest run of true flags, as (first value, last value), or None."""
    spans = offchannel.runs(flags)
    if not spans:
        return None
    a, b = max(spans, key=lambda s: (s[1] - s[0], -s[0]))
    return values[a], values[b]


def spans(sweeps):
    """Per band and design, from the sweep of the design built for that band's channel: the
    widest f/f0 span it serves over, and the widest its lobe and F/B alone would."""
    out = {}
    for s in sweeps:
        if not s.grid or s.built_for.band is None:
            continue
        out[(s.built_for.band, s.design)] = (
            widest(s.ratios, [s.serves([p]) for p in s.grid]),
            widest(s.ratios, [s.directs([p]) for p in s.grid]))
    return out


def directs(f):
    return serving.directs_figures(f.lobe, f.front_to_back)


def example_table(antennas):
    lines = ["| Design | Built for | Feed | Channel | SWR | Realized gain, dBi | F/B, dB | "
             "Main lobe | Serves | Lobe and F/B alone |", "|" + "---|" * 10]
    for a in antennas:
        for f in a.channels:
            fb = "—" if f.front_to_back is None else f"{f.front_to_back:.1f}"
            lines.append(f"| {a.caption} | {a.built_for} | {a.feed.name} | {f.channel} | "
                         f"{figures.plain(f.swr, 2)} | {f.realized_gain:.1f} | {fb} | {f.lobe} | "
                         f"{'yes' if f.serves else 'no'} | {'yes' if directs(f) else 'no'} |")
    return lines


def plans(runs, examples):
    """For each example, the builder's plan: [(the Channels marked, plan.Answer, its
    built.Antennas)]."""
    all_channels = runs.channels
    out = []
    for block, names in examples:
        wanted = [c for c in all_channels if c.name in names]
        answer = plan.make(runs.engine, wanted, all_channels)
        out.append((wanted, answer, plan_text.antennas(answer, runs.engine, cables.DEFAULT)))
    return out


def plan_table(planned):
    """For each plan of plans(), each antenna, the channels it serves best, the worst realized
    gain there."""
    lines = ["| Marked | Antenna | Design | Variant | Built for | Feed | Serves best | "
             "Worst realized gain, dBi |", "|---|---|---|---|---|---|---|---|"]
    for wanted, answer, built in planned:
        shown = ", ".join(c.short for c in wanted)
        for i, (o, a) in enumerate(zip(sorted(answer.plan.options, key=lambda o: min(
                [k for k, c in enumerate(wanted) if answer.plan.assigned.get(c.name) is o])),
                built), 1):
            best = [c.short for c in wanted if answer.plan.assigned.get(c.name) is o]
            worst = min(o.figures[n].realized_gain for n, x in answer.plan.assigned.items()
                        if x is o)
            lines.append(f"| {shown} | {i} | {a.caption} | {a.variant} | {a.built_for} | "
                         f"{a.feed.name} | {', '.join(best)} | {worst:.1f} |")
        for name in answer.unservable:
            lines.append(f"| {shown} | — | — | — | — | — | {name}: none | — |")
    return lines


def reach(sweep, test):
    """How far below and above the channel it is built for an antenna serves, by its runs across
    every channel of the band: the widest run of channels served, as signed channel offsets."""
    names = list(sweep.at_channel)
    span = widest(names, [test(sweep.at_channel[n]) for n in names])
    if span is None:
        return None
    own = sweep.built_for.number
    number = {n: int(n.removeprefix(serving.TV_PREFIX)) for n in names}
    return number[span[0]] - own, number[span[1]] - own


def widest_set(span, band_channels):
    """The most channels apart that one antenna, built for the best channel, can serve: at the
    bottom of the band and at its top."""
    if span is None:
        return None
    ratio = span[1] / span[0]
    first, last = band_channels[0], band_channels[-1]
    bottom = max(c.number for c in band_channels if c.mhz <= first.mhz * ratio + 1e-9)
    top = min(c.number for c in band_channels if c.mhz >= last.mhz / ratio - 1e-9)
    return ratio, bottom - first.number, last.number - top


def offset(n):
    return "TV-ch 40 itself" if n == 0 else f"{abs(n)} {'below' if n < 0 else 'above'}"


def rule_table(found, all_channels, sweeps, captions):
    """Per design: how far below and above the mean the marked channels may lie for the antenna
    built for the mean to serve them all, at TV-ch 40; and how far apart at most, built for the
    best channel, at either end of the decimetre band."""
    band = channels.band_channels(all_channels, "decimetre")
    lines = ["| Design | Judged by | Serves over, f/f0 | Built for TV-ch 40, serves from – to | "
             "Built for the best channel: highest f over lowest f | Channels apart at most, "
             "from TV-ch 21 / to TV-ch 60 |", "|---|---|---|---|---|---|"]
    for design in captions:
        full, alone = found[("decimetre", design)]
        span = full or alone
        by = "serving" if full else "lobe and F/B alone"
        sweep = next(s for s in sweeps if s.design == design and s.built_for.name == "TV-ch 40")
        reached = reach(sweep, sweep.serves if full else sweep.directs)
        apart = widest_set(span, band)
        reach_text = "—" if reached is None else f"{offset(reached[0])} to {offset(reached[1])}"
        apart_text = "—" if apart is None else f"{apart[0]:.2f} | {apart[1]} / {apart[2]}"
        span_text = "none" if span is None else f"{span[0]:.2f}–{span[1]:.2f}"
        lines.append(f"| {captions[design]} | {by} | {span_text} | {reach_text} | "
                     f"{apart_text} |")
    return lines


def blocks(runs, sweeps):
    out = {}
    for block, names in EXAMPLES:
        antennas, _ = marked.evaluate(runs.engine, names)
        out[block] = example_table(antennas)
    out["mean advice"] = plan_table(plans(runs, EXAMPLES))
    out["mean rule"] = rule_table(spans(sweeps), runs.channels, sweeps, runs.captions)
    return out
