"""The tables of docs/designs.md and its generated blocks: written into the document (--update)
or compared with it (--check)."""

import difflib
import re
import sys

from designs.model import figures
from designs.model.descriptor import LETTERS
from designs.model import descriptor
from designs.model.sweeps import PATTERN_CHANNEL, by_design, is_tv


# The channels the text's tables show; the appended tables show all 58.
REPRESENTATIVE = ["TV-ch 01", "TV-ch 06", "TV-ch 12", "TV-ch 21", "TV-ch 40", "TV-ch 60",
                  "GSM-900", "GSM-1800", "WIFI-802.11b,g,n", "WIFI-802.11a,n"]


def fmt_lobe(r):
    if r.lobe_forward:
        return "forward"
    return f"az {r.lobe_azimuth:+.0f}°, el {r.lobe_elevation:+.0f}°: {r.lobe_gain:.1f} dBi"


def table(cases):
    yagi = descriptor.of(cases[0].design).folded
    # The letters the design uses, as its drawing marks them.
    used = [i for i in range(5) if cases[0].sizes[i]]
    head = ["Channel", "MHz", f"{', '.join(LETTERS[i] for i in used)}, mm", "Z, Ω", "SWR 75 Ω"]
    if yagi:
        head.append("SWR 300 Ω")
    head += ["Gain, dBi", "F/B, dB", "Main lobe"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for c in cases:
        r = c.result
        sizes = ", ".join(str(c.sizes[i]) for i in used)
        low, high = r.forward_range()

        def swr_cell(z0):
            if is_tv(c):
                return f"{figures.swr(r.swr(z0))} ({figures.swr(r.worst_swr(z0))})"
            return figures.swr(r.swr(z0))
        row = [c.channel, f"{c.frequency:g}", sizes, figures.impedance(r.impedance), swr_cell(75)]
        if yagi:
            row.append(swr_cell(300))
        row.append(f"{r.forward:.1f} ({low:.1f} to {high:.1f})" if is_tv(c) else f"{r.forward:.1f}")
        row.append(f"{r.front_to_back:.1f} ({r.worst_front_to_back():.1f})" if is_tv(c)
                   else f"{r.front_to_back:.1f}")
        row.append(fmt_lobe(r))
        lines.append("| " + " | ".join(row) + " |")
    return lines


# Deeper than this, a back lobe is a null whose depth no model of a real antenna pins down.
SHALLOW_BACK = 25


def convergence_table(base, doubled, source_halved):
    """The largest change that doubling the segments makes, per design, over all 58 channels and
    the sweeps across the television channels; and the change in Z at PATTERN_CHANNEL with the
    source's segment halved too (source_halved, {design: fraction})."""
    b, d = by_design(base), by_design(doubled)
    lines = [f"| Design | Segments, {base[0].segments_per_wave:g} / "
             f"{doubled[0].segments_per_wave:g} per λ | Gain | "
             f"F/B, where under {SHALLOW_BACK} dB | F/B, deeper | Z | Main lobe moved | "
             f"Z, the source halved too, {PATTERN_CHANNEL} |",
             "|---|---|---|---|---|---|---|---|"]
    for key, cases in b.items():
        gain = fb = deep = dz = 0.0
        moved = 0
        for c1, c2 in zip(cases, d[key]):
            r1, r2 = c1.result, c2.result
            points = [(r1.impedance, r1.forward, r1.back, r2.impedance, r2.forward, r2.back)]
            points += [(s1[1], s1[2], s1[3], s2[1], s2[2], s2[3])
                       for s1, s2 in zip(r1.sweep, r2.sweep)]
            for z1, f1, b1, z2, f2, b2 in points:
                gain = max(gain, abs(f1 - f2))
                change = abs((f1 - b1) - (f2 - b2))
                if f1 - b1 < SHALLOW_BACK:
                    fb = max(fb, change)
                else:
                    deep = max(deep, change)
                dz = max(dz, abs(z1 - z2) / abs(z1))
            moved += (r1.lobe_azimuth, r1.lobe_elevation) != (r2.lobe_azimuth, r2.lobe_elevation)

        def segments(cs):
            low, high = min(c.segments for c in cs), max(c.segments for c in cs)
            return f"{low}" if low == high else f"{low}–{high}"
        lines.append(f"| {cases[0].caption} | {segments(cases)} / {segments(d[key])} | "
                     f"{gain:.2f} dB | {fb:.2f} dB | " + (f"{deep:.2f} dB" if deep else "—") +
                     f" | {100 * dz:.2f} % | {moved} of {len(cases)} | "
                     f"{100 * source_halved[key]:.2f} % |")
    return lines


def wire_table(cases):
    """The wire each band is built of, and the least of its radiation efficiency (copper)."""
    lines = ["| Channels | MHz | Wire diameter, mm | Radiation efficiency, at least |",
             "|---|---|---|---|"]
    groups = []
    for c in by_design(cases)[cases[0].design]:
        if groups and groups[-1][0].diameter == c.diameter:
            groups[-1].append(c)
        else:
            groups.append([c])
    for group in groups:
        first, last = group[0], group[-1]
        names = first.channel if len(group) == 1 else f"{first.channel} to {last.channel}"
        low, high = min(c.frequency for c in group), max(c.frequency for c in group)
        mhz = f"{low:g}" if low == high else f"{low:g}–{high:g}"
        worst = min(c.result.efficiency for c in cases if c.diameter == first.diameter and
                    low <= c.frequency <= high)
        lines.append(f"| {names} | {mhz} | {first.diameter:g} | {worst:.1f} % |")
    return lines


def variant_table(variants, engine):
    """Each variant beside the program's own factor for its letter (from nec_decks)."""
    lines = ["| Design | Letter | Factor | Size, mm | Z, Ω | SWR 75 Ω | SWR 300 Ω | Gain, dBi | "
             "F/B, dB |", "|---|---|---|---|---|---|---|---|---|"]

    def row(base, letter, factor, size, r):
        return (f"| {base.caption} | {letter} | {factor} | {size} | "
                f"{figures.impedance(r.impedance)} | "
                f"{figures.swr(r.swr(75))} | "
                f"{figures.swr(r.swr(300)) if descriptor.of(base.design).folded else '—'} | "
                f"{r.forward:.1f} | {r.front_to_back:.1f} |")
    shown = set()
    for v in variants:
        i = LETTERS.index(v.letter)
        if (v.base.design, v.letter) not in shown:
            shown.add((v.base.design, v.letter))
            own = engine.decks.factors(v.base.design)[i]
            lines.append(row(v.base, v.letter, f"{own:.2f}, the program's", v.base.sizes[i],
                             v.base.result))
        lines.append(row(v.base, v.letter, f"{v.factor:.2f}", v.sizes[i], v.result))
    return lines


def blocks(cases, doubled, source_halved, variants, engine):
    out = {"wires": wire_table(cases),
           "convergence": convergence_table(cases, doubled, source_halved),
           "variants": variant_table(variants, engine)}
    for key, design_cases in by_design(cases).items():
        out[f"summary {key}"] = table([c for c in design_cases if c.channel in REPRESENTATIVE])
        out[f"all {key}"] = table(design_cases)
    return out


BLOCK = re.compile(r"(<!-- generated: (.+?) -->\n)(.*?)(<!-- end generated -->)", re.S)


def update(doc, new):
    text = doc.read_text()
    missing = set(new) - {m.group(2) for m in BLOCK.finditer(text)}
    if missing:
        raise SystemExit(f"{doc} has no generated block for: {', '.join(sorted(missing))}")
    # Blank lines around each table, so that no Markdown reader takes a marker for one of its rows.
    text = BLOCK.sub(lambda m: m.group(1) + "\n" + "\n".join(new[m.group(2)]) + "\n\n" + m.group(4),
                     text)
    doc.write_text(text)


NUMBER = re.compile(r"\d+\.\d+|\d+")


def same_line(committed, now):
    """Equal but for one unit of the last printed digit of a number with decimals."""
    a, b = NUMBER.split(committed), NUMBER.split(now)
    if a != b:
        return False
    for x, y in zip(NUMBER.findall(committed), NUMBER.findall(now)):
        if x == y:
            continue
        if "." not in x or "." not in y or len(x.split(".")[1]) != len(y.split(".")[1]):
            return False
        unit = 10 ** -len(x.split(".")[1])
        if abs(float(x) - float(y)) > 1.5 * unit:
            return False
    return True


def check(doc, new):
    found = {m.group(2): m.group(3).strip("\n").splitlines()
             for m in BLOCK.finditer(doc.read_text())}
    failures = 0
    for name, lines in new.items():
        old = found.get(name)
        if old is None:
            print(f"{doc}: no generated block '{name}'")
            failures += 1
            continue
        if len(old) == len(lines) and all(same_line(x, y) for x, y in zip(old, lines)):
            continue
        failures += 1
        print(f"{doc}: block '{name}' differs from what the program's sizes give now:")
        sys.stdout.writelines(difflib.unified_diff(
            [x + "\n" for x in old], [y + "\n" for y in lines], "committed", "now", n=0))
    return failures
