"""The builder's conductor: each design built with the program's sizes in wire or tube of another
diameter than the model's, what that does to its match and its front-to-back ratio, and the
correction to its element sizes, letter by letter, that brings it back to what it does in the
model's own wire for its band (model_wire: the wire nec_decks builds it of), found by the model."""

from dataclasses import dataclass

from designs.model import figures
from designs.engine import nec
from designs.model import descriptor
from designs.model.descriptor import LETTERS

DIAMETERS = [1, 2, 4, 6, 10, 12]   # mm, of wire or tube; each channel's own wire among them
CHANNELS = ["TV-ch 07", "TV-ch 40"]

# A rod's length is its letter; a loop's perimeter four times its side.
PERIMETER = {"dipole": 1, "loop": 4}

# The scales a correction is sought within, in steps of so much: short enough that no element
# passes its anti-resonance within a step.
BOUNDS, STEP = (0.8, 1.25), 0.02


def model_wire(engine, design, channel):
    """The diameter in mm of the wire that nec_decks builds the design of for channel (a name)
    when no conductor is given: the one the program's sizes are modelled in, and the one a
    correction brings the antenna back to: the band's, as the deck writer gives it."""
    return engine.facts(channel).wire * 1000


def built_in(engine, design, channel, wire):
    """Built in wire mm across, as nec_decks' mounting takes it. (The two squares' feed gap,
    which a tube as thick would close, widens with the wire in nec_decks' model itself.)"""
    return {"wire": wire}


def run(engine, design, pos, sizes, mounting):
    """The design at channel position pos with these sizes in mm (fractions too)."""
    return engine.result(engine.decks.variant(design, pos, [f"{s:.4f}" for s in sizes], mounting,
                                              lean=True))


def scaled(sizes, scales):
    out = list(sizes)
    for letter, scale in scales.items():
        out[LETTERS.index(letter)] *= scale
    return out


def self_reactance(engine, kind, size, diameter):
    """The feed reactance of the textbook element of this kind, size (a rod's length, a loop's
    perimeter) and diameter in wavelengths, fed alone: what sets a parasitic element's current."""
    return engine.solve(engine.decks.run(kind, repr(size), repr(diameter)))[0].impedance.imag


def solve(f, target):
    """The scale nearest 1 at which f, rising with it there, is target: sought in steps of STEP
    from 1 the way f must go, then closed in on; None where f does not reach target within
    BOUNDS."""
    from scipy.optimize import brentq

    def g(s):
        return f(s) - target
    before, g_before = 1.0, g(1.0)
    if g_before == 0:
        return before
    way = -1 if g_before > 0 else 1
    while BOUNDS[0] < before + way * STEP < BOUNDS[1]:
        after = before + way * STEP
        g_after = g(after)
        if (g_before < 0) != (g_after < 0):
            return brentq(g, min(before, after), max(before, after), xtol=1e-4)
        before, g_before = after, g_after
    return None


def element_scale(engine, kind, size, wire, wave, reference):
    """The scale of a parasitic element of this kind and size (wavelengths) that gives it, in
    wire mm, the self-reactance it has in reference mm wire: where that is zero, the ratio of the
    two resonant sizes. None where no size within BOUNDS does it."""
    target = self_reactance(engine, kind, size, reference / 1000 / wave)
    return solve(lambda s: self_reactance(engine, kind, s * size, wire / 1000 / wave),
                 target)


def resonant_perimeter(engine, diameter_waves):
    """The perimeter, in wavelengths, at which the textbook square loop of this diameter (in
    wavelengths) is resonant."""
    from scipy.optimize import brentq

    return brentq(lambda p: self_reactance(engine, "loop", p, diameter_waves), 0.95, 1.3,
                  xtol=1e-6)


# L. B. Cebik, W4RNL, "Calculating the Length of a Resonant Square Quad Loop": a single square
# loop of #12 AWG bare copper wire (0.0808 in) is resonant at a perimeter of K / f feet, f in
# MHz, K about 1043 at 28.5 MHz and about 1065 at 146 MHz.
CEBIK_WIRE = 0.0808 * 0.0254   # m
CEBIK_LOOPS = [(28.5, 1043), (146, 1065)]
FEET = 0.3048


def published_loops(engine):
    """The textbook loop at each of CEBIK_LOOPS: (MHz, its wire in wavelengths, the published
    resonant perimeter and the model's, in wavelengths)."""
    out = []
    for mhz, k in CEBIK_LOOPS:
        wave = engine.light_speed / mhz
        out.append((mhz, CEBIK_WIRE / wave, k / mhz * FEET / wave,
                    resonant_perimeter(engine, CEBIK_WIRE / wave)))
    return out


