"""Tuned factors: an optimiser (scipy's differential evolution) over all the letters of a design at
once, for two targets at TV_CHANNEL, beside the program's own factors.

- "gain": the most forward gain (the least across the channel's 8 MHz) with a front-to-back
  ratio of at least FB_TARGET dB and an SWR against the design's line of at most SWR_TARGET
  across those 8 MHz; for the "Z-АНТЕНА", which receives from both faces, without the
  front-to-back term.
- "span": the widest span of f/f0 around the channel over which the antenna serves a channel, as
  serving.py defines it.

Every size goes through nec_decks (the program's rounding, the factors given as LETTER=FACTOR).
The optimiser is run by `designs.py --tune` (`./dev designs --tune`), which writes the table of
the factors it finds and prints them; tuned.TUNED keeps those found last, which every other run,
the test and the plan evaluate again.
"""

import dataclasses

from designs.model.descriptor import LETTERS
from designs.model import descriptor
from designs.studies import offchannel
from designs.model import serving
from designs.model import sweeps
from designs.model.tuned import BOUNDS, TARGETS, TUNED

TV_CHANNEL = "TV-ch 40"
FB_TARGET = 20.0
SWR_TARGET = 1.5

# f/f0 in 1 % steps, over which a span is read (the grid of the runs off the channel); the
# optimiser reads it in 2 % steps, and no further from the channel than a span of the program's
# designs or of the tuned ones reaches.
SPAN_RATIOS = offchannel.RATIOS
COARSE_RATIOS = [r for r in SPAN_RATIOS[::2] if 0.80 <= r <= 1.30]

DESIGNS = list(BOUNDS)


# A fixed seed and a fixed population: a second run finds the same factors.
SEED = 26
POPULATION = {"gain": 15, "span": 8}
GENERATIONS = {"gain": 40, "span": 20}

# An unmet target counts against a design as many dB of gain, or as much f/f0 of span, as this
# times how far it is missed (dB of front-to-back, SWR in tenths), and UNMET more: whatever meets
# the target counts as better than anything that does not.
PENALTY = 1.0
UNMET = 10.0


def has_back(design):
    return not descriptor.of(design).both_faces


# ---- evaluating a set of factors -----------------------------------------------------------

def channel_figures(engine, design, factors):
    """The design built for TV_CHANNEL with these factors, at the channel's frequency and across
    its 8 MHz: a nec.Result with its sweep."""
    return engine.result(engine.decks.deck(design, TV_CHANNEL, factors))


def gain_shortfall(design, r):
    """How far the result misses the gain target's conditions, 0 where it meets them."""
    short = max(0.0, r.worst_swr(descriptor.of(design).line) - SWR_TARGET) * 10
    if has_back(design):
        short += max(0.0, FB_TARGET - r.worst_front_to_back())
    if serving.lobe(r) != "forward":
        short += 10
    return short


def _margin(design, r):
    """How far inside the definition of serving a result is: positive where it serves."""
    margin = (serving.SWR_LIMIT - r.swr(descriptor.of(design).line)) * 10
    if has_back(design):
        margin = min(margin, r.front_to_back - serving.FB_LIMIT)
    return margin


def served_flags(design, results, feed=None):
    """Whether the design serves at each result (each one frequency, as f/f0), through the feed
    (by default the one that serves most of them) cut for f0 = 1: (flags, margins)."""
    groups = [[serving.point(r)] for r in results]
    feed = feed or serving.best_feed(design, 1.0, groups)
    verdicts = [serving.judge(design, feed, 1.0, g) for g in groups]
    margins = [(serving.SWR_LIMIT - v.swr) * 10 if v.front_to_back is None else
               min((serving.SWR_LIMIT - v.swr) * 10, v.front_to_back - serving.FB_LIMIT)
               for v in verdicts]
    return [v.serves for v in verdicts], margins


def span(design, ratios, results, feed=None):
    """The span of f/f0 around 1 over which the design serves: (low, high), its edges found
    between the grid's steps where the margin crosses zero; None where it does not serve at 1."""
    # The ratios as frequencies of a channel at 1 MHz, which is what the feed's cut compares.
    results = [dataclasses.replace(r, frequency=q) for r, q in zip(results, ratios)]
    flags, margins = served_flags(design, results, feed)
    i = ratios.index(1.0)
    if not flags[i]:
        return None
    lo = hi = i
    while lo > 0 and flags[lo - 1]:
        lo -= 1
    while hi < len(ratios) - 1 and flags[hi + 1]:
        hi += 1

    def edge(inside, outside):
        a, b = margins[inside], margins[outside]
        # A lobe turned away, where the margin says nothing: halfway.
        t = 0.5 if serving.lobe(results[outside]) != "forward" or a <= b else a / (a - b)
        return ratios[inside] + t * (ratios[outside] - ratios[inside])
    low = edge(lo, lo - 1) if lo > 0 else ratios[0]
    high = edge(hi, hi + 1) if hi < len(ratios) - 1 else ratios[-1]
    return low, high


def span_cost(engine, design, factors):
    """Less the wider the span; where it does not serve at its own channel, more the further
    it is from doing so."""
    results = sweeps.run_at(engine, design, TV_CHANNEL, COARSE_RATIOS, factors)
    found = span(design, COARSE_RATIOS, results)
    if found is None:
        at_own = results[COARSE_RATIOS.index(1.0)]
        return UNMET + PENALTY * (max(0.0, -_margin(design, at_own)) +
                                  (serving.lobe(at_own) != "forward"))
    return -(found[1] - found[0])


