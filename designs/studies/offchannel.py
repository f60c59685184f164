"""Each design off the channel it is built for: the program's sizes for one channel, run from 0.7
to 1.4 times that channel's frequency; where it matches best, where its front-to-back ratio is
highest, and the spans over which it serves a channel. Each antenna is fed through the feed, cut
for its channel, through which it serves the most of the grid's frequencies."""

from dataclasses import dataclass, field

from designs.model import figures
from designs.model import descriptor
from designs.model import serving
from designs.model import sweeps
from designs.model.channels import Channel, band_channels

# Built for one channel of the metre band, the middle of the decimetre band and one band above,
# and run at f/f0 in 1 % steps.
SWEEP_CHANNELS = ["TV-ch 07", "TV-ch 40", "GSM-1800"]
RATIOS = [round(0.70 + 0.01 * i, 2) for i in range(71)]
# Built at both ends of the decimetre band too, and run across every decimetre channel from 0.7 to
# 1.4 times its frequency: how many channels a span holds depends on where in the band it lies
# (8 MHz is 1.7 % of the frequency of TV-ch 21, 1.0 % of that of TV-ch 60).
SPAN_CHANNELS = ["TV-ch 21", "TV-ch 40", "TV-ch 60"]


@dataclass
class Runs:
    """What the runs here need: the engine, and the program's channels and page captions, from
    the cases the document's first tables ran."""
    engine: object
    cases: list

    @property
    def channels(self):
        first = self.cases[0].design
        return [Channel(c.channel, c.frequency, c.position) for c in self.cases
                if c.design == first]

    @property
    def captions(self):
        return {c.design: c.caption for c in self.cases}

    @property
    def designs(self):
        return list(self.captions)


@dataclass
class Sweep:
    """One design built for one channel, run at several frequencies."""
    design: str
    caption: str
    built_for: Channel
    ratios: list                                  # f/f0 of the 1 % grid, or empty
    grid: list                                    # a serving.Point per ratio of the grid
    at_channel: dict = field(default_factory=dict)  # channel name -> its Points across it
    feed: object = None                           # feeds.Feed

    def judge(self, points):
        return serving.judge(self.design, self.feed, self.built_for.mhz, points)

    def serves(self, points):
        return self.judge(points).serves

    def directs(self, points):
        return serving.directs(self.design, points)


# Frequencies per nec2c run: enough that its start-up costs little, few enough that the runs
# spread over every core.
CHUNK = 12


def _run_chunk(job):
    engine, design, channel, ratios = job
    # These runs read the largest gain, forward and back alone, and the patterns are most of
    # nec2c's time: the lean deck.
    runs = sweeps.run_at(engine, design, channel, ratios, lean=True)
    return [serving.point(r) for r in runs]


def run_many(runs, requests):
    """Each (design, channel name, ratios) of requests run at those multiples of the channel's
    frequency, in the engine's processes: a list of serving.Points per request."""
    jobs, owners = [], []
    for k, (design, channel, ratios) in enumerate(requests):
        for i in range(0, len(ratios), CHUNK):
            jobs.append((runs.engine, design, channel, ratios[i:i + CHUNK]))
            owners.append(k)
    out = [[] for _ in requests]
    for k, points in zip(owners, runs.engine.pool.map(_run_chunk, jobs)):
        out[k].extend(points)
    return out


def run_sweeps(runs):
    """Every design built for each of SWEEP_CHANNELS and SPAN_CHANNELS, run over the 1 % grid
    (SWEEP_CHANNELS) and across every channel of the same television band from 0.7 to 1.4 f/f0."""
    all_channels = runs.channels
    names = {c.name: c for c in all_channels}
    builds = []
    for name in dict.fromkeys(SWEEP_CHANNELS + SPAN_CHANNELS):
        built = names[name]
        grid = RATIOS if name in SWEEP_CHANNELS else []
        same_band = [c for c in band_channels(all_channels, built.band)
                     if RATIOS[0] <= c.mhz / built.mhz <= RATIOS[-1]] if built.band else []
        for design in runs.designs:
            builds.append((design, built, grid, same_band))
    results = run_many(runs, [(design, built.name, grid + [m / built.mhz for c in same_band
                                                           for m in c.points()])
                              for design, built, grid, same_band in builds])
    out = []
    for (design, built, grid, same_band), r in zip(builds, results):
        across = iter(r[len(grid):])
        s = Sweep(design, runs.captions[design], built, grid, r[:len(grid)],
                  {c.name: [next(across) for _ in c.points()] for c in same_band})
        groups = [[p] for p in s.grid] or list(s.at_channel.values())
        s.feed = serving.best_feed(design, built.mhz, groups)
        out.append(s)
    return out


# ---- reading a sweep -----------------------------------------------------------------------

