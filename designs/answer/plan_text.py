"""The builder's plan as the command prints it: a text for the builder, or CSV."""

import csv
import io
import textwrap

from designs.model import descriptor
from designs.model import figures
from designs.model.descriptor import LETTERS
from designs.model import budget
from designs.model import cables
from designs.model import serving
from designs.answer import optimise
from designs.answer import plan

CSV_HEADER = ["antenna", "design", "variant", "built_for", "feed", "a_mm", "b_mm", "c_mm", "d_mm",
              "e_mm", "wire_mm", "channel", "swr_worst", "realized_gain_dbi_worst",
              "fb_db_worst", "lobe", "serves", "field_dbuv_m", "power_dbm", "loss_db",
              "system_nf_db", "cn_db", "margin_db", "amplifier_needed_db"]
BUDGET_COLUMNS = 7


def antennas(answer, engine, cable):
    """Each Option of the plan as a built.Antenna, with its figures at every marked channel of its
    band, in the order of the channels they serve."""
    order = {c.name: i for i, c in enumerate(answer.marked)}
    options = sorted(answer.plan.options, key=lambda o: min(
        order[n] for n, x in answer.plan.assigned.items() if x is o))
    out = []
    for o in options:
        c = o.candidate
        a = plan.antenna_of(engine, c.design, c.variant, c.built, o.feed, cable,
                            answer.mounting)
        a.channels = [o.figures[m.name] for m in answer.marked if m.name in o.figures]
        if c.built.band in answer.corrections:
            plain = next(v for v in plan.variants(c.design) if v.name == c.variant.name)
            a.uncorrected = engine.decks.sizes(c.design, c.built.name, plain.as_dict())
        out.append(a)
    return out


def csv_text(answer, built):
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(CSV_HEADER)
    for i, a in enumerate(built, 1):
        sizes = [str(s) if s else "" for s in a.sizes]
        for f in a.channels:
            fb = "" if f.front_to_back is None else figures.plain(f.front_to_back, 1)
            w.writerow([i, a.caption, a.variant, a.built_for, a.feed.key, *sizes,
                        f"{a.wire_mm:g}", f.channel, figures.plain(f.swr, 2),
                        figures.plain(f.realized_gain, 2), fb,
                        f.lobe, "yes" if f.serves else "no", *budget_cells(f.budget)])
    for name in answer.unservable:
        w.writerow([""] * 11 + [name, "", "", "", "", "no"] + [""] * BUDGET_COLUMNS)
    return out.getvalue()


def budget_cells(b):
    """The budget's CSV cells: the amplifier's "inf" where none closes it, empty where none is
    needed."""
    if b is None:
        return [""] * BUDGET_COLUMNS
    needed = "" if b.needed is None else figures.plain(b.needed, 1)
    return [figures.plain(x, 1) for x in (b.field, b.power, b.loss, b.nf, b.cn, b.margin)] + [
        needed]


def budget_lines(a, assigned):
    """The link budget of each channel that the antenna serves for the plan."""
    return [wrap(budget.line(f.budget, f.channel), "  ") for f in a.channels
            if f.budget is not None and f.serves and assigned.get(f.channel) is a]


def wrap(text, indent=""):
    return textwrap.fill(text, 100, initial_indent=indent, subsequent_indent=indent)


def window_text(answer, captions):
    lines = []
    for band, (mean, options) in answer.window.items():
        left_out = answer.excluded.get(band, (None, {}))[1]
        marked = [c for c in answer.marked if c.band == band]
        served_all = [o for o in options if len(o.served()) == len(marked)]
        head = (f"The window's own answer for the {band} band: the program's sizes, built for "
                f"{mean.name}, the mean that its grid gives for "
                + ", ".join(c.short for c in marked) + ".")
        lines.append(wrap(head))
        for o in options:
            served = [c.short for c in marked if c.name in o.served()]
            lines.append(wrap(f"{captions[o.candidate.design]} through the {o.feed.name}: serves "
                              + (", ".join(served) + f" ({len(served)} of {len(marked)})"
                                 if served else f"none of {len(marked)}"), "  "))
        for d in left_out:
            lines.append(wrap(f"{captions[d]}: cannot be built here (see below)", "  "))
        lines.append(wrap(
            " and ".join(captions[o.candidate.design] for o in served_all) +
            " built so serves every one of them; the plan below may build it for another "
            "channel, with other factors or another design, where that gives more gain."
            if served_all else "No design built so serves every one of them: the plan below "
            "changes the channel built for, the factors, the design or the number of antennas."))
        lines.append("")
    return lines


