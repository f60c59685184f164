"""The search of the builder's plan (plan.py): the antennas it may build, the predictions it draws
them up from, the runs that bear them out, and the plans of the fewest antennas, best first.

The search first predicts: each design and variant is run once, built for a channel in the midst
of the marked ones, at f/f0 in 2 % steps (GRID), and an antenna built for another channel of the
same band is taken to do at f/f0 what that one does, since the program sizes every channel's
antenna in proportion to its wavelength. From the predictions it draws up the plans with the
fewest antennas, best first; then it runs every antenna of the leading plans, built for its own
channel, at every point of every channel it is to serve, and keeps the best plan that those runs
bear out. No figure that the plan prints is a prediction.
"""

import math
from dataclasses import dataclass, field, replace

from designs.model import feeds
from designs.engine import nec
from designs.model import serving
from designs.model import sweeps
from designs.model import tuned

PROGRAM = "program"
# f/f0 of the predicting runs, in 2 % steps: wider than any design or variant serves around its
# channel (see docs/designs.md, "Serving a channel" and "Tuned factors").
GRID = [round(0.88 + 0.02 * i, 2) for i in range(21)]
# Predictions that lie this close to a limit count as serving, so that the runs, not the
# prediction, decide them.
SLACK = {"swr": 0.15, "fb": 1.0, "gain": 0.5}
# How many of the best predicted plans are run before the search draws up the next ones.
LEADING = 12
# Frequencies per nec2c run of the predicting grid: few enough to spread over the cores.
CHUNK = 8


@dataclass(frozen=True)
class Variant:
    name: str               # PROGRAM, or the tuned target's name
    factors: tuple = ()     # ((letter, wavelengths), ...), replacing the program's

    def as_dict(self):
        return dict(self.factors)


def variants(design, correction=None):
    """The program's factors and the tuned ones; with correction ({letter: (program factor,
    corrected factor)}, for the builder's conductor), each of them corrected: a letter's
    factor scaled as the correction scales the program's."""
    found = [(PROGRAM, {})] + [(t, tuned.TUNED[(design, t)]) for t in tuned.TARGETS
                               if tuned.TUNED.get((design, t))]
    out = []
    for name, factors in found:
        if correction:
            factors = {**{k: c for k, (_, c) in correction.items()},
                       **{k: v * correction[k][1] / correction[k][0] if k in correction else v
                          for k, v in factors.items()}}
        out.append(Variant(name, tuple(sorted(factors.items()))))
    return out


@dataclass(frozen=True)
class Candidate:
    design: str
    variant: Variant
    built: object           # channels.Channel


@dataclass
class Option:
    """A candidate through one feed: the channels it serves and its figures at each."""
    candidate: Candidate
    feed: feeds.Feed
    figures: dict           # channel name -> ChannelFigures
    real: bool

    def served(self):
        return frozenset(n for n, f in self.figures.items() if f.serves)

    def identity(self):
        c = self.candidate
        return (c.design, c.variant.name, c.built.mhz, feeds.FEEDS.index(self.feed))


@dataclass
class Plan:
    options: list
    assigned: dict = field(default_factory=dict)     # channel name -> Option
    # The plan of fewer antennas that would do were the verdicts that fail marginally taken as
    # serving (fewer_if_marginal), or None
    fewer: object = None

    def worst_gain(self):
        return min(self.assigned[n].figures[n].realized_gain for n in self.assigned)

    def program_count(self):
        return sum(o.candidate.variant.name == PROGRAM for o in self.options)

    def key(self):
        # Fewer antennas, then the higher worst realized gain (to the tenth of a dB the plan
        # prints), then more of the program's own factors; of plans equal in those, the higher
        # gains channel by channel from the worst up, then the antennas' own order, so that
        # every run makes the same plan whatever order the search met them in.
        gains = sorted(self.assigned[n].figures[n].realized_gain for n in self.assigned)
        return (len(self.options), -round(self.worst_gain(), 1), -self.program_count(),
                [-g for g in gains], sorted(o.identity() for o in self.options))


# ---- runs ----------------------------------------------------------------------------------

