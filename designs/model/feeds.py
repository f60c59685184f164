"""How an antenna meets the 75 Ω cable down the mast: the feeds a home builder uses, each a
lossless line section between the feed point and the cable, cut for the channel the antenna is
built for. What the cable sees off that channel follows from the line's own equations, so a
section that transforms exactly at its channel drifts away from it as the frequency moves.

- direct: the cable straight to the feed point, through a 1:1 choke (a current balun) that keeps
  the current off the outside of the shield; it sees the antenna as it is.
- halfwave-loop: the 4:1 balun of a half-wave loop of the same cable. One terminal of the
  antenna takes the cable's inner directly, the other takes it through the loop; the two shields
  are bonded. At its channel the loop turns the voltage round, and the cable sees a quarter of
  the antenna's impedance.
- quarterwave-50, quarterwave-93: a quarter wave of 50 Ω or 93 Ω cable between the feed point and
  the 75 Ω cable, which sees Z0² / Z at its channel: 50 Ω brings a low feed impedance (some 33 Ω)
  up to 75 Ω, 93 Ω brings a high one (some 115 Ω) down to it. Both are cables a builder can buy.
"""

import cmath
import math
from dataclasses import dataclass

CABLE = 75.0        # Ω, the cable down the mast


@dataclass(frozen=True)
class Feed:
    key: str            # as the command line and the CSV name it
    name: str           # in words, for tables and the build sheet
    ohms: float         # the line section's characteristic impedance (0: no section)
    waves: float        # its electrical length at the channel built for, in wavelengths

    def seen(self, z, mhz, built_mhz):
        """The impedance that the 75 Ω cable sees at mhz, for an antenna of feed impedance z,
        the section cut for built_mhz."""
        if self.waves == 0:
            return z
        turn = 2 * math.pi * self.waves * mhz / built_mhz
        if self.key == "halfwave-loop":
            # Each half of the balanced antenna, z/2, hangs from one end of the loop to the bonded
            # shields; the cable sees one half in parallel with the other seen through the loop.
            half = z / 2
            return 1 / (1 / half + 1 / line_input(half, self.ohms, turn))
        return line_input(z, self.ohms, turn)

    def cable_mm(self, wave_mm, velocity):
        """The section's length of cable of that velocity factor in mm, or 0 where there is
        none (cables.py gives each cable's), for the wavelength in mm at the channel built for."""
        return self.waves * wave_mm * velocity


def line_input(load, z0, turn):
    """The input impedance of a lossless line of impedance z0 and electrical length turn
    (radians), ended in load."""
    t = cmath.tan(turn)
    return z0 * (load + 1j * z0 * t) / (z0 + 1j * load * t)


DIRECT = Feed("direct", "75 Ω cable direct, 1:1 choke", 0, 0)
HALFWAVE_LOOP = Feed("halfwave-loop", "4:1 half-wave coax loop", CABLE, 0.5)
QUARTERWAVE_50 = Feed("quarterwave-50", "quarter wave of 50 Ω cable", 50.0, 0.25)
QUARTERWAVE_93 = Feed("quarterwave-93", "quarter wave of 93 Ω cable", 93.0, 0.25)
FEEDS = [DIRECT, HALFWAVE_LOOP, QUARTERWAVE_50, QUARTERWAVE_93]
BY_KEY = {f.key: f for f in FEEDS}


def swr(z):
    """The SWR on the 75 Ω cable of the impedance it sees."""
    g = abs((z - CABLE) / (z + CABLE))
    return math.inf if g >= 1 else (1 + g) / (1 - g)


def mismatch_loss_db(z):
    """The part of the power lost to the mismatch, dB (positive): what the realized gain lacks of
    the gain."""
    g = abs((z - CABLE) / (z + CABLE))
    return math.inf if g >= 1 else -10 * math.log10(1 - g * g)
