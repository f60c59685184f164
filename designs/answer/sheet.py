"""The build sheet: one page in PDF for one antenna, from which a builder cuts the metal. It holds
the page's drawing with its letters, every size and the cut list, the spacings, the wire, the
feed point and its gap, the balun and its cable, the polarisation and which way to point it, the
letter to cut most carefully and what a millimetre off there does, the figures at each channel
and the pattern in the horizontal plane. Written with matplotlib's PDF backend.

The drawing is the window's own bitmap of the design's page (descriptor.Design.drawing), read
from the folder `pictures` beside this module where that exists (an installed copy keeps them
there), else from the checkout's window/pictures.

    sheet DESIGN CHANNEL [--variant NAME] [--feed KEY] [--height M] [--wire MM] [--cable NAME]
          [--velocity V] [--downlead NAME:METRES] [--at CHANNEL...] -o FILE

The plan prints, for each of its antennas, the sheet command that draws it as the plan builds it,
and `plan --sheets DIR` writes those sheets.
"""

import importlib.util
import math
import re
import shutil
import sys
import textwrap
from pathlib import Path

from designs.model import figures
from designs.model import built
from designs.model import building
from designs.model import cables
from designs.model import channels
from designs.model import descriptor
from designs.answer import checks
from designs.model import feeds
from designs.engine import nec
from designs.answer import plan
from designs.answer import plan_search
from designs.answer import plan_text
from designs.model import serving
from designs.engine import stopping
from designs.model import tuned

# The folder that holds the package: the installed data folder, or the checkout's top.
HERE = Path(__file__).resolve().parents[2]
PICTURES = HERE / "pictures"
if not PICTURES.is_dir():
    PICTURES = HERE / "window" / "pictures"


# ---- the page ------------------------------------------------------------------------------

WIDTH, HEIGHT = 210, 297    # mm, A4
MARGIN = 12
PT = 25.4 / 72              # mm


class Page:
    """A page laid out in millimetres from its top left corner."""

    def __init__(self, figure):
        self.figure = figure

    def text(self, x, y, text, size=8.5, **style):
        self.figure.text(x / WIDTH, 1 - y / HEIGHT, text, fontsize=size, va="top", **style)

    @staticmethod
    def lines(text, width, size):
        # DejaVu Sans averages a little over half an em a character. A channel's name, and a
        # figure with its unit, stay on one line.
        kept = re.sub(r"(TV-ch|\d) (?=\d|mm|dB|Ω|MHz)", "\\1\u00a0", text)
        return [line.replace("\u00a0", " ") for line in textwrap.wrap(
            kept, max(8, int(width / (0.56 * size * PT))), break_on_hyphens=False)]

    def paragraph(self, x, y, width, text, size=8.5, head=None):
        """A paragraph, its head in bold, wrapped to width; returns the y below it."""
        step = size * PT * 1.3
        if head:
            self.text(x, y, head, size, weight="bold")
            y += step
        for line in self.lines(text, width, size):
            self.text(x, y, line, size)
            y += step
        return y + step * 0.4

    def fitted(self, x, y, width, text, size, bottom, least=6):
        """A paragraph as paragraph() sets it, in the largest size from size down to least, in
        steps of a quarter point, that ends above bottom (mm); returns the y below it."""
        while size > least and y + len(self.lines(text, width, size)) * size * PT * 1.3 > bottom:
            size -= 0.25
        return self.paragraph(x, y, width, text, size)

    def table(self, x, y, columns, rows, size=8.5):
        """Columns of (head, width in mm, "left" or "right"), cells wrapped to their column;
        returns the y below the table."""
        step = size * PT * 1.3
        for i, row in enumerate([[head for head, _, _ in columns]] + rows):
            cells = [self.lines(str(cell), width - 2, size) or [""]
                     for cell, (_, width, _) in zip(row, columns)]
            left = x
            for lines, (_, width, align) in zip(cells, columns):
                for k, line in enumerate(lines):
                    at = left + width - 2 if align == "right" else left
                    self.text(at, y + k * step, line, size, ha=align,
                              weight="bold" if i == 0 else "normal")
                left += width
            y += step * max(map(len, cells)) + (1.2 if i == 0 else 0.6)
            if i == 0:
                self.rule(x, left, y - 1.2)
        return y + step * 0.4

    def rule(self, x0, x1, y):
        from matplotlib.lines import Line2D
        self.figure.add_artist(Line2D([x0 / WIDTH, x1 / WIDTH], [1 - y / HEIGHT] * 2,
                                      linewidth=0.5, color="0.4"))

    def axes(self, x, y, width, height, **kwargs):
        return self.figure.add_axes([x / WIDTH, 1 - (y + height) / HEIGHT, width / WIDTH,
                                     height / HEIGHT], **kwargs)


