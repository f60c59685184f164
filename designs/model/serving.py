"""When an antenna serves a channel: the one definition every table, sweep and command uses.

An antenna, fed through one of the feeds of feeds.py (cut for the channel it is built for),
serves a television channel where, at the lower edge, the centre and the upper edge of the
channel's 8 MHz (CHANNEL_POINTS from the vision carrier the channel table names), worst of them:

- its main lobe points forward (within LOBE_LIMIT of the boom);
- its front-to-back ratio is at least FB_LIMIT;
- the SWR on the 75 Ω cable, through the feed, is at most SWR_LIMIT.

The realized gain, the forward gain less the mismatch loss of that SWR, is what a receiver gets;
the plan ranks by its worst across the channel. A channel of the other bands (a telephone or LAN
band) is judged at its one frequency. docs/designs.md ("Serving a channel") argues for the
figures and names their sources. The Z-АНТЕНА receives from both faces alike, so its
front-to-back ratio is no term of it.

On a mast over the ground (plan --height) the same three terms are read from the elevation cuts
along the boom, towards a distant transmitter: the gain is the worst forward gain at
TRANSMITTER_ELEVATIONS above the horizon, where such a transmitter is, in place of the gain on the
horizon of free space (over the ground that is a null); the front-to-back ratio is that gain less
the best backward gain at the same elevations; the lobe is forward where the first lobe of the
forward cut is within LOBE_LIMIT of the horizon and the backward cut's first lobe is no stronger.
"""

import math
from dataclasses import dataclass

from designs.model import descriptor
from designs.model import feeds
from designs.model.built import ChannelFigures

SWR_LIMIT = 2.0   # on the 75 Ω cable: a ninth of the power reflected, 0.51 dB
FB_LIMIT = 10.0   # dB: the least that the planning of digital television assumes (14 dB on UHF)
LOBE_LIMIT = 15   # degrees off the boom: three steps of the 5° search over the sphere

# MHz from the vision carrier: the channel's lower edge, the centre of the digital multiplex that
# fills it, its upper edge.
CHANNEL_POINTS = (-1.25, 2.75, 6.75)
# Degrees above the horizon at which a distant transmitter is seen from a mast.
TRANSMITTER_ELEVATIONS = (1.0, 2.0)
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


# The same in words, for the tools' output.
DEFINITION = (f"across the channel's 8 MHz (its two edges and its centre, worst of them): the "
              f"main lobe forward (within {LOBE_LIMIT:g}° of the boom), F/B at least "
              f"{FB_LIMIT:g} dB (no term for the Z-АНТЕНА, which receives from both faces) and "
              f"SWR on the 75 Ω cable, through the feed, at most {SWR_LIMIT:g}.")
OVER_GROUND = (f"Over the ground the gain and the F/B are read towards a distant transmitter, "
               f"at {TRANSMITTER_ELEVATIONS[0]:g}–{TRANSMITTER_ELEVATIONS[1]:g}° above the "
               f"horizon (the worst forward gain there, less the best backward one), and the "
               f"main lobe is forward where the first lobe of the elevation pattern along the "
               f"boom rises no more than {LOBE_LIMIT:g}° and none behind is stronger.")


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


def ground_point(design, frequency, elevation):
    """The Point of a run over the ground at one frequency, from its elevation cuts along the boom
    (a ground.Elevation), read as OVER_GROUND says."""
    forward = min(elevation.gain_at(e) for e in TRANSMITTER_ELEVATIONS)
    back = max(dict(elevation.back)[e] for e in TRANSMITTER_ELEVATIONS)
    angle, top = elevation.lobe()
    behind = elevation.lobe(elevation.back)[1]
    if angle > LOBE_LIMIT:
        where = "side"
    elif behind > top and not descriptor.of(design).both_faces:
        where = "backward"
    else:
        where = "forward"
    return Point(frequency, elevation.impedance, forward, back, where)


def judge(design, feed, built_mhz, points, channel=""):
    """The worst of the points, through the feed cut for built_mhz: a ChannelFigures."""
    seen = [feed.seen(p.impedance, p.frequency, built_mhz) for p in points]
    swr = max(feeds.swr(z) for z in seen)
    realized = min(p.forward - feeds.mismatch_loss_db(z) for p, z in zip(points, seen))
    fb = None if descriptor.of(design).both_faces else min(p.front_to_back for p in points)
    where = next((p.lobe for p in points if p.lobe != "forward"), "forward")
    return ChannelFigures(channel, swr, realized, fb, where,
                          serves_figures(where, fb, swr), points[len(points) // 2].impedance)


def directs_figures(where, fb, fb_limit=FB_LIMIT):
    """The lobe and front-to-back terms alone (fb None: the Z-АНТЕНА, which has none)."""
    return where == "forward" and (fb is None or fb >= fb_limit)


def serves_figures(where, fb, swr, swr_limit=SWR_LIMIT, fb_limit=FB_LIMIT):
    return directs_figures(where, fb, fb_limit) and swr <= swr_limit


def shortfall(f):
    """How far a ChannelFigures is from serving, 0 where it serves: the SWR over its limit in
    tenths, the F/B under its limit in dB, and 10 for a lobe turned away."""
    return (max(0.0, f.swr - SWR_LIMIT) * 10 + (f.lobe != "forward") * 10 +
            (0 if f.front_to_back is None else max(0.0, FB_LIMIT - f.front_to_back)))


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
