"""A metal boom and a mast: the Волн. канал's rods through a metal boom against a wooden one,
and how much longer its elements must be cut there; the quads' loops hung from a metal boom
against an insulating one; the Z-АНТЕНА beside a vertical metal mast, and how close the mast
may be."""

from dataclasses import dataclass

from designs.model import figures
from designs.model import conductor
from designs.engine import nec
from designs.model import descriptor
from designs.model.descriptor import LETTERS
from designs.model import serving

CHANNELS = ["TV-ch 07", "TV-ch 40"]
# mm, the boom's tube at each of CHANNELS: the metre band's 6 mm rods are too thick to pass
# through a 10 mm tube in the model (their segments there would be shorter than twice their
# radius), and 40 mm is as thick for its wavelength as 10 mm at "TV-ch 40".
BOOMS = {"TV-ch 07": [20, 40], "TV-ch 40": [10, 20]}
# Wavelengths from the squares' side corner to the mast's axis beside them.
MAST_DISTANCES = [0.05, 0.1, 0.15, 0.25, 0.5]

# The Волн. канал, whose rods a boom correction lengthens alike, and its fed element.
YAGI = descriptor.of("yagi")


def published_correction(boom_waves):
    """The boom correction for elements through the middle of a metal boom and joined to it, as
    a fraction of the boom's diameter, BD in wavelengths: the fit to DL6WU's curve that
    I. White (G3SEK) gives, 733·BD·(0.055 − BD) − 504·BD·(0.03 − BD)."""
    bd = boom_waves
    return 733 * bd * (0.055 - bd) - 504 * bd * (0.03 - bd)


@dataclass
class Through:
    channel: str
    boom: float           # mm
    wave: float           # m
    wooden: nec.Result    # the program's sizes on a boom of wood, built as on the metal one
    metal: nec.Result     # the program's sizes through the metal boom
    rods: float = 0.0     # mm: how much longer each rod must be through it
    fed: float = 0.0      # mm: the same for the folded dipole
    corrected: nec.Result = None


def lengthen(engine, channel, boom, target):
    """The lengthening of the rods (one for both) and of the folded dipole, in mm, that brings
    the Волн. канал through a metal boom back to target's front-to-back ratio, which the rods
    set, and its feed reactance, which the folded dipole sets: what a builder cuts for the
    pattern and trims for the match. The feed resistance, the gain and the SWR are then what the
    lengthening leaves."""
    from scipy.optimize import least_squares

    pos = engine.position(channel)
    sizes = engine.decks.sizes("yagi", channel)
    mounting = {"boom": "metal", "boom_diameter": boom}

    # The unknowns are OFFSET + mm, so that least squares' relative steps of the unknowns are
    # fifths of a millimetre (what a builder can cut, and well above the last digit nec2c
    # prints) where the lengthening is still none.
    offset = 10.0

    def built(x):
        longer = list(sizes)
        for letter in YAGI.parasitic:
            longer[LETTERS.index(letter)] += x[0] - offset
        longer[LETTERS.index(YAGI.fed)] += x[1] - offset
        return conductor.run(engine, "yagi", pos, longer, mounting)

    def residuals(x):
        r = built(x)
        return [r.front_to_back - target.front_to_back,
                (r.impedance.imag - target.impedance.imag) / abs(target.impedance) * 100]
    fit = least_squares(residuals, [offset, offset], diff_step=0.02,
                        bounds=(offset - boom, offset + 2 * boom))
    return fit.x[0] - offset, fit.x[1] - offset, built(fit.x)


def through_boom(engine):
    """The Волн. канал at CHANNELS through each of its BOOMS: [Through]."""
    items = [(channel, boom) for channel in CHANNELS for boom in BOOMS[channel]]
    pos = {ch: engine.position(ch) for ch in CHANNELS}

    def run(item):
        channel, boom = item
        sizes = engine.decks.sizes("yagi", channel)
        wooden = conductor.run(engine, "yagi", pos[channel], sizes,
                               {"boom": "wood", "boom_diameter": boom})
        metal = conductor.run(engine, "yagi", pos[channel], sizes,
                              {"boom": "metal", "boom_diameter": boom})
        t = Through(channel, boom, engine.wavelength(channel), wooden, metal)
        t.rods, t.fed, t.corrected = lengthen(engine, channel, boom, wooden)
        return t
    return engine.each(run, items)


