"""Each design on a mast over average ground: built for a metre-band and a decimetre-band channel
with the program's sizes, at the heights a builder mounts it, and what the ground does to its
elevation pattern towards the transmitter, its gain near the horizon, its front-to-back ratio and
its feed impedance, beside the same antenna in free space."""

from dataclasses import dataclass

from designs.model import figures
from designs.model import descriptor
from designs.engine import nec
from designs.model import serving

CHANNELS = ["TV-ch 07", "TV-ch 40"]
HEIGHTS = [3, 6, 10, 15]   # m, of the boom (the two squares' centre) above the ground


@dataclass
class Elevation:
    """One run over the ground: the feed impedance and the elevation patterns along the boom."""
    impedance: complex
    forward: list   # (degrees above the horizon, dBi) towards the transmitter, 0.1° steps
    back: list      # the same away from it
    height: float = None    # m over the ground of the centre its currents are mirrored about

    def gain_at(self, elevation):
        return dict(self.forward)[elevation]

    def lobe(self, cut=None):
        """The first lobe above the horizon, (elevation, dBi): the lowest local maximum of the
        forward cut (or of the cut given)."""
        cut = self.forward if cut is None else cut
        for (_, below), (e, g), (_, above) in zip(cut, cut[1:], cut[2:]):
            if g >= below and g > above:
                return e, g
        return max(cut, key=lambda p: p[1])

    def front_to_back(self):
        """The gain of the first lobe less the gain straight back at the same elevation."""
        angle, top = self.lobe()
        return top - dict(self.back)[angle]


def elevation(solution, height=None):
    def towards(phi):
        return sorted((round(90 - t, 1), g) for (t, p), g in solution.gains.items()
                      if p == phi and t <= 90)
    return Elevation(solution.impedance, towards(0.0), towards(180.0), height)


def centre(deck):
    """The height m of the middle of a deck's antenna, halfway between its highest and its lowest
    point, a mast down to the ground left out: the loops hang below the boom, mirrored about
    their own middle, and the ground's reflection is reckoned from there."""
    heights = []
    for card in deck.splitlines():
        if card.startswith("GW "):
            z = [float(card.split()[5]), float(card.split()[8])]
            if min(z) > 1e-6:
                heights += z
    return (max(heights) + min(heights)) / 2


def mounted(engine, design, channel, height, factors=None, ratios=(1.0,), mounting=None):
    """The design built for channel (factors replacing the program's, as nec_decks takes them),
    its boom height m over average ground, run at each of ratios times the channel's frequency
    in one nec2c run: one Elevation per ratio. mounting adds nec_decks' other options (wire,
    boom, ...), as nec.Decks.deck takes them."""
    deck = engine.decks.deck(design, channel, factors, list(ratios), lean=True,
                             mounting={**(mounting or {}), "height": height})
    return [elevation(s, centre(deck)) for s in engine.solve(deck)[:len(ratios)]]


@dataclass
class Row:
    design: str
    caption: str
    channel: str
    free: nec.Result    # the same antenna in free space
    over: dict          # height -> Elevation

    def ground_swr(self, height):
        """The mismatch the ground alone adds: the SWR of the impedance over the ground against
        the impedance in free space."""
        return nec.swr(self.over[height].impedance, self.free.impedance)

    def at_arrival(self, height):
        """The serving.Point at height, read at the arrival angle as the plan reads it."""
        return serving.ground_point(self.design, self.free.frequency, self.over[height])

    def line_swr(self, height=None):
        z = self.free.impedance if height is None else self.over[height].impedance
        return nec.swr(z, descriptor.of(self.design).line)


def study(engine):
    """Every design at CHANNELS, in free space and at each of HEIGHTS: [Row]."""
    pages = descriptor.pages()
    runs = [(key, channel, height) for key, _ in pages for channel in CHANNELS
            for height in [0] + HEIGHTS]

    def run(item):
        key, channel, height = item
        if height == 0:
            return engine.result(engine.decks.deck(key, channel, lean=True))
        return mounted(engine, key, channel, height)[0]
    results = dict(zip(runs, engine.each(run, runs)))
    return [Row(key, caption, channel, results[(key, channel, 0)],
                {h: results[(key, channel, h)] for h in HEIGHTS})
            for channel in CHANNELS for key, caption in pages]


