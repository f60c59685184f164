"""The builder's plan: the fewest antennas that serve every channel marked, each one of the
designs with the program's factors or tuned ones, built for any of the program's channels and fed
through any of the feeds. plan_search.py finds it; every figure it prints is a nec2c run of the
antenna at the channel.
"""

import math
from dataclasses import dataclass, field

from designs.model import descriptor
from designs.model.descriptor import LETTERS
from designs.model import built
from designs.model import cables
from designs.model import channels
from designs.model import conductor
from designs.model import feeds
from designs.engine import nec
from designs.model import serving
from designs.model import sweeps
from designs.answer import optimise
from designs.answer.plan_search import (LEADING, PROGRAM, Candidate, Option, Plan, Runner, Variant,
                                        assign, bands_of, buildable, fewer_if_marginal, interpolate,
                                        options_of, plans, prune, references, variants)


# ---- the plan ------------------------------------------------------------------------------

@dataclass(frozen=True)
class Mounting:
    """The antennas as the builder mounts and builds them: height m over average ground (None:
    free space) and the conductor's diameter wire mm (None: the model's own wire)."""
    height: float = None
    wire: float = None

    def of(self, engine, design, channel):
        """nec.Decks.deck's mounting for the design built for the channel (a name)."""
        out = {} if self.wire is None else conductor.built_in(engine, design, channel, self.wire)
        if self.height is not None:
            out["height"] = self.height
        return out or None

    def corrections(self, engine, designs, channel, model_wire):
        """With a wire, each design's correction for it, found at channel (a name) by
        conductor.corrected_factors: {design: {letter: (program factor, corrected factor)}},
        a letter it cannot correct (None) left out; {} without one, and where the wire is the
        model's own there, model_wire mm (the program's sizes are what it is corrected back
        to)."""
        if self.wire is None or self.wire == model_wire:
            return {}

        def find(design):
            program = engine.decks.factors(design)
            found = conductor.corrected_factors(engine, design, channel, self.wire)
            return {k: (program[LETTERS.index(k)], v) for k, v in found.items()}
        return dict(zip(designs, engine.each(find, designs)))


def usable(correction):
    """A correction's letters that were found, as variants() takes them."""
    return {k: pv for k, pv in (correction or {}).items() if pv[1] is not None}


@dataclass
class Answer:
    marked: list                    # Channels, in table order
    window: dict                    # band -> (mean Channel, [Option or None per design])
    plan: Plan                      # over every channel some antenna serves
    unservable: dict                # channel name -> the reason, in words
    tried: int = 0                  # candidates run at their channels
    runs: list = field(default_factory=list)    # Runner.runs
    optimised: dict = field(default_factory=dict)   # band -> (Channel built for, {design: factors})
    mounting: Mounting = Mounting()
    # band -> (Channel the correction was found at, {design: conductor correction}), with a wire
    # other than the model's own there
    corrections: dict = field(default_factory=dict)
    model_wires: dict = field(default_factory=dict)     # band -> the model's own wire, mm
    # band -> (Channel, {design: why}): the designs that cannot be built for the band's mean
    # channel as mounted, which the plan leaves out
    excluded: dict = field(default_factory=dict)
    # band -> the Plan of fewer antennas were its verdicts that fail marginally taken as serving
    fewer: dict = field(default_factory=dict)


def reason(design_captions, options, name):
    """Why the nearest of the real runs does not serve the channel."""
    if not options:
        return "no design can be built for it as mounted here"
    near = min(options, key=lambda o: (serving.shortfall(o.figures[name]),
                                       -o.figures[name].realized_gain))
    f = near.figures[name]
    misses = []
    if f.lobe != "forward":
        misses.append(f"its lobe points {f.lobe}")
    if f.front_to_back is not None and f.front_to_back < serving.FB_LIMIT:
        misses.append(f"F/B {f.front_to_back:.1f} dB, under {serving.FB_LIMIT:g}")
    if f.swr > serving.SWR_LIMIT:
        misses.append(f"SWR {f.swr:.2f}, over {serving.SWR_LIMIT:g}")
    if f.realized_gain < serving.GAIN_FLOOR:
        misses.append(f"realized gain {f.realized_gain:.1f} dBi, under {serving.GAIN_FLOOR:g}")
    c = near.candidate
    return (f"no design, variant, feed or channel built for serves it; the nearest, "
            f"{design_captions[c.design]} ({c.variant.name}) built for {c.built.name} through "
            f"the {near.feed.name}: " + ", ".join(misses))


