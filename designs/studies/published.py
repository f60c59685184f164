"""The model checked against a published one: a two-element quad whose free-space NEC-2 model,
dimensions and results are published, rebuilt with nec_decks (the same wire, segmenting, source
and reading of the output as the program's designs) and run at the published frequencies.

The source: L. B. Cebik, W4RNL, "Some Model Quads: 1. Full-Size 2-Element Quads". Its 10-metre
quad of 0.145 λ spacing, with the driven loop enlarged for resonance near 28.3 MHz, is given there
as a NEC-Win (NEC-2) deck, in feet, with the gain, front-to-back ratio and feed impedance that
NEC-Win and EZNEC (both NEC-2) give at 28, 28.5 and 29 MHz.
"""

from designs.model import figures

FOOT = 304.8  # mm

# The published deck's coordinates: the loops' half sides and the spacing, feet; the wire's radius.
DRIVEN_HALF_SIDE = 4.38
REFLECTOR_HALF_SIDE = 4.596
SPACING = 5.018
RADIUS = 2.67060367454068e-3  # #14 AWG copper

# MHz: (forward gain dBi, front-to-back dB, feed impedance Ω) as NEC-Win gives them.
PUBLISHED = {28.0: (7.71, 10.3, 69.4 - 35.4j),
             28.5: (7.18, 28.4, 120.6 + 19.6j),
             29.0: (6.58, 16.3, 162.0 + 45.5j)}

# How close the rebuilt model must come to the published figures.
GAIN_TOLERANCE = 0.3
FB_TOLERANCE = 2.0


def sizes_mm():
    """Wire diameter, driven side, reflector side and spacing, mm."""
    return (2 * RADIUS * FOOT, 2 * DRIVEN_HALF_SIDE * FOOT, 2 * REFLECTOR_HALF_SIDE * FOOT,
            SPACING * FOOT)


def run(engine, mhz):
    return engine.result(engine.decks.run("quad", repr(mhz), *map(repr, sizes_mm())))


def results(engine):
    return {mhz: run(engine, mhz) for mhz in PUBLISHED}


def published_table(rebuilt):
    """The published figures beside the rebuilt model's, and whether they agree to within
    GAIN_TOLERANCE and FB_TOLERANCE."""
    lines = ["| MHz | Gain, dBi: published | rebuilt | F/B, dB: published | rebuilt | "
             "Z, Ω: published | rebuilt | Agree |", "|---|---|---|---|---|---|---|---|"]
    for mhz, (gain, fb, z) in PUBLISHED.items():
        r = rebuilt[mhz]
        agree = (abs(r.forward - gain) <= GAIN_TOLERANCE and
                 abs(r.front_to_back - fb) <= FB_TOLERANCE)
        lines.append(f"| {mhz:g} | {gain:.2f} | {r.forward:.2f} | {fb:.1f} | "
                     f"{r.front_to_back:.1f} | {figures.impedance(z)} | "
                     f"{figures.impedance(r.impedance)} | "
                     f"{'yes' if agree else 'no'} |")
    return lines


def blocks(engine):
    return {"published": published_table(results(engine))}
