"""When an antenna serves a channel: the one definition every table, sweep and command uses.

An antenna, fed through one of the feeds of feeds.py (cut for the channel it is built for),
serves a television channel where, at the lower edge, the centre and the upper edge of the
channel's 8 MHz (CHANNEL_POINTS from the vision carrier the channel table names), worst of them:

- its main lobe points forward (within LOBE_LIMIT of the boom);
- its front-to-back ratio is at least FB_LIMIT;
- the SWR on the 75 Ω cable, through the feed, is at most SWR_LIMIT;
- the realized gain, the forward gain less the mismatch loss of that SWR, is at least GAIN_FLOOR.

The realized gain is what a receiver gets; the plan ranks by its worst across the channel. Over
the ground it is the antenna's own, the mast's height gain apart: the floor asks it of the
antenna, wherever it is put up. A channel of the other bands (a telephone or LAN
band) is judged at its one frequency. docs/designs.md ("Serving a channel") argues for the
figures and names their sources. The Z-АНТЕНА receives from both faces alike, so its
front-to-back ratio is no term of it.

On a mast over the ground (plan --height) the antenna's own figures are read from the elevation
cuts along the boom at the angle at which a distant transmitter arrives (arrival_angle), with the
ground's reflection taken out: the gain is the direct ray's, and the front-to-back ratio is the
forward gain against the backward one at that same angle. The ground's reflection at that angle,
weighed by the ground's roughness, is the mast's height gain (height_gain_db), a figure of its own
beside the antenna's. The lobe is forward where the first lobe of the forward cut is within
LOBE_LIMIT of the horizon and the backward cut's first lobe is no stronger.
"""

import math
from dataclasses import dataclass

from designs.model import descriptor
from designs.model import feeds
from designs.model.built import ChannelFigures

SWR_LIMIT = 2.0   # on the 75 Ω cable: a ninth of the power reflected, 0.51 dB
FB_LIMIT = 10.0   # dB: the least that the planning of digital television assumes (14 dB on UHF)
LOBE_LIMIT = 15   # degrees off the boom: three steps of the 5° search over the sphere
# dBi, the realized gain's floor: a half-wave dipole's. The planning of digital television counts
# a receiving antenna's gain over the half-wave dipole (the GE06 plan's rooftop antenna: 7 dB on
# band III, 10 on band IV, 12 on band V), so an antenna below 0 dBd does worse forward than the
# plain dipole that the planning's figures start from, and is no answer worth building.
GAIN_FLOOR = 2.15

# How far the model's own figures of an antenna move, measured over the 21 channels served by
# the plans of nine sites in free space (docs/designs.md, "Marginal verdicts"): doubling the
# segments moved the SWR by up to 0.051, the realized gain by 0.018 dB and the F/B by 0.60 dB; a
# wire 10 % thinner or thicker, cut to the same sizes, by 0.104, 0.089 dB and 1.22 dB. Their
# sums, rounded up to the next step of the figure as printed: a verdict so near a limit is
# marginal.
UNCERTAINTY = {"swr": 0.16, "gain": 0.2, "fb": 1.9}

# MHz from the vision carrier: the channel's lower edge, the centre of the digital multiplex that
# fills it, its upper edge.
CHANNEL_POINTS = (-1.25, 2.75, 6.75)
TV_PREFIX = "TV-ch "
# What a builder notices alike, to rank the letters by: so many dB of gain, dB of front-to-back
# ratio, and so much SWR.
NOTICED = {"gain": 0.5, "fb": 3.0, "swr": 0.2}

# The changes by which the letters are ranked: a millimetre, what a builder's cut is off by.
RANKED = ("−1 mm", "+1 mm")


def change(base, changed):
    """What changed between two serving.judge figures of the antenna at one channel: (SWR,
    realized gain, F/B), the F/B None for the two squares."""
    fb = None if base.front_to_back is None else changed.front_to_back - base.front_to_back
    return (changed.swr - base.swr, changed.realized_gain - base.realized_gain, fb)


def weight(delta):
    """How much a builder would notice a change (SWR, realized gain, F/B), in units of NOTICED."""
    swr, gain, fb = delta
    return max(abs(swr) / NOTICED["swr"], abs(gain) / NOTICED["gain"],
               0 if fb is None else abs(fb) / NOTICED["fb"])


def order(letters):
    """The letters to cut most carefully, the first first: letters maps each letter to its
    changes by label, {"−1 mm": (SWR, realized gain, F/B) changed by, ...}. A letter weighs the
    largest weight of its changes of RANKED; of equal weights the earlier letter comes first.
    [(letter, weight)]."""
    weights = {x: max(weight(by[label]) for label in RANKED) for x, by in letters.items()}
    return sorted(weights.items(), key=lambda kv: (-kv[1], kv[0]))