def published_table(loops):
    """The textbook loop's resonant perimeter beside the published one, at the same wire."""
    lines = ["| MHz | Wire, λ | Resonant perimeter, λ: published | model | Differ |",
             "|---|---|---|---|---|"]
    for mhz, wire, published, model in loops:
        lines.append(f"| {mhz:g} | {wire:.5f} | {published:.4f} | {model:.4f} | "
                     f"{figures.signed(100 * (model / published - 1), 2)} % |")
    return lines


def fed_match(engine, design, pos, sizes, scales, target, mounting):
    """The scale of the design's fed letter (None where none within BOUNDS does it), the others
    scaled by scales, at which the feed reactance is target's (an nec.Result); with it, the
    result."""
    fed = descriptor.of(design).fed

    # An element that no size brings back is left as the program sizes it.
    kept = {letter: 1.0 if s is None else s for letter, s in scales.items()}

    def result(s):
        return run(engine, design, pos, scaled(sizes, {**kept, fed: s}), mounting)
    best = solve(lambda s: result(s).impedance.imag, target.impedance.imag)
    return best, result(1.0 if best is None else best)


def parasitic_scales(engine, design, channel, wire, sizes=None):
    """{letter: scale} of the design's parasitic elements, as restore() finds them."""
    wave = engine.wavelength(channel)
    sizes = sizes or engine.decks.sizes(design, channel)
    reference = model_wire(engine, design, channel)
    return {letter: element_scale(engine, kind,
                                  sizes[LETTERS.index(letter)] / 1000 * PERIMETER[kind] / wave,
                                  wire, wave, reference)
            for letter, kind in descriptor.of(design).parasitic.items()}


def restore(engine, design, channel, target, wire, sizes=None, scales=None):
    """The correction, as a scale of each letter that sizes an element, that brings the design
    built for channel in wire mm back to target (the same in the model's own wire): each parasitic
    element given the self-reactance it has in that wire, as its textbook kind alone shows
    it (scales, if given), and the fed one cut to give target's feed reactance. {letter: scale},
    and the result that the corrected antenna gives."""
    sizes = sizes or engine.decks.sizes(design, channel)
    if scales is None:
        scales = parasitic_scales(engine, design, channel, wire, sizes)
    fed, result = fed_match(engine, design, engine.position(channel), sizes, scales, target,
                            built_in(engine, design, channel, wire))
    return {**scales, descriptor.of(design).fed: fed}, result


def corrected_factors(engine, design, channel, wire):
    """For a builder's plan: the factors (wavelengths) of the design's letters that bring it,
    built for channel in wire mm across, back to what the program's sizes do in the model's own
    wire there. {letter: factor} for the element letters alone, None for a letter that no size
    within BOUNDS brings back."""
    pos = engine.position(channel)
    target = run(engine, design, pos, engine.decks.sizes(design, channel), None)
    scales, _ = restore(engine, design, channel, target, wire)
    factors = engine.decks.factors(design)
    return {letter: None if s is None else factors[LETTERS.index(letter)] * s
            for letter, s in scales.items()}


def resonance(engine, design, channel, mounting=None, low=0.7, high=1.3, steps=31):
    """The frequency, as a ratio to the channel's, nearest to it at which the feed reactance of
    the design built for channel crosses zero from below; None where it does not in low–high."""
    ratios = [low + (high - low) * i / (steps - 1) for i in range(steps)]
    deck = engine.decks.deck(design, channel, at=ratios, lean=True, mounting=mounting)
    solutions = engine.solve(deck)[:steps]
    xs = [s.impedance.imag for s in solutions]
    crossings = [r1 + (r2 - r1) * -x1 / (x2 - x1)
                 for r1, r2, x1, x2 in zip(ratios, ratios[1:], xs, xs[1:]) if x1 < 0 <= x2]
    return min(crossings, key=lambda r: abs(r - 1)) if crossings else None


@dataclass
class Case:
    design: str
    caption: str
    channel: str
    diameter: float
    sizes: list
    result: nec.Result          # the program's sizes in this conductor
    reference: float            # mm, the model's own wire at the channel
    scales: dict = None         # the correction back to reference, letter -> scale
    restored: nec.Result = None