def left_out_lines(answer, captions, unbuildable_only=False):
    """The designs the plan does not use, band by band: those that cannot be built there, with
    the reason, and the others (unless unbuildable_only)."""
    lines = []
    for band, (mean, why) in answer.excluded.items():
        used = {o.candidate.design for o in answer.plan.options
                if o.candidate.built.band == band}
        others = [captions[d] for d in captions if d not in used and d not in why]
        one = len(others) == 1
        parts = [] if unbuildable_only or not others else [
            ", ".join(others[:-1]) + (" and " if len(others) > 1 else "") + others[-1]
            + (f", which give{'s' if one else ''} no plan of fewer antennas or more gain" if used
               else f", which serve{'s' if one else ''} none of them so mounted")]
        parts += [f"{captions[d]}, which cannot be built for {mean.name} here: {reason}"
                  for d, reason in why.items()]
        if parts:
            lines.append(f"Not used on the {band} band: " + "; ".join(parts) + ".")
    return lines


def mounting_text(answer, captions):
    """How the antennas were modelled: where, and in what conductor."""
    m = answer.mounting
    where = ("Modelled in free space" if m.height is None else
             f"Modelled over average ground at {m.height:g} m (the boom's height)")
    if m.wire is None:
        return [wrap(where + ", in the model's own wire."), ""]
    own = [band for band, wire in answer.model_wires.items() if wire == m.wire]
    if not answer.corrections:
        return [wrap(where + f", in {m.wire:g} mm wire or tube, the model's own wire on the "
                     + " and the ".join(own) + " band: the program's sizes need no correction."),
                ""]
    lines = [wrap(where + f", in {m.wire:g} mm wire or tube: each design's factors corrected so "
                  "that it does what the program's sizes do in the model's own wire ("
                  + ", ".join(f"{answer.model_wires[band]:g} mm on the {band} band"
                              for band in answer.corrections)
                  + "); every figure below is a run in the builder's wire.")]
    for band, (b, found) in answer.corrections.items():
        cells = []
        none = False
        for d, correction in found.items():
            letters = [f"{k} {figures.signed(100 * (v / p - 1), 1)} %" if v is not None else
                       f"{k} none found, as the program sizes it"
                       for k, (p, v) in sorted(correction.items())]
            none = none or any(v is None for _, v in correction.values())
            cells.append(f"{captions[d]} " + (", ".join(letters) if letters else "none"))
        lines.append(wrap(f"The correction on the {band} band, found at {b.name}, of the "
                          "program's size: "
                          + "; ".join(cells) + "."
                          + (" \"None found, as the program sizes it\": no size from 0.8 to "
                             "1.25 times the program's brings that element back to what it "
                             "does in the model's own wire, so it is cut as the program sizes "
                             "it." if none else "")))
    for band in own:
        lines.append(wrap(f"On the {band} band {m.wire:g} mm is the model's own wire: its "
                          "antennas are uncorrected."))
    return lines + [""]


# What each variant's factors are, where the plan names them.
VARIANTS = {"program": "the program's factors",
            "gain": "gain factors (tuned for the most forward gain)",
            "span": "span factors (tuned to serve the widest span of channels around the one "
                    "built for)",
            "optimised": "optimised factors (tuned for this site)"}


def cut_text(a):
    """The feed's section as cut: its length, its cable, and whether that is the default."""
    if not a.cable_mm:
        return ""
    default = ", the default cable" if a.cable == cables.DEFAULT else ""
    return f", {a.cable_mm:.0f} mm of {a.cable.name}, velocity factor {a.velocity:g}{default}"


def antenna_text(i, a, assigned, sheet=None):
    used = [f"{letter} {size}" for letter, size in zip(LETTERS, a.sizes) if size]
    if a.uncorrected:
        used = [f"{letter} {size} (uncorrected {old})" if size != old else
                f"{letter} {size}" for letter, size, old in zip(LETTERS, a.sizes, a.uncorrected)
                if size]
    feed = a.feed.name + cut_text(a)
    lines = [f"Antenna {i}: {a.caption}, {VARIANTS.get(a.variant, a.variant + ' factors')}"
             + (" corrected for the wire" if a.uncorrected else "")
             + ("" if a.variant == "program" and not a.uncorrected else " (" + ", ".join(
                 f"{k} {v:.4g}" for k, v in a.factors.items()) + " λ)"),
             f"  built for {a.built_for} ({a.built_mhz:g} MHz): " + ", ".join(used) +
             " mm", f"  wire {a.wire_mm:g} mm; feed: {feed}",
             "  Channel    SWR   Gain, dBi   F/B, dB  Lobe      Serves"]
    mast = any(f.height_gain is not None for f in a.channels)
    if mast:
        lines[-1] = lines[-1].replace("F/B, dB", "Mast, dB   F/B, dB")
    if a.downlead:
        lines[-1] = lines[-1].replace("Serves", "Downlead, dB  Serves")
        lines.insert(-1, f"  downlead: {a.downlead.metres:g} m of {a.downlead.cable.name}")
    for f in a.channels:
        fb = "—" if f.front_to_back is None else figures.plain(f.front_to_back, 1)
        mark = "yes" if f.serves else "no"
        if f.serves and assigned.get(f.channel) is not a:
            mark = "yes (another antenna is better)"
        if serving.marginal(f):
            mark += ", marginal: " + ", ".join(serving.marginal(f))
        lead = "" if f.downlead_db is None else f"{f.downlead_db:12.1f}  "
        height = "" if not mast else f" {figures.plain(f.height_gain, 1):>9}"
        lines.append(f"  {f.channel:9} {figures.plain(f.swr, 2):>5} "
                     f"{figures.plain(f.realized_gain, 1):>11}{height} "
                     f"{fb:>9}  {f.lobe:9} {lead}{mark}")
    if descriptor.of(a.design).both_faces:
        lines.append(wrap("It receives equally from behind (F/B 0 dB): another transmitter or a "
                          "reflection behind it comes in as strongly as the one in front.", "  "))
    if sheet:
        lines.append(f"  its sheet: {sheet}")
    elif sheet is not None:
        lines.append("  its sheet: tuned for this site, which no --variant names: plan --sheets "
                     "DIR draws it")
    return lines


