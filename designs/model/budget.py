"""Will the picture come: a channel's link budget, from the field strength at the site to the
carrier-to-noise ratio at the receiver, set against what a DVB-T2 mode needs.

The field E at the antenna carries a power density E²/Z0 (Z0 = 120π Ω, free space); an antenna
of realized gain G (linear) has the effective aperture λ²G/4π, so the power at its terminals is
P = E² λ² G / (480 π²). In decibels, E in dBµV/m, f in MHz, G in dBi and P in dBm:

    P = E − 120 (µV to V) + 20 log10(c) − 20 log10(f) − 120 (MHz to Hz) + G − 10 log10(480 π²)
        + 30 (W to mW)
      = E − 20 log10(f) + G − 77.2

(20 log10(299792458) = 169.54 and 10 log10(480 π²) = 36.76). The field is the one at the
antenna, as a meter on the mast reads it, the ground's reflection in it: the mast's height gain
is not added to it again.

The noise is the thermal floor kT0B at T0 = 290 K over the mode's occupied bandwidth, the
antenna taken to see T0 (the planning assumption), raised by the system's noise figure: the
join's and the downlead's losses and the tuner's noise figure, cascaded behind a mast amplifier
where there is one (Friis: F = F1 + (F2 − 1)/G1, a passive loss L having the noise figure L).
"""

import math
from dataclasses import dataclass

C = 299792458.0
K_BOLTZMANN = 1.380649e-23
T0 = 290.0

# P(dBm) = E(dBµV/m) − 20 log10(f MHz) + G(dBi) + CONVERSION, worked out as the docstring does.
CONVERSION = (-120 + 20 * math.log10(C) - 120 - 10 * math.log10(480 * math.pi ** 2) + 30)

# The mode the C/N is taken for: 32K FFT, extended carriers, 256-QAM, code rate 2/3, guard
# interval 1/128, pilot pattern PP7, the common mode of rooftop DVB-T2 networks in 8 MHz
# channels. Its occupied bandwidth is 27841 carriers at the 32K spacing in an 8 MHz channel,
# 1/(32768 T) with the elementary period T = 7/64 µs (279 Hz): 7.77 MHz; the C/N it needs,
# 20.3 dB, is the receiver's figure for the mode in the DVB-T2 receiver requirements of the
# European consumer-electronics industry (DIGITALEUROPE's standardized DVB-T2 RF requirements,
# table 2), implementation loss included. A rooftop
# (Rice) channel asks some tenths of a dB more (ETSI TR 102 831, the implementation guidelines,
# table of C/N per channel), which the margin has to cover.
MODE = "DVB-T2 32K extended, 256-QAM rate 2/3, guard 1/128, PP7"
BANDWIDTH_HZ = 27841 * 64e6 / 7 / 32768
CN_NEEDED = 20.3
# A consumer tuner's noise figure: the 6 dB that EBU Tech 3348 and ITU-R BT.2254, the DVB-T2
# planning reports, take for the receiver (GE06 took 7 dB for DVB-T).
TUNER_NF = 6.0
# The insertion loss of a passive combiner, diplexer or triplexer where the plan joins two or
# more antennas: a typical catalogue figure for the kind, 0.5 to 1.5 dB; 1 dB taken.
JOIN_DB = 1.0
# The noise figure of the mast amplifier that a short budget is offered: a typical figure for
# a mast amplifier sold for TV reception, 1 to 3 dB, the worse end taken.
AMPLIFIER_NF = 3.0

# The minimum median field strength that GE06 (Final Acts of the Regional Radiocommunication
# Conference RRC-06, Geneva 2006, Annex 2 to the Agreement, Chapter 3, the reference planning
# configuration RPC 1: fixed rooftop reception, 10 m above ground) plans for: 50 dBµV/m at the
# band III reference frequency of 200 MHz, 56 dBµV/m at the band IV/V reference of 650 MHz,
# the latter corrected by 20 log10(f/650) for another UHF channel as GE06 does. Band III is
# taken flat (at most 0.6 dB off across 174–230 MHz). Band I lies outside GE06's digital plan:
# there the band III figure is scaled by 20 log10(f/200), which keeps the power at the terminals
# of an antenna of the same gain, and takes no account of band I's man-made noise; so a band I
# margin is an optimistic one.
BAND_III = (200.0, 50.0)
UHF = (650.0, 56.0)
DEFAULT_SOURCE = "GE06's minimum median field for fixed rooftop reception"


def to_db(x):
    return 10 * math.log10(x)


def from_db(db):
    return 10 ** (db / 10)


def power_dbm(field_dbuv, mhz, gain_dbi):
    """The power at the terminals of an antenna of gain_dbi in a field of field_dbuv, dBm."""
    return field_dbuv - 20 * math.log10(mhz) + gain_dbi + CONVERSION


def noise_floor_dbm():
    """kT0B over the mode's occupied bandwidth, dBm."""
    return to_db(K_BOLTZMANN * T0 * BANDWIDTH_HZ * 1000)


def default_field(mhz):
    """The planning's minimum median field strength at mhz, dBµV/m, as the comment above says."""
    if mhz >= 470:
        fr, e = UHF
        return e + 20 * math.log10(mhz / fr)
    fr, e = BAND_III
    return e if mhz >= 174 else e + 20 * math.log10(mhz / fr)


@dataclass(frozen=True)
class Amplifier:
    gain: float     # dB
    nf: float       # dB