def real_options(runner, candidate, marked):
    found = runner.real[candidate]
    if found is None:
        return []
    return options_of(candidate, marked, lambda c: found.get(c.name), True)


def all_feeds(runner, candidate, marked):
    """Every feed's Option of a run candidate, served or not: for the reasons and the window."""
    found = runner.real[candidate]
    out = []
    for feed in feeds.FEEDS if found is not None else []:
        figures = {c.name: serving.judge(candidate.design, feed, candidate.built.mhz,
                                         found[c.name], c.name) for c in marked}
        out.append(Option(candidate, feed, figures, True))
    return out


def band_plan(runner, designs, marked, band_all, captions, corrections=None):
    """The plan for the marked channels of one band, each design's variants corrected as
    corrections says ({design: conductor correction}): (Plan or None, {name: reason})."""
    corrections = corrections or {}

    def variants_of(d):
        return variants(d, usable(corrections.get(d)))
    near = buildable(marked, band_all)
    refs = references(marked, band_all)
    grids = runner.grids([(d, v, r) for d in designs for v in variants_of(d) for r in refs])
    options = []
    for d in designs:
        for v in variants_of(d):
            for b in near:
                ref = min(refs, key=lambda r: abs(math.log(r.mhz / b.mhz)))
                grid = grids[(d, v, ref)]
                if grid is None:
                    continue

                def points_of(c, grid=grid, b=b):
                    pts = [interpolate(grid, mhz / b.mhz, mhz) for mhz in c.points()]
                    return None if None in pts else pts
                options += options_of(Candidate(d, v, b), marked, points_of, False)
    wanted = [c.name for c in marked]
    unservable = {}

    def settle(pool):
        """The options of pool, every one met so far, pruned, with every channel that none of
        them serves run for real with every design and variant built for it and the two channels
        either side (added to pool), before the plan calls it unservable (and drops it from
        wanted)."""
        servable = {n for o in pool for n in o.served()}
        doubtful = [c for c in marked if c.name in wanted and c.name not in servable]
        if doubtful:
            around = [b for c in doubtful for b in band_all
                      if abs(band_all.index(b) - band_all.index(c)) <= 2]
            tried = [Candidate(d, v, b) for d in designs for v in variants_of(d)
                     for b in dict.fromkeys(around)]
            runner.run([(c, tuple(marked)) for c in tried])
            for c in tried:
                pool += real_options(runner, c, marked)
        options = prune(pool)
        servable = {n for o in options for n in o.served()}
        for c in doubtful:
            if c.name not in servable:
                runs = [o for k in runner.real if k.built.band == c.band
                        for o in all_feeds(runner, k, marked)]
                unservable[c.name] = reason(captions, runs, c.name)
                wanted.remove(c.name)
        return options

    # Pruned afresh each time from every option met: a prediction that the runs do not bear out
    # must not take with it the options it beat.
    pool = options
    options = settle(pool)
    size = 1
    while wanted:
        found = plans(options, wanted, size, LEADING)
        if not found:
            size += 1
            continue
        if all(o.real for o in found[0].options):
            runs = [o for k in runner.real if k.built.band == marked[0].band
                    for o in all_feeds(runner, k, marked)]
            found[0].fewer = fewer_if_marginal(runs, wanted, len(found[0].options))
            return found[0], unservable
        # In the order of the plans, so that a second run goes the same way.
        todo = list(dict.fromkeys(o.candidate for p in found for o in p.options if not o.real))
        runner.run([(c, tuple(marked)) for c in todo])
        pool = [o for o in pool if o.candidate not in todo]
        for c in todo:
            pool += real_options(runner, c, marked)
        options = settle(pool)
    return None, unservable


