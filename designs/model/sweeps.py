"""The simulations: every design at every channel as nec_decks builds it, the variants of one
factor, and one design built for one channel run at other frequencies."""

import csv
import tempfile
from dataclasses import dataclass
from pathlib import Path

from designs.model.descriptor import LETTERS
from designs.engine import nec
from designs.model import ground
from designs.model import serving

# The UHF channel whose azimuth patterns are drawn, and at which the variants below are run.
PATTERN_CHANNEL = "TV-ch 40"

# What one other factor would do, in the same model: (design, letter, factor in wavelengths).
# Not the program's factors; they show how far these are from what the model finds best.
VARIANTS = [("quad3", "C", 0.29), ("quad3", "C", 0.28), ("quad3", "B", 0.27), ("quad3", "A", 0.24),
            ("quad2", "C", 0.29), ("quad2", "C", 0.28), ("quad2", "B", 0.27),
            ("yagi", "A", 0.44), ("yagi", "A", 0.45),
            ("z-antenna", "A", 0.27), ("z-antenna", "A", 0.28)]


@dataclass
class Case:
    deck: str
    design: str
    caption: str
    position: int
    channel: str
    frequency: float
    sizes: list
    diameter: float
    segments: int
    segments_per_wave: float
    result: nec.Result = None


def is_tv(case):
    return case.channel.startswith("TV-ch ")


def simulate(engine, factor=1):
    """Every design at every channel, as nec_decks builds them, with its segments times factor:
    [Case]."""
    with tempfile.TemporaryDirectory() as tmp:
        engine.decks.designs(tmp, factor)
        with open(Path(tmp) / "index.tsv", newline="") as f:
            rows = list(csv.DictReader(f, delimiter="\t"))
        cases = [Case(r["deck"], r["design"], r["caption"], int(r["position"]), r["channel"],
                      float(r["frequency"]), [int(r[x]) for x in LETTERS],
                      float(r["diameter"]), int(r["segments"]), float(r["segments_per_wave"]))
                 for r in rows]
        for case, result in zip(cases, engine.each(
                lambda c: engine.result((Path(tmp) / c.deck).read_text()), cases)):
            case.result = result
    return cases


def by_design(cases):
    designs = {}
    for c in cases:
        designs.setdefault(c.design, []).append(c)
    return designs


def run_at(engine, design, channel, ratios, factors=None, lean=False, keep=None):
    """The design built for channel (with factors replacing the program's, if given), run at each
    of ratios times the channel's frequency in one nec2c run: one result per ratio. With lean,
    the half sphere on one side of the boom alone (enough for every figure but the horizontal
    pattern); keep: a file the deck is also written to."""
    deck = engine.decks.deck(design, channel, factors, ratios, lean)
    if keep:
        Path(keep).write_text(deck)
    return nec.results_at(engine.solve(deck), len(ratios))


def run_points(engine, design, channel, ratios, factors=None, lean=True, keep=None,
               mounting=None):
    """The design built for channel, run at each of ratios times its frequency in one nec2c run,
    built and mounted as mounting says (nec.Decks.deck): one serving.Point per ratio, read from
    the horizontal plane in free space or, with a height, from the elevation cuts over the
    ground."""
    deck = engine.decks.deck(design, channel, factors, ratios, lean, mounting)
    if keep:
        Path(keep).write_text(deck)
    solutions = engine.solve(deck)
    if (mounting or {}).get("height"):
        middle = ground.centre(deck)
        return [serving.ground_point(design, s.frequency, ground.elevation(s, middle))
                for s in solutions[:len(ratios)]]
    return [serving.point(r) for r in nec.results_at(solutions, len(ratios))]


def _cut(deck):
    """A deck's wires, source and conductor: its cards before the first frequency, without the
    comments."""
    cards = deck.splitlines()
    first = next(i for i, card in enumerate(cards) if card.startswith("FR "))
    return [card for card in cards[:first] if not card.startswith("CM ")]


def run_channels(engine, design, built, marked, factors=None, lean=True, keep=None,
                 mounting=None):
    """The design built for the Channel built, run at every point of each of the Channels
    marked: {channel name: [serving.Point]}. nec_decks cuts a deck finer for a frequency far
    above the one it is built for; each channel is run in a deck cut as a deck of its points
    alone is, so that its figures are the same whatever else is marked. Channels whose decks
    are cut alike share one nec2c run."""
    def ratios(chans):
        return [mhz / built.mhz for c in chans for mhz in c.points()]

    def cut(chans):
        return _cut(engine.decks.deck(design, built.name, factors, ratios(chans), lean, mounting))
    alike = {}
    for c in marked:
        alike.setdefault(tuple(cut([c])), []).append(c)
    runs = []
    for own, chans in alike.items():
        # Alike alone, they may still be cut otherwise together, for the highest of them.
        together = len(chans) == 1 or tuple(cut(chans)) == own
        runs += [chans] if together else [[c] for c in chans]
    found = {}
    for chans in runs:
        points = iter(run_points(engine, design, built.name, ratios(chans), factors, lean, keep,
                                 mounting))
        found.update({c.name: [next(points) for _ in c.points()] for c in chans})
    return {c.name: found[c.name] for c in marked}


def source_halved(engine, channel=PATTERN_CHANNEL):
    """{design: how far the feed impedance at channel moves, a fraction of it, when every segment
    is cut in two, the source's and the pieces beside it too}: what the check of convergence
    leaves out, which keeps the source's length, the gap where the cable is connected."""
    def change(key):
        deck = engine.decks.deck(key, channel, lean=True)
        gap_mm = nec.deck_facts(deck)["source"] * 1000
        finer = engine.decks.run("deck", key, channel, "--lean", "--segments", 2, "--gap",
                                 repr(gap_mm / 2))
        z1, z2 = (engine.solve(d)[0].impedance for d in (deck, finer))
        return abs(z2 - z1) / abs(z1)
    keys = [key for key, _ in engine.decks.pages()]
    return dict(zip(keys, engine.each(change, keys)))


@dataclass
class Variant:
    base: Case          # the design at PATTERN_CHANNEL with the program's sizes
    letter: str
    factor: float
    sizes: list         # mm, as nec_decks sizes them with the factor
    result: nec.Result


def variants(cases, engine):
    """Each of VARIANTS at PATTERN_CHANNEL, sized and built by nec_decks."""
    designs = by_design(cases)

    def run(item):
        key, letter, factor = item
        base = next(c for c in designs[key] if c.channel == PATTERN_CHANNEL)
        override = {letter: factor}
        deck = engine.decks.deck(key, base.channel, override)
        return Variant(base, letter, factor, engine.decks.sizes(key, base.channel, override),
                       engine.result(deck))
    return engine.each(run, VARIANTS)