def write_sheet(antenna: built.Antenna, path, engine, mounting=plan.Mounting()):
    """Writes the build sheet of the antenna, mounted and built as mounting (a plan.Mounting)
    says, as a one-page PDF at path. The cut list comes from the geometry of the antenna's own
    deck in its wire, and the letter to cut most carefully from nec2c runs of it with each letter
    1 mm off, both through the engine."""
    import matplotlib
    matplotlib.use("pdf")
    matplotlib.rcParams["pdf.fonttype"] = 42    # TrueType, whose text a PDF reader can copy
    import matplotlib.pyplot as plt

    mhz = {name: f for _, name, f in engine.channels()}
    position = engine.position(antenna.built_for)
    deck = engine.decks.variant(antenna.design, position, antenna.sizes,
                                mounting.of(engine, antenna.design, antenna.built_for))
    figure = plt.figure(figsize=(WIDTH / 25.4, HEIGHT / 25.4))
    page = Page(figure)
    elements = building.elements(antenna.design, antenna.sizes, deck)
    y = _head(page, antenna, elements, mounting,
              engine.facts(antenna.built_for).program_wavelength * 1000)
    letters = building.careful(engine, antenna, position)
    y = _notes(page, y + 2, antenna, elements, letters)
    _figures(page, y + 2, antenna, mhz, mounting)
    figure.savefig(path, format="pdf")
    plt.close(figure)


def _head(page, antenna, elements, mounting, wave_mm):
    """The title, the drawing, the sizes, the wire and the cut list; returns the y below."""
    from PIL import Image
    x0 = MARGIN
    page.text(x0, 10, f"{antenna.caption}, built for {antenna.built_for} "
              f"({antenna.built_mhz:g} MHz)", 15, weight="bold")
    factors = "the program's" if antenna.variant == "program" else (
        f"tuned for {antenna.variant}, "
        + ", ".join(f"{x} {f:.4g} λ" for x, f in antenna.factors.items()))
    if antenna.uncorrected:
        factors = (f"{plan_text.VARIANTS.get(antenna.variant, antenna.variant)}, corrected "
                   f"for {mounting.wire:g} mm wire: "
                   + ", ".join(f"{x} {f:.4g} λ" for x, f in antenna.factors.items()))
    page.paragraph(x0, 17, WIDTH - 2 * MARGIN, f"Factors: {factors}.  Feed: {antenna.feed.name}."
                   f"  Wavelength: {wave_mm:.0f} mm.", 9)

    # The window's own drawing of the page, its letters where the window shows them.
    d = descriptor.of(antenna.design)
    picture = Image.open(PICTURES / d.drawing).convert("RGB")
    drawing = page.axes(x0, 25, 95, 95 * picture.height / picture.width)
    drawing.imshow(picture.resize((picture.width * 4, picture.height * 4), Image.NEAREST),
                   interpolation="none")
    drawing.set_axis_off()

    size = dict(zip(descriptor.LETTERS, antenna.sizes))
    y = page.table(x0 + 100, 27, [("Letter", 14, "left"), ("mm", 14, "right"),
                                  ("What it is", 58, "left")],
                   [[x, size[x], role] for x, role in d.roles.items()],
                   10)
    y = page.paragraph(x0 + 100, y + 2, 86, f"Copper, {antenna.wire_mm:g} mm across, for every "
                       "element; its losses are in the figures below.", head="Wire")
    page.paragraph(x0 + 100, y, 86, d.pointing[0], head="Polarisation")

    y = page.table(x0, 102, [("Element", 42, "left"), ("Cut, mm", 20, "right"),
                             ("How it is bent", 124, "left")],
                   [[f"{e.letter}, {e.name}", building.mm(e.wire_mm), e.how]
                    for e in elements], 9)
    return page.paragraph(x0, y - 1, 186, "The length of wire as modelled; add what the joints "
                          "take.", 7.5)