def fewer_text(answer, captions):
    """Where the plan's last antenna only turns a marginal verdict into a clear one: the plan of
    fewer, each antenna with the channels it serves and the marginal figures."""
    lines = []
    for band, p in answer.fewer.items():
        count = len(p.options)
        parts = []
        for o in p.options:
            c = o.candidate
            served = [f"{n}" + (f" (marginal: {', '.join(serving.marginal(o.figures[n]))})"
                                if serving.marginal(o.figures[n]) else "")
                      for n, x in p.assigned.items() if x is o]
            parts.append(f"{captions.get(c.design, c.design)}, {c.variant.name} factors, built "
                         f"for {c.built.name}, through the {o.feed.name}: " + ", ".join(served))
        lines += [wrap(f"On the {band} band {count} antenna{'s' if count > 1 else ''} would do, "
                       "one fewer than above, were the verdicts that fail only within the "
                       "model's uncertainty taken as serving: " + "; ".join(parts) + ". The "
                       "plan above serves every channel without them."), ""]
    return lines


def table_text(answer, built, captions, sheets=None):
    """The plan in words; sheets: for each antenna, the command that draws its sheet ("" where
    none can), or None for none printed."""
    lines = mounting_text(answer, captions) + window_text(answer, captions)
    count = len(built)
    if count:
        lines.append(wrap(f"The plan: {count} antenna{'s' if count > 1 else ''}, the worst "
                          f"realized gain {answer.plan.worst_gain():.1f} dBi (gain less mismatch "
                          "loss, the worst across each channel)."))
        lines.append("")
    assigned = {}
    for a in built:
        for f in a.channels:
            best = assigned.get(f.channel)
            if f.serves and (best is None or
                             f.realized_gain > next(x.realized_gain for x in best.channels
                                                    if x.channel == f.channel)):
                assigned[f.channel] = a
    for i, a in enumerate(built, 1):
        lines += antenna_text(i, a, assigned, sheets and sheets[i - 1]) + budget_lines(
            a, assigned) + [""]
    lines += fewer_text(answer, captions)
    if count > 1:
        lines.append(wrap(
            "Joining them: the antennas go into one cable through a combiner, or a diplexer "
            "where they are on different bands (a metre-band and a decimetre-band input), each "
            "input passing only its antenna's channels. A plain T joins them badly: each antenna "
            "then loads the other with its own mismatch at the other's channels, and both pick "
            "up the same signal out of step."))
        lines.append("")
    for band, (b, factors) in answer.optimised.items():
        lines.append(wrap(
            f"Tuned for the site (--optimise) on the {band} band: scipy's differential "
            f"evolution, seed {optimise.SEED}, each design built for {b.name}; what it found, in "
            "wavelengths: " + "; ".join(
                f"{captions[d]} " + ", ".join(f"{k} {v:g}" for k, v in f.items())
                for d, f in factors.items()) + ". The plan above takes one of them where it "
            "serves every channel with fewer antennas or more gain."))
        lines.append("")
    for name, why in answer.unservable.items():
        lines.append(wrap(f"{name} cannot be served: {why}."))
        lines.append("")
    for line in left_out_lines(answer, captions):
        lines.append(wrap(line))
        lines.append("")
    if any(f.budget is not None for a in built for f in a.channels):
        lines.append(wrap(budget.basis()))
        lines.append("")
    lines.append(wrap(f"Serves: {serving.DEFINITION}"
                      + ("" if answer.mounting.height is None else " " + serving.OVER_GROUND)
                      + " " + serving.MARGINAL))
    return "\n".join(lines).rstrip() + "\n"