def system_nf(loss_db, amplifier=None, tuner_nf=TUNER_NF):
    """The noise figure at the antenna's terminals, dB: the losses behind it (join and downlead,
    loss_db together) and the tuner, behind the mast amplifier where there is one."""
    behind = from_db(loss_db + tuner_nf)
    if amplifier is None:
        return to_db(behind)
    return to_db(from_db(amplifier.nf) + (behind - 1) / from_db(amplifier.gain))


@dataclass(frozen=True)
class Budget:
    field: float            # dBµV/m at the site
    default: bool           # the planning's figure, not the builder's
    mhz: float
    gain: float             # the antenna's realized gain, dBi
    power: float            # dBm at the antenna's terminals
    loss: float             # dB, the join's and the downlead's together
    amplifier: Amplifier    # or None
    nf: float               # the system's noise figure, dB
    cn: float               # dB available
    margin: float           # dB, cn less CN_NEEDED
    needed: float           # dB, the least gain of a mast amplifier of AMPLIFIER_NF (or of the
    #                         one given) that closes a short margin; None where it is not short,
    #                         inf where no amplifier of that noise figure closes it


def needed_gain(power, loss_db, nf):
    """The least gain, dB, of a mast amplifier of noise figure nf that brings the C/N to what the
    mode needs; inf where even a boundless gain leaves the amplifier's own noise figure too high.
    From Friis: F_max = F_amp + (L·F_tuner − 1)/G, solved for G."""
    f_max = from_db(power - noise_floor_dbm() - CN_NEEDED)
    behind = from_db(loss_db + TUNER_NF)
    if f_max <= from_db(nf):
        return math.inf
    return to_db((behind - 1) / (f_max - from_db(nf)))


def budget(mhz, gain_dbi, field=None, downlead_db=0.0, join_db=0.0, amplifier=None):
    """The channel's Budget; field None takes the planning's default at mhz."""
    default = field is None
    e = default_field(mhz) if default else field
    p = power_dbm(e, mhz, gain_dbi)
    loss = (downlead_db or 0.0) + join_db
    nf = system_nf(loss, amplifier)
    cn = p - noise_floor_dbm() - nf
    margin = cn - CN_NEEDED
    needed = None
    if margin < 0:
        needed = needed_gain(p, loss, AMPLIFIER_NF if amplifier is None else amplifier.nf)
    return Budget(e, default, mhz, gain_dbi, p, loss, amplifier, nf, cn, margin, needed)


def verdict(b):
    """The budget in words: "a picture with 9 dB to spare", or short, with the amplifier."""
    if b.margin >= 0:
        return f"a picture with {b.margin:.1f} dB to spare"
    nf = AMPLIFIER_NF if b.amplifier is None else b.amplifier.nf
    short = f"short by {-b.margin:.1f} dB"
    if math.isinf(b.needed):
        return (short + f": no mast amplifier of {nf:g} dB noise figure closes it (the signal "
                "itself is too weak): more gain, a higher mast or a better site")
    if b.amplifier is None:
        return short + f": a mast amplifier of at least {b.needed:.1f} dB ({nf:g} dB noise figure)"
    return short + (f" with the {b.amplifier.gain:g} dB amplifier: one of at least "
                    f"{b.needed:.1f} dB ({nf:g} dB noise figure)")


def line(b, channel):
    """The budget's line for the plan's text."""
    source = " (" + DEFAULT_SOURCE + ")" if b.default else ""
    amp = "" if b.amplifier is None else (f", the mast amplifier's {b.amplifier.gain:g} dB at "
                                          f"{b.amplifier.nf:g} dB noise figure")
    return (f"{channel}: {b.field:.1f} dBµV/m{source} gives {b.power:.1f} dBm at the antenna; "
            f"{b.loss:.1f} dB of join and downlead{amp}, a system noise figure of {b.nf:.1f} dB: "
            f"C/N {b.cn:.1f} dB against {CN_NEEDED:g} dB needed: {verdict(b)}")


def of_plan(antennas, centres, field=None, amplifier=None):
    """Set each channel's Budget on the plan's built.Antennas (centres: channel name -> MHz): the
    join's loss where the plan joins two or more antennas."""
    join = JOIN_DB if len(antennas) > 1 else 0.0
    for a in antennas:
        for f in a.channels:
            f.budget = budget(centres[f.channel], f.realized_gain, field, f.downlead_db, join,
                              amplifier)


def basis():
    """What the budgets rest on, in words, for the plan's text."""
    return ("The link budget: the field at the site (the builder's --field, or "
            f"{DEFAULT_SOURCE}: {BAND_III[1]:g} dBµV/m on band III, {UHF[1]:g} dBµV/m at "
            f"{UHF[0]:g} MHz on UHF, 20 log10(f/{UHF[0]:g}) more or less at another channel, "
            "at 10 m) to the power at the antenna with its worst realized gain, P = E − "
            f"20 log10(f MHz) + G − {-CONVERSION:.1f}; less the downlead's loss where one is named "
            f"and {JOIN_DB:g} dB for the join where the plan joins antennas; against the "
            f"thermal noise over {BANDWIDTH_HZ / 1e6:.2f} MHz ({noise_floor_dbm():.1f} dBm) "
            f"and a tuner of {TUNER_NF:g} dB noise figure, a mast amplifier cascaded ahead "
            f"where one is given; the C/N needed is {CN_NEEDED:g} dB, for {MODE}. A short "
            f"budget is offered the least gain of a mast amplifier of {AMPLIFIER_NF:g} dB "
            "noise figure that closes it.")