def _notes(page, top, antenna, elements, letters):
    """How to build, feed and point it beside its pattern; returns the y below."""
    x0, column = MARGIN, 118
    d = descriptor.of(antenna.design)
    size = dict(zip(descriptor.LETTERS, antenna.sizes))
    fed = next(e for e in elements if e.gap_mm)
    spacing = next((e.height_mm for e in elements if e.letter == "B"), 0)
    z = next((c.impedance for c in antenna.channels if c.channel == antenna.built_for), None)
    at = "" if z is None else f" Its impedance at {antenna.built_for}: {figures.impedance(z, 0)} Ω."
    y = page.paragraph(x0, top, column, building.boom_text(antenna, size, spacing),
                       head="Along the boom" if d.boom else "Mounting")
    y = page.paragraph(x0, y, column, d.feed_point.format(
        gap=building.mm(fed.gap_mm)) + at, head="Feed point")
    y = page.paragraph(x0, y, column, building.feed_text(antenna), head="Feed")
    y = page.paragraph(x0, y, column, d.pointing[1], head="Point it")
    y = page.paragraph(x0, y, column, building.careful_text(antenna, letters),
                       head="Cut most carefully")

    centre = x0 + column + 37
    page.text(centre, top, "Horizontal pattern, dBi", 8.5, weight="bold", ha="center")
    polar = page.axes(x0 + column + 10, top + 10, 54, 54, projection="polar")
    azimuth, gain = zip(*antenna.pattern)
    floor, top_ring = 10 * math.floor((max(gain) - 30) / 10), 10 * math.ceil(max(gain) / 10)
    polar.plot([math.radians(a) for a in azimuth + azimuth[:1]],
               [max(g, floor) for g in gain + gain[:1]], color="tab:blue", linewidth=1)
    polar.set_theta_zero_location("N")
    polar.set_rlim(floor, top_ring)
    polar.set_rticks(range(floor, top_ring + 1, 10))
    polar.tick_params(labelsize=6.5)
    at = serving.centre(antenna.built_for, antenna.built_mhz)
    page.text(centre, top + 71, f"0°: forward. At the centre of {antenna.built_for}, {at:g} MHz.",
              7.5, ha="center")
    return max(y, top + 76)


def _figures(page, y, antenna, mhz, mounting):
    x0 = MARGIN
    lead = antenna.downlead
    page.text(x0, y, "Predicted, worst across each channel" + (
        f"; the downlead {lead.metres:g} m of {lead.cable.name}" if lead else ""), 8.5,
        weight="bold")
    columns = [("Channel", 26, "left"), ("MHz", 18, "right"), ("SWR", 14, "right"),
               ("Realized gain, dBi", 30, "right"), ("F/B, dB", 16, "right"),
               ("Main lobe", 22, "left"), ("Serves", 16, "left"), ("Z at centre, Ω", 44, "left")]
    rows = [[c.channel, f"{mhz[c.channel]:g}", figures.printed(c.swr, 2),
             figures.printed(c.realized_gain, 1), figures.printed(c.front_to_back, 1), c.lobe,
             "yes" if c.serves else "no",
             figures.impedance(c.impedance, 0)] for c in antenna.channels]
    if lead:
        columns[-1] = ("Z at centre, Ω", 26, "left")
        columns.append(("Downlead, dB", 18, "right"))
        for row, c in zip(rows, antenna.channels):
            row.append(figures.printed(c.downlead_db, 1))
    y = page.table(x0, y + 4.5, columns, rows, 8.5)
    # The notes close the page: set as large as the page's foot leaves room for.
    page.fitted(x0, y, 186, "Each figure is the worst of a television channel's two edges, 8 "
                "MHz apart, and its centre; a band's is at its frequency alone. SWR on "
                "the 75 Ω cable through the feed; realized gain is the gain less the mismatch "
                f"loss. Serves: main lobe within {serving.LOBE_LIMIT:g}° of forward, F/B at "
                f"least {serving.FB_LIMIT:g} dB (no term for the Z-АНТЕНА), SWR at most "
                f"{serving.SWR_LIMIT:g} and realized gain at least {serving.GAIN_FLOOR:g} dBi, "
                "a half-wave dipole's, at each of them. From nec2c (NEC-2) runs of these "
                "sizes " + ("in free space, copper losses included; on a mast the ground "
                            "reshapes the pattern in elevation." if mounting.height is None else
                            f"over average ground at {mounting.height:g} m (the boom's height), "
                            "copper losses included. " + serving.OVER_GROUND
                            + " The horizontal pattern above is in free space."), 7.5,
                HEIGHT - MARGIN)