def tuned_for_site(runner, engine, designs, chans, band_all, found, log):
    """With --optimise: where the band's plan takes more than one antenna or gives less than
    optimise.LOW_GAIN, each design tuned for the site; a plan of one of them where it serves every
    channel and beats found. (the Plan, the Channel built for, {design: factors}) or None."""
    if found and len(found.options) == 1 and found.worst_gain() >= optimise.LOW_GAIN:
        return None
    middle = math.sqrt(chans[0].mhz * chans[-1].mhz)
    b = min(band_all, key=lambda c: abs(math.log(c.mhz / middle)))
    factors = optimise.optimise(engine, designs, b, chans, log)
    tried = [Candidate(d, Variant("optimised", tuple(sorted(f.items()))), b)
             for d, f in factors.items()]
    runner.run([(c, tuple(chans)) for c in tried])
    wanted = [c.name for c in chans]
    best = found
    for c in tried:
        for o in real_options(runner, c, chans):
            if len(o.served()) == len(wanted):
                p = assign([o], wanted)
                if best is None or p.key() < best.key():
                    best = p
    return best, b, factors


def unbuildable(engine, designs, channel, mounting):
    """{design: why, in nec_decks' words} of the designs that cannot be built for the Channel as
    mounting says: one that would reach the ground from the mast, or whose wire is too thick for
    it."""
    out = {}
    for d in designs:
        try:
            engine.decks.deck(d, channel.name, lean=True,
                              mounting=mounting.of(engine, d, channel.name))
        except nec.DecksError as e:
            out[d] = str(e).removeprefix("nec_decks: ")
    return out


def band_correction(engine, mounting, designs, mean):
    """The model's own wire on the band of mean (a channel's name, the band's mean channel), mm,
    and each design's correction for mounting's wire found there, as Mounting.corrections gives
    it: what the plan builds its antennas of and what the sheet of one of them draws."""
    # The model's wire is the band's, whichever design is built there.
    model_wire = conductor.model_wire(engine, next(iter(dict(descriptor.pages()))), mean)
    return model_wire, mounting.corrections(engine, designs, mean, model_wire)


def make(engine, marked, all_channels, optimise_log=None, mounting=Mounting()):
    """The Answer for the marked Channels, every antenna mounted and built as mounting says (its
    wire's correction found at the band's mean channel); with optimise_log (a function that takes
    a line of progress), also the antennas tuned for the site. A design that cannot be built for
    a band's mean channel so is left out of that band's plan (Answer.excluded)."""
    captions = dict(descriptor.pages())
    means = engine.decks.mean([c.name for c in marked])
    names = {c.name: c for c in all_channels}
    by_band = bands_of(marked)
    excluded = {band: (names[means[band]],
                       unbuildable(engine, list(captions), names[means[band]], mounting))
                for band in by_band}
    usable_designs = {band: [d for d in captions if d not in excluded[band][1]]
                      for band in by_band}
    runner = Runner(engine, lambda d, c: mounting.of(engine, d, c))
    corrections, model_wires = {}, {}
    for band in by_band:
        model_wires[band], found = band_correction(engine, mounting, usable_designs[band],
                                                   means[band])
        if found:
            corrections[band] = (names[means[band]], found)
    window_runs = [(Candidate(d, Variant(PROGRAM), names[means[band]]), tuple(by_band[band]))
                   for band in by_band for d in usable_designs[band]]
    runner.start(window_runs)
    chosen, unservable, optimised, fewer = [], {}, {}, {}
    for band, chans in by_band.items():
        band_all = [c for c in all_channels if c.band == band]
        designs = usable_designs[band]
        p, why = band_plan(runner, designs, chans, band_all, captions,
                           corrections.get(band, (None, {}))[1])
        if optimise_log and designs and any(c.name not in why for c in chans):
            tuned = tuned_for_site(runner, engine, designs,
                                   [c for c in chans if c.name not in why], band_all, p,
                                   optimise_log)
            if tuned:
                p, b, factors = tuned
                optimised[band] = (b, factors)
        unservable.update(why)
        if p:
            chosen.append(p)
            if p.fewer:
                fewer[band] = p.fewer
    runner.run(window_runs)
    window = {}
    for band, chans in by_band.items():
        mean = names[means[band]]
        best = []
        for d in usable_designs[band]:
            c = Candidate(d, Variant(PROGRAM), mean)
            found = runner.real[c]
            if found is None:
                continue
            feed = serving.best_feed(d, mean.mhz, [found[x.name] for x in chans])
            best.append(next(o for o in all_feeds(runner, c, chans) if o.feed == feed))
        window[band] = (mean, best)
    plan = Plan([o for p in chosen for o in p.options],
                {n: o for p in chosen for n, o in p.assigned.items()})
    return Answer(marked, window, plan, unservable, len(runner.real), runner.runs, optimised,
                  mounting, corrections, model_wires, excluded, fewer)