def loops(engine):
    """The quads at CHANNELS with their loops hung from a metal boom of each of BOOMS, and from an
    insulating one (the boom left out): {(design, channel, boom or 0): result}."""
    items = [(key, channel, boom) for key in ("quad3", "quad2") for channel in CHANNELS
             for boom in [0] + BOOMS[channel]]
    pos = {ch: engine.position(ch) for ch in CHANNELS}

    def run(item):
        key, channel, boom = item
        mounting = {"boom": "metal", "boom_diameter": boom} if boom else None
        return conductor.run(engine, key, pos[channel], engine.decks.sizes(key, channel),
                             mounting)
    return dict(zip(items, engine.each(run, items)))


def mast(engine):
    """The Z-АНТЕНА at CHANNELS beside a vertical metal mast at each of MAST_DISTANCES from its
    side corner, and with none (distance 0): {(channel, distance): (mm, result)}."""
    items = [(channel, d) for channel in CHANNELS for d in [0] + MAST_DISTANCES]
    pos = {ch: engine.position(ch) for ch in CHANNELS}

    def run(item):
        channel, d = item
        mm = round(d * engine.wavelength(channel) * 1000)
        r = conductor.run(engine, "z-antenna", pos[channel],
                          engine.decks.sizes("z-antenna", channel), {"mast": mm} if mm else None)
        return mm, r
    return dict(zip(items, engine.each(run, items)))


def through_table(rows):
    line = YAGI.line
    lines = ["| Channel | Boom, mm | Boom, λ | Z, Ω: wooden | through metal | "
             "Through metal, longer by: rods A, C | folded dipole B | published, rods | "
             f"Left: Z, Ω | gain, dB | SWR {line} Ω, wooden → metal |",
             "|---|---|---|---|---|---|---|---|---|---|---|"]
    for t in rows:
        bd = t.boom / 1000 / t.wave
        left = t.corrected
        lines.append(
            f"| {t.channel} | {t.boom:g} | {bd:.4f} | {figures.impedance(t.wooden.impedance)} | "
            f"{figures.impedance(t.metal.impedance)} | {figures.signed(t.rods, 1)} mm | "
            f"{figures.signed(t.fed, 1)} mm | {published_correction(bd) * t.boom:.1f} mm | "
            f"{figures.impedance(left.impedance)} | "
            f"{figures.signed(left.forward - t.wooden.forward, 2)} | "
            f"{t.wooden.swr(line):.2f} → {left.swr(line):.2f} |")
    return lines


def loops_table(results, pages):
    lines = ["| Design | Channel | Boom | Z, Ω | SWR 75 Ω | Gain, dBi | F/B, dB |",
             "|---|---|---|---|---|---|---|"]
    for (key, channel, boom), r in results.items():
        lines.append(f"| {pages[key]} | {channel} | "
                     + (f"metal, {boom:g} mm" if boom else "insulating") +
                     f" | {figures.impedance(r.impedance)} | {r.swr(75):.2f} | {r.forward:.2f} | "
                     f"{r.front_to_back:.1f} |")
    return lines


def closest(results, channel):
    """The least distance of MAST_DISTANCES from which, at it and beyond, the mast moves the
    forward gain and the SWR by less than a builder notices (serving.NOTICED)."""
    free = results[(channel, 0)][1]
    ok = None
    for d in reversed(MAST_DISTANCES):
        r = results[(channel, d)][1]
        line = descriptor.of("z-antenna").line
        if (abs(r.forward - free.forward) > serving.NOTICED["gain"] or
                abs(r.swr(line) - free.swr(line)) > serving.NOTICED["swr"]):
            break
        ok = d
    return ok


def mast_table(results):
    lines = ["| Channel | Mast beside the squares | Z, Ω | SWR 75 Ω | Gain forward, dBi | "
             "back, dBi |", "|---|---|---|---|---|---|"]
    for (channel, d), (mm, r) in results.items():
        where = f"{d:g} λ, {mm} mm" if d else "none"
        lines.append(f"| {channel} | {where} | {figures.impedance(r.impedance)} | "
                     f"{r.swr(75):.2f} | "
                     f"{r.forward:.2f} | {r.back:.2f} |")
    return lines


def blocks(through, loop_results, mast_results, pages):
    out = {"boom through": through_table(through),
           "boom loops": loops_table(loop_results, dict(pages)),
           "mast z-antenna": mast_table(mast_results)}
    return out


def doc(engine):
    """The generated blocks of the document's sections on the boom and the mast."""
    return blocks(through_boom(engine), loops(engine), mast(engine), descriptor.pages())