# ---- the ground, as a receiver on a mast sees it -------------------------------------------

# Where no transmitter is named: a main transmitter of the planning of digital television, whose
# service area reaches some 30–60 km, its antenna some 150–300 m up (ITU-R P.1546 gives its field
# curves for 75 to 1200 m, with 150 and 300 m the usual main stations; the GE06 plan's reference
# receiver is a rooftop antenna 10 m up). A builder who puts up a mast is at the far part of it:
# 40 km, 250 m. The direct ray then arrives some 0.2° above the horizon.
TRANSMITTER_KM = 40.0
TRANSMITTER_M = 250.0
# The standard refraction of the lower atmosphere, as an earth 4/3 as large (ITU-R P.453/P.834).
EARTH_M = 4 / 3 * 6371e3
# The ground's standard deviation of height about its mean, m, over the zone that reflects to the
# mast: fields, hedges, gardens and sheds, 1–3 m for rural and suburban land.
ROUGHNESS_M = 2.0
# The ground of the decks: relative permittivity and conductivity, S/m, as the decks give it.
GROUND_PERMITTIVITY = 13.0
GROUND_CONDUCTIVITY = 0.005
LIGHT_SPEED = 299.792458   # m·MHz
CUT_STEP = 0.1             # degrees: the elevation cuts' step over the ground


def arrival_angle(height, distance_km=TRANSMITTER_KM, transmitter_m=TRANSMITTER_M):
    """Degrees above the horizon at which the direct ray from a transmitter distance_km away
    (along the ground), transmitter_m up, reaches an antenna height m up, over the 4/3 earth.

    The earth's centre O, the receiver at r1 = R + height, the transmitter at r2 = R +
    transmitter_m, the angle between them at O θ = d / R. In the receiver's own frame (up along
    O to it, across towards the transmitter) the transmitter stands r2 sin θ across and
    r2 cos θ − r1 up, so tan ψ = (r2 cos θ − r1) / (r2 sin θ) ≈ (h2 − h1) / d − d / 2R. By
    default (40 km, 250 m, a 10 m mast, R = 8494.7 km): 240 / 40000 − 40000 / 16989333 =
    0.0060000 − 0.0023544 = 0.0036456 rad, 0.2089°."""
    r1, r2 = EARTH_M + height, EARTH_M + transmitter_m
    theta = distance_km * 1000 / EARTH_M
    return math.degrees(math.atan2(r2 * math.cos(theta) - r1, r2 * math.sin(theta)))


def reflection(mhz, elevation):
    """The ground's Fresnel reflection coefficient for a horizontally polarised wave at elevation
    degrees: (sin ψ − √(εc − cos² ψ)) / (sin ψ + √(εc − cos² ψ)), εc = εr − j 60 λ σ."""
    psi = math.radians(elevation)
    eps = complex(GROUND_PERMITTIVITY, -60 * LIGHT_SPEED / mhz * GROUND_CONDUCTIVITY)
    root = (eps - math.cos(psi) ** 2) ** 0.5
    return (math.sin(psi) - root) / (math.sin(psi) + root)


def roughness(mhz, elevation, sigma=ROUGHNESS_M):
    """How much of the reflection stays specular over a ground sigma m rough: the roughness
    factor ρs = exp(−2 (2π σh sin ψ / λ)²) (J. S. Ament, "Toward a theory of reflection by a
    rough surface", Proc. IRE 41, 1953; P. Beckmann and A. Spizzichino, "The scattering of
    electromagnetic waves from rough surfaces", 1963), the Rayleigh criterion made a figure."""
    g = 2 * math.pi * sigma * math.sin(math.radians(elevation)) / (LIGHT_SPEED / mhz)
    return math.exp(-2 * g * g)


def ground_factor(mhz, height, elevation, sigma=ROUGHNESS_M):
    """The field over the ground against the direct ray alone, at elevation degrees, an antenna
    whose currents are mirrored about height m: 1 + ρs Γ e^(−j 4π h sin ψ / λ), the image's ray
    longer by 2 h sin ψ. sigma 0: the smooth ground that NEC-2's far field reflects from."""
    psi = math.radians(elevation)
    phase = 4 * math.pi * height * math.sin(psi) / (LIGHT_SPEED / mhz)
    return 1 + roughness(mhz, elevation, sigma) * reflection(mhz, elevation) * complex(
        math.cos(phase), -math.sin(phase))


def height_gain_db(mhz, height, elevation, sigma=ROUGHNESS_M):
    """The mast's height gain at elevation degrees, dB: what the ground's reflection, weighed by
    its roughness, adds to the direct ray."""
    return 20 * math.log10(abs(ground_factor(mhz, height, elevation, sigma)))