def evaluate(engine, design, variant, built_for, feed, marked, cable=cables.DEFAULT,
             pattern=True, mounting=Mounting(), correction=None):
    """One antenna as a builder makes it, fully evaluated: design (nec_decks' key), variant
    (PROGRAM, a tuned target's name or a Variant), built_for and marked (channel names as a
    builder types them), feed (a key of feeds.BY_KEY, a Feed, or None for the one that serves
    best), cable (the cables.Cable chosen, as Antenna.cut_from takes it). Runs nec2c at every
    point of every marked channel, and with pattern at the centre of the channel built for for
    the horizontal pattern: a built.Antenna.
    mounting as make() takes it, with correction (a conductor correction, as Answer.corrections
    holds it) the variant's factors corrected for its wire; the pattern is in free space."""
    all_channels = channels.table(engine)
    b = channels.find(all_channels, built_for)
    wanted = [channels.find(all_channels, m) for m in marked]
    if not isinstance(variant, Variant):
        name = variant
        variant = next((v for v in variants(design, usable(correction)) if v.name == name),
                       None)
        if variant is None:
            raise channels.BadInput(f"{design} has no variant \"{name}\": "
                                    + ", ".join(v.name for v in variants(design)))
    factors = variant.as_dict()
    found = sweeps.run_channels(engine, design, b, wanted, factors,
                                mounting=mounting.of(engine, design, b.name))
    if feed is None:
        feed = serving.best_feed(design, b.mhz, [found[c.name] for c in wanted])
    elif isinstance(feed, str):
        feed = feeds.BY_KEY[feed]
    antenna = antenna_of(engine, design, variant, b, feed, cable, mounting)
    antenna.channels = [serving.judge(design, feed, b.mhz, found[c.name], c.name)
                        for c in wanted]
    if pattern:
        ratio = serving.centre(b.name, b.mhz) / b.mhz
        antenna.pattern = sweeps.run_at(engine, design, b.name, [ratio], factors)[0].pattern
    return antenna


def antenna_of(engine, design, variant, b, feed, cable=cables.DEFAULT, mounting=Mounting()):
    """The Antenna's sizes, wire and feed, without figures."""
    factors = variant.as_dict()
    deck = engine.decks.deck(design, b.name, factors, lean=True,
                             mounting=mounting.of(engine, design, b.name))
    antenna = built.Antenna(design, dict(descriptor.pages())[design], variant.name, factors, b.name,
                            b.mhz, feed, engine.decks.sizes(design, b.name, factors),
                            nec.wire_mm(deck), built_wave_mm=engine.wavelength(b.name) * 1000)
    antenna.cut_from(cable)
    return antenna
