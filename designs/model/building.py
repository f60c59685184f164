"""How a builder makes an antenna, beyond its sizes: each element's length of wire, read from the
geometry of the very deck that nec2c runs; the boom, the feed point, the feed and the way to point
it, in words; and the letter whose millimetre matters most, from nec2c runs of the antenna with
that letter 1 mm shorter and longer."""

import math
from collections import defaultdict
from dataclasses import dataclass

from designs.model import figures
from designs.model import descriptor
from designs.model.descriptor import LETTERS
from designs.model import feeds
from designs.model import cables
from designs.engine import nec
from designs.model import serving

@dataclass
class Element:
    letter: str
    name: str
    wire_mm: float      # the length of wire to cut
    gap_mm: float       # the gap the feed bridges, 0 for an element not fed
    height_mm: float    # from its lowest to its highest point
    how: str            # how it is bent, in words


def _wires(deck):
    """The deck's wires as (tag, segments, end, end, radius) and its source as (tag, segment)."""
    wires, source = [], None
    for line in deck.splitlines():
        card, *fields = line.split() or [""]
        if card == "GW":
            numbers = list(map(float, fields[2:9]))
            wires.append((int(fields[0]), int(fields[1]), tuple(numbers[0:3]),
                          tuple(numbers[3:6]), numbers[6]))
        elif card == "EX":
            source = (int(fields[1]), int(fields[2]))
    return wires, source


def elements(design, sizes, deck):
    """The elements of the deck, front to back, each with the wire it takes. Every wire of an
    element stands in one plane across the boom; the fed element's wire is broken by the source's
    segment, which is the gap its two ends are left apart."""
    wires, (fed_tag, _) = _wires(deck)
    planes = defaultdict(list)
    for wire in wires:
        planes[round(wire[2][0], 6)].append(wire)
    size = dict(zip(LETTERS, sizes))
    out = []
    for letter, x in zip(descriptor.of(design).along_boom, sorted(planes)):
        mine = planes[x]
        total = sum(math.dist(a, b) for _, _, a, b, _ in mine) * 1000
        gap = sum(math.dist(a, b) / n for tag, n, a, b, _ in mine if tag == fed_tag) * 1000
        heights = [p[2] for _, _, a, b, _ in mine for p in (a, b)]
        height = (max(heights) - min(heights)) * 1000
        out.append(Element(letter, descriptor.of(design).names[letter], total - gap, gap, height,
                           _how(design, letter, size[letter], gap, height)))
    return out[::-1]


def mm(value):
    """A length to cut: whole millimetres, or tenths where a millimetre is much of it."""
    return f"{value:.0f}" if value >= 100 else f"{value:.1f}"


def _how(design, letter, side, gap, height):
    if design == "yagi":
        if letter != "B":
            return "straight; its middle on the boom"
        return (f"flat rectangle {side} × {mm(height)} mm, upright: the upper conductor on the "
                f"boom, the lower one open {mm(gap)} mm at its middle")
    if design == "z-antenna":
        return (f"two squares of {side} mm on a corner, one above the other; where they meet, "
                f"the wire's left and right halves stay {mm(gap)} mm apart; ends joined at the top")
    if gap:
        return f"square of {side} mm, open {mm(gap)} mm at the middle of its lower side"
    return f"square of {side} mm, ends joined"


# ---- the letter to cut most carefully ------------------------------------------------------

@dataclass
class Careful:
    letter: str
    weight: float       # how much a builder would notice 1 mm off, in units of serving.NOTICED
    changes: dict       # "−1 mm" or "+1 mm" -> (SWR, realized gain, F/B) changed by, F/B None


def careful_runs(antenna):
    """The sizes careful() runs: the antenna's own, then each letter it uses 1 mm shorter and
    1 mm longer alone: [(letter or None, step in mm, the five sizes)]."""
    runs = [(None, 0)] + [(letter, step) for letter, mm in zip(LETTERS, antenna.sizes) if mm
                          for step in (-1, 1)]
    return [(letter, step, [mm + (step if x == letter else 0)
                            for x, mm in zip(LETTERS, antenna.sizes)]) for letter, step in runs]