def gain_cost(engine, design, factors):
    r = channel_figures(engine, design, factors)
    short = gain_shortfall(design, r)
    return -r.forward_range()[0] + (PENALTY * short + UNMET if short > 0 else 0)


# ---- the optimiser -------------------------------------------------------------------------

class Cost:
    """The optimiser's cost of a point, as a picklable callable: the runs are spread over
    processes, since reading nec2c's patterns takes as long as running it."""

    def __init__(self, engine, design, target):
        self.engine, self.design, self.target = engine, design, target
        self.letters = list(BOUNDS[design])

    def factors(self, x):
        return dict(zip(self.letters, (round(v, 4) for v in x)))

    def __call__(self, x):
        cost = gain_cost if self.target == "gain" else span_cost
        return cost(self.engine, self.design, self.factors(x))


def optimise(engine, design, target, log=None):
    """The factors differential evolution finds for the design and target: {letter: factor},
    to four decimals, as tuned.TUNED keeps them."""
    from scipy.optimize import differential_evolution

    cost = Cost(engine, design, target)
    found = differential_evolution(
        cost, [BOUNDS[design][x] for x in cost.letters], seed=SEED,
        popsize=POPULATION[target], maxiter=GENERATIONS[target], tol=0, polish=False,
        init="latinhypercube", updating="deferred", workers=engine.pool.map)
    if log:
        log(f"{design}, {target}: {found.nfev} runs, cost {found.fun:.3f}")
    return cost.factors(found.x)


def optimise_all(engine, log=None):
    return {(d, t): optimise(engine, d, t, log) for d in DESIGNS for t in TARGETS}


# ---- the document's table ------------------------------------------------------------------

def fmt_factors(factors):
    return ", ".join(f"{letter} {factor:.4g}" for letter, factor in factors.items())


# Frequencies per nec2c run of a span: few enough that the runs of a table spread over every core.
CHUNK = 12


def _run(job):
    engine, design, factors, ratios = job
    if ratios is None:
        return (engine.decks.sizes(design, TV_CHANNEL, factors),
                channel_figures(engine, design, factors))
    return sweeps.run_at(engine, design, TV_CHANNEL, ratios, factors)


def evaluate(engine, tuned):
    """Each design with the program's factors and with each of the tuned ones: (design, target
    or "program's", factors, sizes, channel result, span)."""
    rows = []
    for design in DESIGNS:
        program = dict(zip(LETTERS, engine.decks.factors(design)))
        rows.append((design, "program's", {x: program[x] for x in BOUNDS[design]}))
        rows += [(design, t, tuned[(design, t)]) for t in TARGETS if (design, t) in tuned]
    chunks = [SPAN_RATIOS[i:i + CHUNK] for i in range(0, len(SPAN_RATIOS), CHUNK)]
    work = [(engine, design, factors, ratios) for design, _, factors in rows
            for ratios in [None] + chunks]
    # In the pool's processes, whole: reading nec2c's patterns takes as long as running it.
    done = iter(engine.pool.map(_run, work))
    out = []
    for row in rows:
        sizes, r = next(done)
        results = [x for _ in chunks for x in next(done)]
        out.append(row + (sizes, r, span(row[0], SPAN_RATIOS, results)))
    return out


def _met(design, target, r, found):
    if target == "span":
        return "serves" if found else "does not serve at its channel"
    misses = []
    if r.worst_swr(descriptor.of(design).line) > SWR_TARGET:
        misses.append(f"SWR over {SWR_TARGET:g}")
    if has_back(design) and r.worst_front_to_back() < FB_TARGET:
        misses.append(f"F/B under {FB_TARGET:g} dB")
    if serving.lobe(r) != "forward":
        misses.append("lobe not forward")
    return "met" if not misses else "not met: " + ", ".join(misses)


def tuned_table(rows, captions):
    head = ["Design", "Factors", "In wavelengths", f"Sizes at {TV_CHANNEL}, mm",
            "SWR, worst across 8 MHz", "Gain, dBi, least to largest", "F/B, dB, worst",
            "Gain target", "Serves, f/f0"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for design, target, factors, sizes, r, found in rows:
        low, high = r.forward_range()
        used = ", ".join(str(s) for s in sizes if s)
        fb = f"{r.worst_front_to_back():.1f}" if has_back(design) else "—"
        served = "—" if found is None else (
            f"{found[0]:.3f}–{found[1]:.3f} ({100 * (found[1] - found[0]):.1f} %)")
        lines.append(f"| {captions[design]} | {target} | {fmt_factors(factors)} | {used} | "
                     f"{r.worst_swr(descriptor.of(design).line):.2f} | {low:.2f} to {high:.2f} | "
                     f"{fb} | {_met(design, 'gain', r, found)} | {served} |")
    return lines


def blocks(engine, tune=False, log=None):
    """The table of tuned factors: those the optimiser finds with tune (logged, to be recorded in
    tuned.TUNED), else those recorded there."""
    captions = dict(descriptor.pages())
    found = optimise_all(engine, log) if tune else TUNED
    if tune and log:
        log("TUNED = " + repr(found))
    return {"tuned": tuned_table(evaluate(engine, found), captions)}