# The same in words, for the tools' output.
DEFINITION = (f"across the channel's 8 MHz (its two edges and its centre, worst of them): the "
              f"main lobe forward (within {LOBE_LIMIT:g}° of the boom), F/B at least "
              f"{FB_LIMIT:g} dB (no term for the Z-АНТЕНА, which receives from both faces), "
              f"SWR on the 75 Ω cable, through the feed, at most {SWR_LIMIT:g}, and the realized "
              f"gain (gain less mismatch loss) at least {GAIN_FLOOR:g} dBi, a half-wave "
              f"dipole's.")
OVER_GROUND = (f"Over the ground the antenna's gain and F/B are read at the angle at which a "
               f"transmitter {TRANSMITTER_KM:g} km away, {TRANSMITTER_M:g} m up, arrives over "
               f"the 4/3 earth (forward against backward at that one angle), with the ground's "
               f"reflection taken out; that reflection, weighed by a ground {ROUGHNESS_M:g} m "
               f"rough, is the mast's height gain, given beside it. The main lobe is forward "
               f"where the first lobe of the elevation pattern along the boom rises no more "
               f"than {LOBE_LIMIT:g}° and none behind is stronger.")


def is_tv(name):
    return name.startswith(TV_PREFIX)


def channel_points(name, mhz):
    """The frequencies at which a channel is judged, MHz."""
    return [mhz + d for d in CHANNEL_POINTS] if is_tv(name) else [mhz]