def channel_table(rows, channel):
    head = ["Design", "Height", "Z, Ω", "SWR, line", "SWR against free space", "First lobe",
            "Arrival", "Antenna's gain there, dBi", "Mast's height gain, dB", "F/B there, dB"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for row in rows:
        if row.channel != channel:
            continue
        faces = descriptor.of(row.design).both_faces
        fb = "—" if faces else figures.printed(row.free.front_to_back, 1)
        lines.append(f"| {row.caption} | free space | {figures.impedance(row.free.impedance)} | "
                     f"{row.line_swr():.2f} | — | — | horizon | "
                     f"{figures.printed(row.free.forward, 1)} | — | {fb} |")
        for h in HEIGHTS:
            e = row.over[h]
            angle, top = e.lobe()
            p = row.at_arrival(h)
            fb = "—" if faces else figures.printed(p.front_to_back, 1)
            lines.append(f"| {row.caption} | {h} m | {figures.impedance(e.impedance)} | "
                         f"{row.line_swr(h):.2f} | {row.ground_swr(h):.2f} | "
                         f"{angle:g}°, {figures.printed(top, 1)} dBi | "
                         f"{serving.arrival_angle(e.height):.2f}° | "
                         f"{figures.printed(p.forward, 1)} | "
                         f"{figures.printed(p.height_gain, 1)} | {fb} |")
    return lines


def ranking(rows, channel, height=None, by_lobe=True):
    """The designs at channel, best first: in free space by the forward gain, over the ground
    by the gain of the first lobe or by the antenna's own gain at the arrival angle."""
    mine = [r for r in rows if r.channel == channel]
    if height is None:
        return [r.caption for r in sorted(mine, key=lambda r: -r.free.forward)]

    def gain(r):
        e = r.over[height]
        return e.lobe()[1] if by_lobe else r.at_arrival(height).forward
    return [r.caption for r in sorted(mine, key=lambda r: -gain(r))]


def ranking_table(rows):
    lines = ["| Channel | Height | Best first: by the first lobe's gain | "
             "by the antenna's gain at the arrival angle |", "|---|---|---|---|"]
    for channel in CHANNELS:
        free = ranking(rows, channel)
        lines.append(f"| {channel} | free space, by forward gain | {', '.join(free)} | — |")
        for h in HEIGHTS:
            cells = []
            for by_lobe in (True, False):
                order = ranking(rows, channel, h, by_lobe)
                cells.append("as in free space" if order == free else ", ".join(order))
            lines.append(f"| {channel} | {h} m | " + " | ".join(cells) + " |")
    return lines


def settled_height(row):
    """The least height of HEIGHTS from which, at it and above, the match verdict (SWR against
    the line within serving.SWR_LIMIT) is the free-space one; None where not even at the top."""
    free = row.line_swr() <= serving.SWR_LIMIT
    settled = None
    for h in reversed(HEIGHTS):
        if (row.line_swr(h) <= serving.SWR_LIMIT) != free:
            break
        settled = h
    return settled


def match_table(rows):
    lines = ["| Design | Channel | SWR, line: free space | over the ground, 3–15 m | "
             "Largest SWR against free space | Verdict as in free space from |",
             "|---|---|---|---|---|---|"]
    for row in rows:
        swrs = [row.line_swr(h) for h in HEIGHTS]
        settled = settled_height(row)
        lines.append(f"| {row.caption} | {row.channel} | {row.line_swr():.2f} | "
                     f"{min(swrs):.2f}–{max(swrs):.2f} | "
                     f"{max(row.ground_swr(h) for h in HEIGHTS):.2f} | "
                     + ("above 15 m" if settled is None else f"{settled} m") + " |")
    return lines


def blocks(rows):
    out = {f"ground {channel}": channel_table(rows, channel) for channel in CHANNELS}
    out["ground ranking"] = ranking_table(rows)
    out["ground match"] = match_table(rows)
    return out