# ---- the command ---------------------------------------------------------------------------

def add_arguments(parser):
    parser.add_argument("design", metavar="DESIGN",
                        help="quad3, quad2, yagi or z-antenna, or the page's caption, in any case")
    parser.add_argument("channel", metavar="CHANNEL",
                        help="the channel it is built for: \"TV-ch 40\", \"40\" or a band's name")
    parser.add_argument("--variant", type=checks.variant, default="program", metavar="NAME",
                        help="program (the program's factors, the default) or a tuned target "
                        "whose factors docs/designs.md records: " + ", ".join(tuned.TARGETS))
    parser.add_argument("--feed", type=checks.feed, metavar="KEY",
                        help="the feed: " + ", ".join(feeds.BY_KEY) + "; by default the one "
                        "that serves best")
    parser.add_argument("--height", type=checks.height, metavar="M",
                        help="on a mast, its boom M metres over average ground, as the plan's "
                        f"--height (over 0, at most {checks.MAST_M}; default: free space)")
    parser.add_argument("--wire", type=checks.wire, metavar="MM",
                        help="the builder's wire or tube, MM across: the sizes corrected as the "
                        "plan's --wire corrects them, found at the mean of the channels given "
                        "figures for (default: the model's own wire)")
    parser.add_argument("--cable", type=checks.cable, metavar="NAME",
                        help="the cable the balun or the quarter wave is cut from, its length "
                        "cut for its velocity factor: " + ", ".join(cables.BY_KEY)
                        + f" (default {cables.DEFAULT.key}, {cables.DEFAULT.name}, the cable "
                        "sold for TV downleads today; a quarter wave of 50 Ω or 93 Ω from the "
                        "table's cable of that impedance)")
    parser.add_argument("--velocity", type=checks.velocity, metavar="V",
                        help="the velocity factor of the cable that --cable names, as measured, "
                        f"{checks.VELOCITY[0]:g} to {checks.VELOCITY[1]:g} (default: the "
                        "cable's own)")
    parser.add_argument("--downlead", type=checks.downlead, metavar="NAME:METRES",
                        help="the cable down the mast, its type and length, as "
                        f"{cables.DEFAULT.key}:15: its loss at each channel beside the figures")
    parser.add_argument("--at", nargs="+", default=[], metavar="CHANNEL",
                        help="the channels of its band to give figures at, as the plan gives "
                        "them for its antenna (default the one built for)")
    parser.add_argument("-o", "--output", type=Path, required=True, metavar="FILE.pdf",
                        help="the PDF to write, in a folder that exists; written whole or not "
                        "at all")


