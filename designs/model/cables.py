"""The coaxial cable a builder buys: the feeds' sections are cut from it, and the downlead runs
down the mast in it. Each type with its impedance, its velocity factor (what shortens a section
cut from it) and its loss per 100 m, between catalogue points read in log-log (loss grows as a
power of the frequency between them: the square root where the conductors' loss rules, nearer
the first power where the dielectric's does).

The figures are typical published values for the type, not one maker's: a cable sold under the
type's name may differ by some per cent in velocity and some tens of per cent in loss. Beyond a
type's first or last catalogue point the loss follows the slope from that point to the nearest
one an octave or more inside (a slope over one short segment of rounded figures is unsteady):
an extrapolation, for the 93 Ω and the solid 75 Ω cables above 1 GHz, the 50 Ω one above
1.3 GHz and the foam one above 2.15 GHz.
"""

import bisect
import math
from dataclasses import dataclass, replace

FEET = 100 / 30.48  # dB per 100 m from dB per 100 ft


@dataclass(frozen=True)
class Cable:
    key: str            # as the command line names it
    name: str           # in words, for the plan and the build sheet
    ohms: float
    velocity: float
    loss: tuple         # (MHz, dB per 100 m), ascending in frequency

    def loss_db(self, mhz, metres=100.0):
        """The loss of metres of the cable at mhz, dB: log-log between the catalogue points."""
        points = self.loss
        if mhz < points[0][0]:
            (f0, a0), (f1, a1) = points[0], next(p for p in points if p[0] >= 2 * points[0][0])
        elif mhz > points[-1][0]:
            (f0, a0), (f1, a1) = next(p for p in reversed(points)
                                      if p[0] <= points[-1][0] / 2), points[-1]
        else:
            i = max(bisect.bisect_left([f for f, _ in points], mhz), 1)
            (f0, a0), (f1, a1) = points[i - 1], points[i]
        slope = math.log(a1 / a0) / math.log(f1 / f0)
        return a0 * (mhz / f0) ** slope * metres / 100

    def measured(self, velocity):
        """The same cable, of a velocity factor the builder has measured."""
        return replace(self, velocity=velocity)


def _feet(points):
    return tuple((mhz, round(db * FEET, 1)) for mhz, db in points)


# Solid polyethylene, the RG-59/U kind (the RK 75 kind is its like): the velocity factor 0.66 of
# solid PE; loss from the type's manufacturers' datasheets, dB/100 ft at 50 to 1000 MHz.
SOLID_75 = Cable("solid-75", "solid-PE 75 Ω cable (RG-59 / RK 75 kind)", 75.0, 0.66,
                 _feet([(50, 2.4), (100, 3.4), (200, 4.9), (400, 7.0), (700, 9.7), (900, 11.1),
                        (1000, 12.0)]))
# Foam polyethylene, the RG-6 (Series 6) kind sold for TV and satellite downleads: velocity
# 0.82; loss, dB/100 ft, the typical Series 6 figures that TV-antenna makers publish, at TV
# channels 2, 13, 14 and 51 of the US plan (55, 211, 471, 695 MHz) and the satellite IF's ends.
FOAM_75 = Cable("foam-75", "foam 75 Ω TV cable (RG-6 / SAT kind)", 75.0, 0.82,
                _feet([(55, 1.5), (211, 3.0), (471, 4.5), (695, 5.6), (950, 6.4),
                       (2150, 9.7)]))
# Solid polyethylene 50 Ω, the RG-58/U kind: velocity 0.66; loss, dB/100 ft, as the amateur
# radio handbooks' tables of the type give it, at 10 MHz to 1296 MHz.
SOLID_50 = Cable("solid-50", "solid-PE 50 Ω cable (RG-58 kind)", 50.0, 0.66,
                 _feet([(10, 1.1), (50, 2.5), (144, 4.5), (440, 8.0), (1296, 14.5)]))
# Air-spaced 93 Ω, the RG-62A/U kind (a thin polyethylene thread spirals round the inner, the
# rest is air): velocity 0.84 and loss, dB/100 ft, from the type's manufacturers' datasheets.
AIR_93 = Cable("air-93", "air-spaced 93 Ω cable (RG-62 kind)", 93.0, 0.84,
               _feet([(10, 0.9), (100, 2.7), (1000, 8.7)]))

CABLES = [FOAM_75, SOLID_75, SOLID_50, AIR_93]
BY_KEY = {c.key: c for c in CABLES}
# What a builder most likely has: foam cable is what is sold for TV downleads today, solid-PE
# 75 Ω cable the older kind.
DEFAULT = FOAM_75


def for_section(ohms, chosen):
    """The cable a section of ohms is cut from: the one chosen where it is of that impedance,
    else the table's first of it."""
    if chosen.ohms == ohms:
        return chosen
    return next(c for c in CABLES if c.ohms == ohms)


def others(cable):
    """The table's other cables of the same impedance: what a builder may have instead."""
    return [c for c in CABLES if c.ohms == cable.ohms and c.key != cable.key]


@dataclass(frozen=True)
class Downlead:
    """The cable down the mast to the receiver: its type and length."""
    cable: Cable
    metres: float

    def loss_db(self, mhz):
        return self.cable.loss_db(mhz, self.metres)