def runs(flags):
    """The index ranges [first, last] of consecutive true flags."""
    out = []
    for i, f in enumerate(flags):
        if f and (not out or out[-1][1] != i - 1):
            out.append([i, i])
        elif f:
            out[-1][1] = i
    return out


def fmt_spans(values, flags):
    spans = runs(flags)
    if not spans:
        return "none"
    return ", ".join(f"{values[a]:.2f}–{values[b]:.2f}" if a != b else f"{values[a]:.2f}"
                     for a, b in spans)


def best(sweep, key):
    i = max(range(len(sweep.grid)), key=lambda k: (key(sweep.grid[k]), -abs(sweep.ratios[k] - 1)))
    return sweep.ratios[i], sweep.grid[i]


def at_own(sweep):
    return sweep.grid[sweep.ratios.index(1.0)]


def swr(sweep, p):
    """The SWR on the 75 Ω cable through the sweep's feed, at a Point."""
    return sweep.judge([p]).swr


def summary_table(all_sweeps):
    """Per design and channel built for: the feed, the figures at f0, where it matches best, where
    its front-to-back ratio is highest, and where its main lobe points forward."""
    lines = ["| Built for | Design | Feed | SWR at f0 | Best match, f/f0 (SWR) | F/B at f0, dB | "
             "Highest F/B, f/f0 (dB) | Realized gain at f0, dBi | Main lobe forward, f/f0 |",
             "|---|---|---|---|---|---|---|---|---|"]
    for s in all_sweeps:
        if not s.grid:
            continue
        own = at_own(s)
        match_ratio, match = best(s, lambda p: -swr(s, p))
        if not descriptor.of(s.design).both_faces:
            fb_ratio, fb = best(s, lambda p: p.front_to_back)
            fb_cells = f"{own.front_to_back:.1f} | {fb_ratio:.2f} ({fb.front_to_back:.1f})"
        else:
            fb_cells = "— | —"
        forward = fmt_spans(s.ratios, [p.lobe == "forward" for p in s.grid])
        lines.append(f"| {s.built_for.name} | {s.caption} | {s.feed.name} | "
                     f"{figures.swr(swr(s, own))} | "
                     f"{match_ratio:.2f} ({figures.swr(swr(s, match))}) | {fb_cells} | "
                     f"{s.judge([own]).realized_gain:.1f} | {forward} |")
    return lines


def span_table(all_sweeps):
    """Per design and channel built for, on the 1 % grid: the f/f0 at which it serves, and at
    which its lobe and front-to-back ratio alone would."""
    lines = ["| Built for | Design | Feed | Serves at f0 | Serves, f/f0 | "
             "Lobe and F/B alone, f/f0 |", "|---|---|---|---|---|---|"]
    for s in all_sweeps:
        if not s.grid:
            continue
        own = s.serves([at_own(s)])
        full = fmt_spans(s.ratios, [s.serves([p]) for p in s.grid])
        alone = fmt_spans(s.ratios, [s.directs([p]) for p in s.grid])
        lines.append(f"| {s.built_for.name} | {s.caption} | {s.feed.name} | "
                     f"{'yes' if own else 'no'} | {full} | {alone} |")
    return lines


def channel_spans(sweep, test):
    """The channels of the band served, as text: ranges, and how far below or above the channel
    built for they reach."""
    names = list(sweep.at_channel)
    flags = [test(sweep.at_channel[n]) for n in names]
    spans = runs(flags)
    if not spans:
        return "none"
    number = {n: int(n.removeprefix(serving.TV_PREFIX)) for n in names}
    own = sweep.built_for.number
    out = []
    for a, b in spans:
        lo, hi = number[names[a]], number[names[b]]
        if lo <= own <= hi:
            where = f"{own - lo} below, {hi - own} above"
        else:
            near, far = sorted((abs(lo - own), abs(hi - own)))
            where = (f"{near}" if near == far else f"{near} to {far}") + \
                (" below" if hi < own else " above")
        out.append((f"{lo:02d}" if a == b else f"{lo:02d}–{hi:02d}") + f" ({where})")
    return ", ".join(out)


def channel_table(all_sweeps):
    """Per design, built for a channel of a television band and run across every channel of that
    band: the channels it serves, and those its lobe and front-to-back ratio alone would."""
    lines = ["| Built for | Design | Feed | Serves, channels | Lobe and F/B alone, channels |",
             "|---|---|---|---|---|"]
    designs = list(dict.fromkeys(s.design for s in all_sweeps))
    for s in sorted((s for s in all_sweeps if s.at_channel),
                    key=lambda s: (designs.index(s.design), s.built_for.mhz)):
        lines.append(f"| {s.built_for.name} | {s.caption} | {s.feed.name} | "
                     f"{channel_spans(s, s.serves)} | {channel_spans(s, s.directs)} |")
    return lines


def blocks(all_sweeps):
    return {"offchannel": summary_table(all_sweeps), "serving spans": span_table(all_sweeps),
            "serving channels": channel_table(all_sweeps)}