# An antenna that nec_decks cannot build as mounted (it would reach the ground, or its wire is
# too thick for it) has no runs: None in place of its points.

def _grid_job(job):
    engine, design, variant, built_name, ratios, mounting = job
    try:
        return sweeps.run_points(engine, design, built_name, ratios, variant.as_dict(),
                                 mounting=mounting)
    except nec.DecksError:
        return None


def _real_job(job):
    engine, candidate, marked, mounting = job
    try:
        return sweeps.run_channels(engine, candidate.design, candidate.built, marked,
                                   candidate.variant.as_dict(), mounting=mounting)
    except nec.DecksError:
        return None


class Runner:
    """Runs nec2c in the engine's pool, and keeps every real run; every antenna built and mounted
    as mounting(design, channel name) says (nec.Decks.deck's mounting), or in free space in the
    model's wire where it is None."""

    def __init__(self, engine, mounting=None):
        self.engine = engine
        self.mounting = mounting or (lambda design, channel: None)
        self.pool = engine.pool
        self.real = {}      # Candidate -> {channel name: [Point]}, None where it cannot be built
        self.started = {}   # Candidate -> its Future
        # Every nec2c run, as (design, channel built for, factors, ratios): what a bench runs
        # again alone.
        self.runs = []

    def grids(self, requests):
        """Each (design, variant, Channel) run over GRID: {request: [Point per ratio]}, or None
        where it cannot be built."""
        jobs, owners = [], []
        for request in requests:
            design, variant, ref = request
            for i in range(0, len(GRID), CHUNK):
                jobs.append((self.engine, design, variant, ref.name, GRID[i:i + CHUNK],
                             self.mounting(design, ref.name)))
                owners.append(request)
                self.runs.append((design, ref.name, variant.as_dict(), GRID[i:i + CHUNK]))
        out = {r: [] for r in requests}
        for owner, points in zip(owners, self.pool.map(_grid_job, jobs)):
            if points is None or out[owner] is None:
                out[owner] = None
            else:
                out[owner].extend(points)
        return out

    def start(self, requests):
        """Starts each (Candidate, [Channel]) not run or started yet, to run at every point of
        those channels."""
        for c, m in requests:
            if c not in self.real and c not in self.started:
                self.started[c] = self.pool.submit(_real_job, (
                    self.engine, c, m, self.mounting(c.design, c.built.name)))
                self.runs.append((c.design, c.built.name, c.variant.as_dict(),
                                  [mhz / c.built.mhz for x in m for mhz in x.points()]))

    def run(self, requests):
        """The same, and waits for every run started."""
        self.start(requests)
        for c, future in self.started.items():
            self.real[c] = future.result()
        self.started = {}


# ---- predictions ---------------------------------------------------------------------------

def interpolate(grid_points, ratio, mhz):
    """The Point a run over GRID predicts at f/f0 = ratio; None outside the grid."""
    step = GRID[1] - GRID[0]
    i = math.floor((ratio - GRID[0]) / step + 1e-9)
    if i < 0 or i >= len(GRID) - 1:
        return None
    t = (ratio - GRID[i]) / step
    a, b = grid_points[i], grid_points[i + 1]
    lobe = a.lobe if a.lobe == b.lobe else "forward" if "forward" in (a.lobe, b.lobe) else a.lobe
    return serving.Point(mhz, a.impedance + t * (b.impedance - a.impedance),
                         a.forward + t * (b.forward - a.forward),
                         a.back + t * (b.back - a.back), lobe)


def references(marked, band_channels):
    """The channels the predicting runs are built for: one in the midst of each group of marked
    channels no more than 25 % apart."""
    groups = []
    for c in sorted(marked, key=lambda c: c.mhz):
        if groups and c.mhz / groups[-1][0].mhz <= 1.25:
            groups[-1].append(c)
        else:
            groups.append([c])
    out = []
    for g in groups:
        middle = math.sqrt(g[0].mhz * g[-1].mhz)
        out.append(min(band_channels, key=lambda c: abs(math.log(c.mhz / middle))))
    return list(dict.fromkeys(out))