def argv(antenna, mounting, output, model_wire=None):
    """The sheet command's arguments, after its name, that draw the plan's antenna (a
    built.Antenna of plan_text.antennas, with its figures and its downlead) as the plan mounts and
    builds it (mounting), into output; None for factors tuned for the site, which no --variant
    names. A wire that is model_wire, the model's own on the antenna's band, needs no --wire: the
    plan then builds it as the program sizes it."""
    if antenna.variant not in checks.VARIANTS:
        return None
    out = [antenna.design, channel_arg(antenna.built_for)]
    if antenna.variant != plan_search.PROGRAM:
        out += ["--variant", antenna.variant]
    out += ["--feed", antenna.feed.key]
    if antenna.cable_mm:
        out += ["--cable", antenna.cable.key]
        if antenna.cable.velocity != cables.BY_KEY[antenna.cable.key].velocity:
            out += ["--velocity", f"{antenna.cable.velocity:g}"]
    if antenna.downlead:
        out += ["--downlead", f"{antenna.downlead.cable.key}:{antenna.downlead.metres:g}"]
    out += ["--at", *(channel_arg(c.channel) for c in antenna.channels)]
    if mounting.height is not None:
        out += ["--height", f"{mounting.height:g}"]
    if mounting.wire not in (None, model_wire):
        out += ["--wire", f"{mounting.wire:g}"]
    return out + ["-o", str(output)]


def channel_arg(name):
    """A channel as a builder types it: a TV channel's number, another channel's name."""
    return name.removeprefix(channels.TV_PREFIX)


def asked(args, engine):
    """What the command's arguments ask for, checked (BadInput for what is typed wrong): the
    design's key, the Channel built for, the names of the channels to give figures at (in the
    order of the channel table, each once), the plan.Mounting and the cable."""
    design = checks.design(engine, args.design)
    table = channels.table(engine)
    built = channels.find(table, args.channel)
    typed = {channels.find(table, c, "--at").name: c for c in args.at}
    chosen = [c for c in table if c.name in typed]
    channels.same_band(built, chosen, lambda c: f"--at {typed[c.name]}")
    at = [c.name for c in chosen] or [built.name]
    mounting = plan.Mounting(getattr(args, "height", None), getattr(args, "wire", None))
    if mounting.wire is not None:
        checks.wire_fits(engine, mounting.wire, max(chosen + [built], key=lambda c: c.mhz))
    return design, built, at, mounting, checks.chosen_cable(args, args.feed)


def antenna_asked(args, engine, design, built, at, mounting, cable):
    """The antenna that asked() found, evaluated as the plan evaluates it: mounted, and in a
    wire of the builder's with its factors corrected as the plan corrects them at the mean of
    the channels given figures for (plan.band_correction)."""
    correction = None
    if mounting.wire is not None:
        mean = next(iter(engine.decks.mean(at).values()), built.name)
        correction = plan.band_correction(engine, mounting, [design], mean)[1].get(design)
    antenna = plan.evaluate(engine, design, args.variant, built.name, args.feed, at, cable,
                            mounting=mounting, correction=correction)
    if plan.usable(correction):
        plain = next(v for v in plan_search.variants(design) if v.name == args.variant)
        antenna.uncorrected = plan.antenna_of(engine, design, plain, built, antenna.feed, cable,
                                              mounting).sizes
    table = {c.name: c for c in channels.table(engine)}
    antenna.lead(args.downlead, {n: serving.centre(n, table[n].mhz) for n in at})
    return antenna


def run(args, engine):
    """The command: BadInput for what the builder typed wrong, nec.RunFailed where nec2c or
    matplotlib is missing or nec2c fails; the PDF staged and committed (stopping.py)."""
    prog = getattr(args, "prog", "sheet")
    nec2c = engine.nec2c
    found = asked(args, engine)
    target = checks.output_file(args.output, "-o")
    if shutil.which(nec2c) is None:
        raise nec.RunFailed(f"{nec2c} not found: install Debian's nec2c")
    if importlib.util.find_spec("matplotlib") is None:
        raise nec.RunFailed("matplotlib not found: install Debian's python3-matplotlib")
    antenna = antenna_asked(args, engine, *found)
    staged = stopping.Staged(target)
    write_sheet(antenna, staged.path, engine, found[3])
    stopping.commit()
    print(f"{prog}: wrote {args.output}", file=sys.stderr)
    return 0