def careful_of(antenna, results):
    """The Careful letters, in serving.order, the most careful first, from the nec.Result of each
    of careful_runs(antenna), in its order, each judged as serving judges it across the channel
    the antenna is built for."""
    judged = [serving.judge(antenna.design, antenna.feed, antenna.built_mhz,
                            serving.sweep_points(r, antenna.built_for)) for r in results]
    base = judged[0]
    letters = {}
    for (letter, step, _), w in zip(careful_runs(antenna)[1:], judged[1:]):
        letters.setdefault(letter, {})["−1 mm" if step < 0 else "+1 mm"] = \
            serving.change(base, w)
    return [Careful(x, weight, letters[x]) for x, weight in serving.order(letters)]


def careful(engine, antenna, position):
    """Each letter the antenna uses, made 1 mm shorter and longer alone, at the channel it is
    built for, judged as serving judges it across that channel: the letters in serving.order,
    the most careful first."""
    results = engine.each(lambda run: engine.result(engine.decks.variant(
        antenna.design, position, run[2])), careful_runs(antenna))
    return careful_of(antenna, results)


# ---- in words ------------------------------------------------------------------------------

def boom_text(antenna, size, spacing):
    a, b, c, d, e = (size[x] for x in LETTERS)
    if antenna.design == "z-antenna":
        return ("None: the two squares stand alone, upright. Hold them by a support of wood or "
                "plastic; the model has none.")
    if antenna.design == "quad2":
        along = f"C at the back, B {e} mm (E) in front of it."
    else:
        along = (f"C at the back, B {e} mm (E) in front of it, A {d} mm (D) in front of B: "
                 f"{d + e} mm from C to A.")
    if antenna.design == "yagi":
        hang = (f"The rods cross the boom at their middles; the folded dipole's upper conductor "
                f"lies along the rods' line, its lower one {mm(spacing)} mm below it, centre to "
                "centre.")
    else:
        hang = "Each loop hangs from the boom by the middle of its top side, the tops level."
    return f"{along} {hang} A boom of wood or plastic: the model has none."


def feed_text(antenna):
    feed, cable = antenna.feed, antenna.cable
    if feed.key == "direct":
        return ("The 75 Ω cable straight to the two terminals, the inner to one and the braid "
                "to the other, through a 1:1 choke (ferrite sleeves over the cable at the feed "
                "point) that keeps current off the outside of the braid.")
    air = feed.cable_mm(antenna.built_wave_mm, 1)
    cut = (f"{mm(antenna.cable_mm)} mm of {cable.name}, velocity factor {cable.velocity:g}, "
           f"measured along the braid: {_waves(feed.waves)} in the cable, {mm(air)} mm in free "
           "space times the velocity factor. "
           + "".join(f"From {c.name} (velocity {c.velocity:g}) it would be "
                     f"{mm(feed.cable_mm(antenna.built_wave_mm, c.velocity))} mm. "
                     for c in cables.others(cable))
           + f"From another {feed.ohms:g} Ω cable, {mm(air)} mm times its velocity factor.")
    if feed.key == "halfwave-loop":
        return (f"A 4:1 balun of a half-wave loop: {cut} The down cable's inner goes to one "
                "terminal and to one end of the loop's inner, the loop's other end to the other "
                "terminal; the three braids are bonded together. At the channel built for, the "
                "cable sees a quarter of the feed point's impedance.")
    return (f"A quarter wave of {feed.ohms:g} Ω cable between the terminals and the 75 Ω down "
            f"cable: {cut} A 1:1 choke (ferrite sleeves) where the two meet. At the channel "
            f"built for, the down cable sees {feed.ohms:g}² / Z of the feed point's impedance "
            "Z.")


def _waves(waves):
    return {0.5: "half a wave", 0.25: "a quarter wave"}.get(waves, f"{waves:g} of a wave")


def careful_text(antenna, letters):
    first = letters[0]
    d = descriptor.of(antenna.design)
    wire = f" on each side ({d.sides} mm of wire)" if d.sides > 1 and first.letter in d.names else ""
    parts = []
    for label, change in (("shorter", "−1 mm"), ("longer", "+1 mm")):
        swr, gain, fb = first.changes[change]
        fb_text = "" if fb is None else f", F/B {figures.signed(fb, 1)} dB"
        parts.append(f"1 mm {label}: SWR {figures.signed(swr, 2)}, realized gain {figures.signed(gain, 2)} "
                     f"dB{fb_text}")
    rest = ", ".join(c.letter for c in letters[1:])
    then = f" Then, in order: {rest}." if rest else ""
    return (f"{first.letter}, the {d.roles[first.letter]}. 1 mm off "
            f"it{wire} changes the worst figures across {antenna.built_for} by: "
            f"{'; '.join(parts)}.{then}")