def study(engine):
    """Every design at each of CHANNELS in each of DIAMETERS, and its correction: [Case]."""
    items = [(key, caption, channel, d) for key, caption in descriptor.pages()
             for channel in CHANNELS for d in DIAMETERS]
    sizes = {(key, ch): engine.decks.sizes(key, ch) for key, _ in descriptor.pages()
             for ch in CHANNELS}
    positions = {ch: engine.position(ch) for ch in CHANNELS}
    wires = {(key, ch): model_wire(engine, key, ch) for key, _ in descriptor.pages()
             for ch in CHANNELS}

    def program(item):
        key, caption, channel, d = item
        s = sizes[(key, channel)]
        return Case(key, caption, channel, d, s,
                    run(engine, key, positions[channel], s, built_in(engine, key, channel, d)),
                    wires[(key, channel)])
    cases = engine.each(program, items)
    reference = {(c.design, c.channel): c.result for c in cases if c.diameter == c.reference}
    others = [c for c in cases if c.diameter != c.reference]
    # Every parasitic element's search on its own, then every fed one's: enough separate runs
    # to keep every core busy.
    elements = [(c, letter, kind) for c in others for letter, kind in
                descriptor.of(c.design).parasitic.items()]

    def element(item):
        c, letter, kind = item
        wave = engine.wavelength(c.channel)
        size = c.sizes[LETTERS.index(letter)] / 1000 * PERIMETER[kind] / wave
        return element_scale(engine, kind, size, c.diameter, wave, c.reference)

    def correct(case):
        case.scales, case.restored = restore(engine, case.design, case.channel,
                                             reference[(case.design, case.channel)],
                                             case.diameter, case.sizes, found[id(case)])
        return case
    found = {id(c): {} for c in others}
    for (c, letter, _), scale in zip(elements, engine.each(element, elements)):
        found[id(c)][letter] = scale
    engine.each(correct, others)
    return cases


def moves_table(cases, channel):
    """The program's sizes in each conductor: the match and the F/B, and how far they move from
    the model's own wire."""
    head = ["Design", "Conductor, mm", "Z, Ω", "SWR, line", "Gain, dBi", "F/B, dB",
            "ΔSWR", "ΔGain, dB", "ΔF/B, dB"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    mine = [c for c in cases if c.channel == channel]
    ref = {c.design: c.result for c in mine if c.diameter == c.reference}
    for c in mine:
        r, r0 = c.result, ref[c.design]
        line = descriptor.of(c.design).line
        faces = descriptor.of(c.design).both_faces
        lines.append(
            f"| {c.caption} | {c.diameter:g} | {figures.impedance(r.impedance)} | "
            f"{r.swr(line):.2f} | {r.forward:.2f} | "
            + ("—" if faces else f"{r.front_to_back:.1f}") + " | "
            f"{figures.signed(r.swr(line) - r0.swr(line), 2)} | "
            f"{figures.signed(r.forward - r0.forward, 2)} | "
            + ("—" if faces else figures.signed(r.front_to_back - r0.front_to_back, 1)) + " |")
    return lines


def correction_table(cases):
    """The correction per letter and diameter, in per cent of the program's size, and what is
    left of the difference from the model's own wire once it is made."""
    lines = ["| Design | Channel | Conductor, mm | Correction: A | B | C | "
             "Left: R | Gain, dB | F/B, dB |", "|---|---|---|---|---|---|---|---|---|"]
    ref = {(c.design, c.channel): c.result for c in cases if c.diameter == c.reference}
    for c in cases:
        if c.scales is None:
            continue
        r, r0 = c.restored, ref[(c.design, c.channel)]
        cells = ["—" if x not in c.scales else "none" if c.scales[x] is None
                 else figures.signed(100 * (c.scales[x] - 1), 1) + " %" for x in "ABC"]
        fb = ("—" if descriptor.of(c.design).both_faces
              else figures.signed(r.front_to_back - r0.front_to_back, 1))
        lines.append(f"| {c.caption} | {c.channel} | {c.diameter:g} | " + " | ".join(cells)
                     + " | " + figures.signed(100 * (r.impedance.real / r0.impedance.real - 1), 1)
                     + " % | "
                     f"{figures.signed(r.forward - r0.forward, 2)} | {fb} |")
    return lines


def blocks(cases, published):
    """The doc's tables of the study's cases and of published_table's lines."""
    out = {f"conductor {channel}": moves_table(cases, channel) for channel in CHANNELS}
    out["conductor correction"] = correction_table(cases)
    out["conductor published"] = published
    return out