def centre(name, mhz):
    """The middle of the frequencies at which a channel is judged, MHz: where its figures read the
    impedance and the build sheet draws the pattern."""
    points = channel_points(name, mhz)
    return points[len(points) // 2]


@dataclass(frozen=True)
class Point:
    """What a run gives at one frequency: the feed impedance, forward and back gains, the lobe."""
    frequency: float
    impedance: complex
    forward: float
    back: float
    lobe: str
    height_gain: float = None   # dB, the mast's at the arrival angle; None in free space

    @property
    def front_to_back(self):
        return self.forward - self.back


def lobe(result):
    """Where the main lobe of a nec.Result points: forward, within LOBE_LIMIT of the boom towards
    the smallest element (for the two squares, square to them); backward, within it of straight
    back; or to the side, which takes in up and down."""
    # The cosine of the angle between the largest gain and the boom.
    along = (math.cos(math.radians(result.lobe_elevation)) *
             math.cos(math.radians(result.lobe_azimuth)))
    within = math.cos(math.radians(LOBE_LIMIT)) - 1e-12
    if along >= within:
        return "forward"
    if -along >= within:
        return "backward"
    return "side"


def point(result):
    return Point(result.frequency, result.impedance, result.forward, result.back, lobe(result))


def sweep_points(result, channel):
    """The Points at which channel is judged, read from a nec.Result of a deck built for it with
    its sweep across the channel (nec_decks deck or variant, not lean). The sweep looks for no
    lobe: each point is given the lobe of the run's full pattern."""
    where = lobe(result)
    runs = [(result.frequency, result.impedance, result.forward, result.back)] + result.sweep
    points = []
    for mhz in channel_points(channel, result.frequency):
        at = min(runs, key=lambda r: abs(r[0] - mhz))
        if abs(at[0] - mhz) > 0.01:
            raise ValueError(f"the run of {channel} has no solution at {mhz:g} MHz")
        points.append(Point(at[0], at[1], at[2], at[3], where))
    return points


def ground_point(design, frequency, elevation, arrival=None):
    """The Point of a run over the ground at one frequency, from its elevation cuts along the boom
    (a ground.Elevation, its height the centre of the antenna's currents), read as OVER_GROUND
    says at arrival degrees (arrival_angle by default).

    NEC-2's far field over the ground is the direct ray and its image's, reflected by the Fresnel
    coefficient of the smooth ground: for an antenna mirrored about its centre, the direct gain
    times |ground_factor(σh 0)|². That factor is taken out at the cut's angle nearest the arrival
    (never the horizon, where both vanish): what is left is the antenna's own gain, its currents
    still those over the ground, and the same factor cancels from the F/B, forward and backward
    at one angle. The rough ground's factor at the arrival angle is then the mast's own figure.
    Weighing the run's result so keeps one nec2c run per antenna, where a sum of two rays of a
    free-space pattern would take a second one and lose what the ground does to the currents."""
    arrival = arrival_angle(elevation.height) if arrival is None else arrival
    at = max(CUT_STEP, round(arrival, 1))
    smooth = height_gain_db(frequency, elevation.height, at, sigma=0)
    forward = elevation.gain_at(at) - smooth
    back = dict(elevation.back)[at] - smooth
    angle, top = elevation.lobe()
    behind = elevation.lobe(elevation.back)[1]
    if angle > LOBE_LIMIT:
        where = "side"
    elif behind > top and not descriptor.of(design).both_faces:
        where = "backward"
    else:
        where = "forward"
    return Point(frequency, elevation.impedance, forward, back, where,
                 height_gain_db(frequency, elevation.height, arrival))


def judge(design, feed, built_mhz, points, channel=""):
    """The worst of the points, through the feed cut for built_mhz: a ChannelFigures."""
    seen = [feed.seen(p.impedance, p.frequency, built_mhz) for p in points]
    swr = max(feeds.swr(z) for z in seen)
    realized = min(p.forward - feeds.mismatch_loss_db(z) for p, z in zip(points, seen))
    fb = None if descriptor.of(design).both_faces else min(p.front_to_back for p in points)
    where = next((p.lobe for p in points if p.lobe != "forward"), "forward")
    heights = [p.height_gain for p in points if p.height_gain is not None]
    return ChannelFigures(channel, swr, realized, fb, where,
                          serves_figures(where, fb, swr, realized),
                          points[len(points) // 2].impedance,
                          height_gain=min(heights) if heights else None)


def directs_figures(where, fb, fb_limit=FB_LIMIT):
    """The lobe and front-to-back terms alone (fb None: the Z-АНТЕНА, which has none)."""
    return where == "forward" and (fb is None or fb >= fb_limit)


def serves_figures(where, fb, swr, realized, swr_limit=SWR_LIMIT, fb_limit=FB_LIMIT,
                   gain_floor=GAIN_FLOOR):
    return directs_figures(where, fb, fb_limit) and swr <= swr_limit and realized >= gain_floor


def shortfall(f):
    """How far a ChannelFigures is from serving, 0 where it serves: the SWR over its limit in
    tenths, the F/B under its limit in dB, and 10 for a lobe turned away; where these are met,
    the realized gain under its floor in dB. A lobe turned away or a mismatch takes the gain
    down with it: the floor counted beside them would count one fault twice."""
    far = (max(0.0, f.swr - SWR_LIMIT) * 10 + (f.lobe != "forward") * 10 +
           (0 if f.front_to_back is None else max(0.0, FB_LIMIT - f.front_to_back)))
    return far or max(0.0, GAIN_FLOOR - f.realized_gain)


def marginal(f):
    """The figures of a ChannelFigures that lie within UNCERTAINTY of their limits, where the
    verdict hangs on them, as the plan prints them ("SWR 1.93"); empty where it is clear. A
    verdict that serves is marginal on any term so near; one that does not, only where its lobe
    points forward and every term it fails is so near."""
    terms = [("swr", f.swr, SWR_LIMIT, -1, f"SWR {f.swr:.2f}"),
             ("gain", f.realized_gain, GAIN_FLOOR, 1, f"gain {f.realized_gain:.1f} dBi")]
    if f.front_to_back is not None:
        terms.append(("fb", f.front_to_back, FB_LIMIT, 1, f"F/B {f.front_to_back:.1f} dB"))
    # over: how far the figure is on the passing side of its limit, negative where it fails
    near = [(over, text) for kind, value, limit, sign, text in terms
            for over in [(value - limit) * sign] if abs(over) <= UNCERTAINTY[kind]]
    if f.serves:
        return [text for _, text in near]
    failing = [over for kind, value, limit, sign, _ in terms
               for over in [(value - limit) * sign] if over < 0]
    if f.lobe != "forward" or len([o for o, _ in near if o < 0]) < len(failing):
        return []
    return [text for over, text in near if over < 0]


MARGINAL = (f"A verdict is marginal where a figure lies within the model's own uncertainty of "
            f"its limit: SWR {UNCERTAINTY['swr']:g}, gain {UNCERTAINTY['gain']:g} dB, F/B "
            f"{UNCERTAINTY['fb']:g} dB, what doubling the segments and a wire 10 % thinner or "
            f"thicker move them by.")


def directs(design, points):
    """The lobe and front-to-back terms alone, the match set aside."""
    return all(p.lobe == "forward" for p in points) and (
        descriptor.of(design).both_faces or min(p.front_to_back for p in points) >= FB_LIMIT)


def best_feed(design, built_mhz, groups):
    """The feed through which the antenna serves the most of groups (each a list of points: a
    channel, or one frequency), then with the highest worst realized gain over those it serves;
    where it serves none, the feed with the highest realized gain at the group nearest the
    channel built for. Of equals the first of feeds.FEEDS, the plainest."""
    nearest = min(groups, key=lambda g: abs(g[len(g) // 2].frequency - built_mhz))

    def key(feed):
        verdicts = [judge(design, feed, built_mhz, g) for g in groups]
        served = [v.realized_gain for v in verdicts if v.serves]
        if served:
            return (len(served), min(served))
        return (0, judge(design, feed, built_mhz, nearest).realized_gain)
    return max(feeds.FEEDS, key=key)
