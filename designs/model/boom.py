"""A metal boom and a mast: the Волн. канал's elements through a metal boom against insulated
ones, and how much longer they must be cut there; the quads' loops hung from a metal boom
against an insulating one; the Z-АНТЕНА beside a vertical metal mast, and how close the mast
may be."""

from dataclasses import dataclass

from designs.model import conductor
from designs.engine import nec
from designs.model import serving

CHANNELS = ["TV-ch 07", "TV-ch 40"]
BOOMS = [10, 20]                          # mm, the boom's tube
# Wavelengths from the squares' side corner to the mast's axis beside them.
MAST_DISTANCES = [0.05, 0.1, 0.15, 0.25, 0.5]

# The rods of the Волн. канал, which a boom correction lengthens alike, and its fed element.
RODS, FED = "AC", "B"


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
    insulated: nec.Result
    metal: nec.Result     # the program's sizes through the metal boom
    rods: float = 0.0     # mm: how much longer each rod must be through it
    fed: float = 0.0      # mm: the same for the folded dipole
    corrected: nec.Result = None


def lengthen(engine, channel, boom, target):
    """The lengthening of the rods (one for both) and of the folded dipole, in mm, that brings
    the Волн. канал through a metal boom back to target's feed impedance, by least squares."""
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
        for letter in RODS:
            longer["ABCDE".index(letter)] += x[0] - offset
        longer["ABCDE".index(FED)] += x[1] - offset
        return conductor.run(engine, "yagi", pos, longer, mounting)

    def residuals(x):
        z = built(x).impedance
        return [(z.real - target.impedance.real) / abs(target.impedance) * 100,
                (z.imag - target.impedance.imag) / abs(target.impedance) * 100]
    fit = least_squares(residuals, [offset, offset], diff_step=0.02,
                        bounds=(offset - boom, offset + 2 * boom))
    return fit.x[0] - offset, fit.x[1] - offset, built(fit.x)


def through_boom(engine):
    """The Волн. канал at CHANNELS through each of BOOMS: [Through]."""
    items = [(channel, boom) for channel in CHANNELS for boom in BOOMS]
    pos = {ch: engine.position(ch) for ch in CHANNELS}

    def run(item):
        channel, boom = item
        sizes = engine.decks.sizes("yagi", channel)
        insulated = conductor.run(engine, "yagi", pos[channel], sizes,
                                  {"boom": "insulated", "boom_diameter": boom})
        metal = conductor.run(engine, "yagi", pos[channel], sizes,
                              {"boom": "metal", "boom_diameter": boom})
        t = Through(channel, boom, engine.wavelength(channel), insulated, metal)
        t.rods, t.fed, t.corrected = lengthen(engine, channel, boom, insulated)
        return t
    return engine.each(run, items)


def loops(engine):
    """The quads at CHANNELS with their loops hung from a metal boom of each of BOOMS, and from an
    insulating one (the boom left out): {(design, channel, boom or 0): result}."""
    items = [(key, channel, boom) for key in ("quad3", "quad2") for channel in CHANNELS
             for boom in [0] + BOOMS]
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
    lines = ["| Channel | Boom, mm | Boom, λ | Z, Ω: insulated | through metal | "
             "Through metal, longer by: rods A, C | folded dipole B | published, rods | "
             "Left: gain, dB | F/B, dB |", "|---|---|---|---|---|---|---|---|---|---|"]
    for t in rows:
        bd = t.boom / 1000 / t.wave
        left = t.corrected
        lines.append(
            f"| {t.channel} | {t.boom:g} | {bd:.4f} | {conductor_fmt(t.insulated.impedance)} | "
            f"{conductor_fmt(t.metal.impedance)} | {conductor.signed(t.rods, 1)} mm | "
            f"{conductor.signed(t.fed, 1)} mm | {published_correction(bd) * t.boom:.1f} mm | "
            f"{conductor.signed(left.forward - t.insulated.forward, 2)} | "
            f"{conductor.signed(left.front_to_back - t.insulated.front_to_back, 1)} |")
    return lines


def conductor_fmt(z):
    return f"{z.real:.1f} {'+' if z.imag >= 0 else '−'} j{abs(z.imag):.1f}"


def loops_table(results, pages):
    lines = ["| Design | Channel | Boom | Z, Ω | SWR 75 Ω | Gain, dBi | F/B, dB |",
             "|---|---|---|---|---|---|---|"]
    for (key, channel, boom), r in results.items():
        lines.append(f"| {pages[key]} | {channel} | "
                     + (f"metal, {boom:g} mm" if boom else "insulating") +
                     f" | {conductor_fmt(r.impedance)} | {r.swr(75):.2f} | {r.forward:.2f} | "
                     f"{r.front_to_back:.1f} |")
    return lines


def closest(results, channel):
    """The least distance of MAST_DISTANCES from which, at it and beyond, the mast moves the
    forward gain and the SWR by less than a builder notices (serving.NOTICED)."""
    free = results[(channel, 0)][1]
    ok = None
    for d in reversed(MAST_DISTANCES):
        r = results[(channel, d)][1]
        line = serving.line("z-antenna")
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
        lines.append(f"| {channel} | {where} | {conductor_fmt(r.impedance)} | {r.swr(75):.2f} | "
                     f"{r.forward:.2f} | {r.back:.2f} |")
    return lines


def blocks(through, loop_results, mast_results, pages):
    out = {"boom through": through_table(through),
           "boom loops": loops_table(loop_results, dict(pages)),
           "mast z-antenna": mast_table(mast_results)}
    return out


def doc(engine):
    """The generated blocks of the document's sections on the boom and the mast."""
    return blocks(through_boom(engine), loops(engine), mast(engine), engine.decks.pages())
