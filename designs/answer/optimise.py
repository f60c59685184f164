"""plan --optimise: an antenna tuned for the site. Where no recorded variant serves a band's marked
channels with one antenna, or serves them only with a low realized gain, scipy's differential
evolution (with a fixed seed, SEED, that the plan prints) searches the letters of each design,
built for the channel amid the marked ones, for the factors that serve every marked channel of
the band, and then the most worst-case realized gain. Every point it tries is a nec2c run of that
antenna across every marked channel, through each feed.
"""

import time

from designs.model import feeds
from designs.model import serving
from designs.model import sweeps
from designs.model import tuned

SEED = 31
# Small on purpose: the plan must answer within two minutes on 15 cores.
POPULATION = 5
GENERATIONS = 10
# Below this worst realized gain, dBi, a one-antenna plan is worth tuning for the site: what the
# program's Волн. канал gives at its own channel.
LOW_GAIN = 6.0
# A channel not served counts as much as this many dB of gain, and its shortfall (serving.py's
# terms, SWR in tenths) as many dB more.
UNMET = 10.0


class SiteCost:
    """The cost of a point: picklable, so that the runs spread over processes."""

    def __init__(self, engine, design, built, marked):
        self.engine, self.design, self.built = engine, design, built
        self.marked = tuple(marked)
        self.letters = list(tuned.BOUNDS[design])

    def factors(self, x):
        return dict(zip(self.letters, (round(float(v), 4) for v in x)))

    def __call__(self, x):
        found = sweeps.run_channels(self.engine, self.design, self.built, self.marked,
                                    self.factors(x))
        best = float("inf")
        for feed in feeds.FEEDS:
            figures = [serving.judge(self.design, feed, self.built.mhz, found[c.name])
                       for c in self.marked]
            missed = [f for f in figures if not f.serves]
            cost = (UNMET * len(missed) + sum(serving.shortfall(f) for f in missed) if missed else
                    -min(f.realized_gain for f in figures))
            best = min(best, cost)
        return best


def optimise(engine, designs, built, marked, log):
    """{design: factors} that differential evolution finds for the marked Channels of one band,
    each design built for the Channel built."""
    from scipy.optimize import differential_evolution

    out = {}
    for design in designs:
        start = time.perf_counter()
        cost = SiteCost(engine, design, built, marked)
        found = differential_evolution(
            cost, [tuned.BOUNDS[design][x] for x in cost.letters], seed=SEED,
            popsize=POPULATION, maxiter=GENERATIONS, tol=0, polish=False,
            init="latinhypercube", updating="deferred", workers=engine.pool.map)
        out[design] = cost.factors(found.x)
        log(f"optimised {design} built for {built.name}: {found.nfev} runs, cost "
            f"{found.fun:.2f}, {time.perf_counter() - start:.0f} s")
    return out
