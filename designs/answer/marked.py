"""The channels a builder marks, evaluated: each design with the program's sizes, built for the
mean channel of each band as the window's grids take it (or for one channel the builder names),
fed through the feed that serves best, and run across every channel marked in that band."""

import csv
import io
import textwrap

from designs.model import figures
from designs.model import descriptor
from designs.model.descriptor import LETTERS
from designs.model import channels
from designs.answer import plan
from designs.model import serving
from designs.answer import plan_text

CSV_HEADER = ["design", "built_for", "feed", "a_mm", "b_mm", "c_mm", "d_mm", "e_mm", "wire_mm",
              "channel", "mhz", "swr", "realized_gain_dbi", "fb_db", "lobe", "serves", "r_ohm",
              "x_ohm"]


def evaluate(engine, args, build_for=None, kept=None):
    """The built.Antennas, design by design in the order of the pages and band by band, each with
    its figures at the marked channels of its band (all of them, built for one channel, which
    must be of their band). With kept (a dict), each deck run is kept there under its file
    name."""
    decks = engine.decks
    all_channels = channels.table(engine)
    marked = channels.parse(engine, args, all_channels)
    names = {c.name: c for c in all_channels}
    if build_for is not None:
        built = channels.find(all_channels, build_for, "--build-for", tv_only=True)
        channels.same_band(built, marked, lambda c: f"--build-for {build_for}")
        groups = [(built, marked)]
    else:
        means = decks.mean([c.name for c in marked])
        groups = [(names[means[band]], [c for c in marked if c.band == band])
                  for band in channels.BANDS if band in means]
    runs = [(design, b, chans) for design, _ in descriptor.pages() for b, chans in groups]

    def run(item):
        design, b, chans = item
        if kept is not None:
            ratios = [m / b.mhz for c in chans for m in c.points()]
            kept[f"{design}-{b.name.replace(' ', '')}.nec"] = decks.deck(design, b.name,
                                                                         at=ratios)
        return plan.evaluate(engine, design, plan.PROGRAM, b.name, None,
                             [c.name for c in chans], pattern=False)
    return engine.each(run, runs), names


def sizes_cells(a):
    return [str(s) if s else "" for s in a.sizes]


def csv_text(antennas, names):
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(CSV_HEADER)
    for a in antennas:
        for f in a.channels:
            fb = "" if f.front_to_back is None else figures.plain(f.front_to_back, 2)
            writer.writerow([a.caption, a.built_for, a.feed.key, *sizes_cells(a),
                             f"{a.wire_mm:g}", f.channel, f"{names[f.channel].mhz:g}",
                             figures.plain(f.swr, 2), figures.plain(f.realized_gain, 2), fb, f.lobe,
                             "yes" if f.serves else "no", f"{f.impedance.real:.1f}",
                             f"{f.impedance.imag:.1f}"])
    return out.getvalue()


def table_text(antennas, names):
    head = ["Design", "Built for", "Channel", "MHz", "SWR", "Gain, dBi", "F/B, dB", "Main lobe",
            "Serves", "Z at the centre, Ω"]
    lines = []
    for a in antennas:
        used = ", ".join(f"{x} {s}" for x, s in zip(LETTERS, a.sizes) if s)
        cable = plan_text.cut_text(a)
        lines += textwrap.wrap(f"{a.caption}, built for {a.built_for}: {used} mm, wire "
                               f"{a.wire_mm:g} mm; feed: {a.feed.name}{cable}", 100)
        cells = [[a.caption, a.built_for, f.channel, f"{names[f.channel].mhz:g}",
                  figures.plain(f.swr, 2),
                  figures.plain(f.realized_gain, 1),
                  "—" if f.front_to_back is None else figures.plain(f.front_to_back, 1), f.lobe,
                  "yes" if f.serves else "no",
                  figures.impedance(f.impedance)] for f in a.channels]
        widths = [max(len(x) for x in column) for column in zip(head, *cells)]
        right = {3, 4, 5, 6}

        def line(values):
            return "  ".join(v.rjust(w) if i in right else v.ljust(w)
                             for i, (v, w) in enumerate(zip(values, widths))).rstrip()
        lines += [line(head), line(["-" * w for w in widths])] + [line(c) for c in cells] + [""]
    lines += [*textwrap.wrap(f"Serves: {serving.DEFINITION}", 100),
              *textwrap.wrap("SWR on the 75 Ω cable through the feed; gain: the realized gain, "
                             "the forward gain less the mismatch loss.", 100)]
    return "\n".join(lines) + "\n"