def buildable(marked, band_channels):
    """The channels of the band an antenna may be built for: those whose predicting grid reaches
    a marked channel, below it as well as above."""
    return [b for b in band_channels
            if any(GRID[0] <= c.mhz / b.mhz <= GRID[-1] for c in marked)]


def hopeful(design, feed, built_mhz, points):
    """A predicted ChannelFigures whose verdict allows SLACK beyond the limits."""
    f = serving.judge(design, feed, built_mhz, points)
    f.serves = serving.serves_figures(f.lobe, f.front_to_back, f.swr, f.realized_gain,
                                      serving.SWR_LIMIT + SLACK["swr"],
                                      serving.FB_LIMIT - SLACK["fb"],
                                      serving.GAIN_FLOOR - SLACK["gain"])
    return f


def options_of(candidate, marked, points_of, real):
    """The Options of a candidate, one per feed, from its points at each marked channel (real
    runs, or predictions: points_of(channel) -> [Point] or None)."""
    out = []
    for feed in feeds.FEEDS:
        figures = {}
        for c in marked:
            points = points_of(c)
            if points is None:
                continue
            judge = serving.judge if real else hopeful
            figures[c.name] = judge(candidate.design, feed, candidate.built.mhz, points)
            figures[c.name].channel = c.name
        out.append(Option(candidate, feed, figures, real))
    return [o for o in out if o.served()]


# ---- the search ----------------------------------------------------------------------------

def prune(options):
    """The options that no other option beats at every channel it serves."""
    def first(o):
        # An option's betters come before it, whatever order the search met them in: those
        # that serve more, then of the same channels the program's factors, then the higher
        # gains.
        s = o.served()
        return (-len(s), o.candidate.variant.name != PROGRAM,
                -sum(o.figures[n].realized_gain for n in s), o.identity())
    kept = []
    for o in sorted(options, key=first):
        s = o.served()
        beaten = any(s <= k.served() and
                     all(k.figures[n].realized_gain >= o.figures[n].realized_gain for n in s) and
                     (k.candidate.variant.name == PROGRAM or
                      o.candidate.variant.name != PROGRAM)
                     for k in kept)
        if not beaten:
            kept.append(o)
    return kept


def assign(options, wanted):
    plan = Plan(list(options))
    for n in wanted:
        serving_it = [o for o in options if n in o.served()]
        plan.assigned[n] = max(serving_it, key=lambda o: o.figures[n].realized_gain)
    return plan


def plans(options, wanted, size, limit):
    """The best `limit` plans of `size` options that serve every channel of wanted."""
    found = []
    by_channel = {n: sorted((o for o in options if n in o.served()),
                            key=lambda o: -o.figures[n].realized_gain) for n in wanted}

    def grow(chosen, left):
        if not left:
            found.append(assign(chosen, wanted))
            return
        if len(chosen) == size:
            return
        first = min(sorted(left, key=wanted.index), key=lambda n: len(by_channel[n]))
        for o in by_channel[first]:
            if o not in chosen:
                grow(chosen + [o], left - o.served())
    grow([], frozenset(wanted))
    unique = {}
    for p in found:
        unique.setdefault(frozenset(id(o) for o in p.options), p)
    return sorted(unique.values(), key=Plan.key)[:limit]


def with_marginal(options):
    """Copies of options in which each verdict that fails marginally (serving.marginal) serves."""
    return [Option(o.candidate, o.feed,
                   {n: replace(f, serves=True) if not f.serves and serving.marginal(f)
                    else f for n, f in o.figures.items()}, o.real) for o in options]


def fewer_if_marginal(options, wanted, size):
    """The best plan of fewer than size of the real options that serves wanted where the
    verdicts that fail within the model's uncertainty are taken as serving, or None: a plan
    whose last antenna only turns a marginal verdict into a clear one."""
    found = plans(prune(with_marginal([o for o in options if o.real])), wanted, size - 1, 1)
    return found[0] if size > 1 and found else None


def bands_of(marked):
    out = {}
    for c in marked:
        out.setdefault(c.band, []).append(c)
    return out
