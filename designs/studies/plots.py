"""The plots of docs/designs.md, drawn with matplotlib: one colour per design throughout."""

import math
from pathlib import Path

from designs.model import descriptor
from designs.model import serving
from designs.model.sweeps import PATTERN_CHANNEL, by_design, is_tv
from designs.studies.offchannel import SWEEP_CHANNELS

COLOURS = {"quad3": "tab:blue", "quad2": "tab:orange", "yagi": "tab:green", "z-antenna": "tab:red"}


def plots(cases, out_dir):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    # Along the x axis in order of frequency, which the channel table's order is not at its end.
    designs = {k: sorted(cs, key=lambda c: c.frequency) for k, cs in by_design(cases).items()}
    any_cases = next(iter(designs.values()))
    names = [c.channel for c in any_cases]
    x = list(range(1, len(names) + 1))

    def bands(ax):
        for edge in (12.5, 52.5):   # metre band | decimetre band | telephone and LAN bands
            ax.axvline(edge, color="grey", linewidth=0.8, linestyle=":")
        ax.grid(True, axis="y", alpha=0.3)

    def channel_axis(ax):
        ax.set_xticks(x)
        ax.set_xticklabels(names, rotation=90, fontsize=7)
        ax.set_xlim(0.5, len(names) + 0.5)
        ax.set_xlabel("Channel, as the program names it, in order of frequency")
        bands(ax)

    def save(fig, name):
        fig.tight_layout()
        fig.savefig(Path(out_dir) / name, dpi=100)
        plt.close(fig)

    subtitle = "NEC-2 (nec2c), free space, the program's sizes"

    fig, ax = plt.subplots(figsize=(12, 5.5))
    for key, cs in designs.items():
        ax.plot(x, [c.result.forward for c in cs], marker="o", markersize=3,
                color=COLOURS[key], label=cs[0].caption)
        tv = [(i, c) for i, c in zip(x, cs) if is_tv(c)]
        ax.fill_between([i for i, _ in tv], [c.result.forward_range()[0] for _, c in tv],
                        [c.result.forward_range()[1] for _, c in tv], color=COLOURS[key],
                        alpha=0.15, linewidth=0)
    ax.set_ylabel("Forward gain along the boom, dBi")
    ax.set_title("Forward gain at each channel's frequency (shaded: across the 8 MHz TV channel)\n"
                 + subtitle)
    channel_axis(ax)
    ax.legend()
    save(fig, "designs-gain.png")

    fig, ax = plt.subplots(figsize=(12, 5.5))
    for key, cs in designs.items():
        ax.plot(x, [c.result.front_to_back for c in cs], marker="o", markersize=3,
                color=COLOURS[key], label=cs[0].caption)
    ax.axhline(0, color="black", linewidth=0.8)
    ax.set_ylabel("Front-to-back ratio, dB")
    ax.set_title("Front-to-back ratio at each channel's frequency (below 0: more gain backwards)\n"
                 + subtitle)
    channel_axis(ax)
    ax.legend()
    save(fig, "designs-fb.png")

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(12, 9), sharex=True,
                                      gridspec_kw={"height_ratios": [3, 2]})
    for key, cs in designs.items():
        top.plot(x, [c.result.swr(75) for c in cs], marker="o", markersize=3,
                 color=COLOURS[key], label=f"{cs[0].caption}, against 75 Ω")
        if descriptor.of(key).folded:
            top.plot(x, [c.result.swr(300) for c in cs], marker="s", markersize=3,
                     color=COLOURS[key], linestyle="--",
                     label=f"{cs[0].caption}, against 300 Ω (75 Ω cable through a 4:1 balun)")
        bottom.plot(x, [c.result.impedance.real for c in cs], marker="o", markersize=3,
                    color=COLOURS[key], label=cs[0].caption)
    highest = max(c.result.swr(75) for c in cases)
    top.set_yscale("log")
    top.set_ylim(1, max(8, 1.2 * highest))
    top.set_yticks([t for t in (1, 1.5, 2, 3, 5, 10, 20, 50, 100) if t <= max(8, 1.2 * highest)])
    top.get_yaxis().set_major_formatter(matplotlib.ticker.FormatStrFormatter("%g"))
    top.get_yaxis().set_minor_formatter(matplotlib.ticker.NullFormatter())
    top.axhline(2, color="black", linewidth=0.8, linestyle="--")
    top.text(len(names) + 0.3, 2.03, "SWR 2", fontsize=8, va="bottom", ha="right")
    top.set_ylabel("SWR at the feed (1 = matched)")
    top.set_title("Match to the cable at each channel's frequency: SWR against 75 Ω, and the feed "
                  "resistance against the 75 Ω line\n" + subtitle)
    top.legend(fontsize=8, loc="upper left")
    bands(top)
    bottom.axhline(75, color="black", linewidth=1.2)
    bottom.text(len(names) + 0.3, 77, "75 Ω, TV coaxial cable", fontsize=8, va="bottom",
                ha="right")
    bottom.axhline(300, color="black", linewidth=0.8, linestyle="--")
    bottom.text(len(names) + 0.3, 308, "300 Ω", fontsize=8, va="bottom", ha="right")
    bottom.set_yscale("log")
    bottom.set_ylim(30, 600)
    bottom.set_yticks([30, 50, 75, 100, 150, 200, 300, 500])
    bottom.get_yaxis().set_major_formatter(matplotlib.ticker.FormatStrFormatter("%g"))
    bottom.get_yaxis().set_minor_formatter(matplotlib.ticker.NullFormatter())
    bottom.legend(fontsize=8, loc="upper left", ncol=4)
    bottom.set_ylabel("Feed resistance R, Ω")
    channel_axis(bottom)
    save(fig, "designs-swr.png")

    for key, cs in designs.items():
        case = next(c for c in cs if c.channel == PATTERN_CHANNEL)
        r = case.result
        fig = plt.figure(figsize=(6, 6.4))
        ax = fig.add_subplot(projection="polar")
        floor = math.floor(r.lobe_gain) - 30
        angles = [math.radians(a) for a, _ in r.pattern] + [math.radians(360)]
        gains = [max(g, floor) for _, g in r.pattern] + [max(r.pattern[0][1], floor)]
        ax.plot(angles, gains, color=COLOURS[key])
        ax.set_rlim(floor, math.ceil(r.lobe_gain) + 1)
        ax.yaxis.set_major_formatter(matplotlib.ticker.FormatStrFormatter("%g dBi"))
        ax.tick_params(axis="y", labelsize=8)
        ax.set_theta_zero_location("N")
        ax.set_theta_direction(-1)
        ax.set_rlabel_position(157)
        front = ("0° = face-on, square to the plane of the squares" if key == "z-antenna"
                 else "0° = along the boom, towards the smallest element")
        ax.set_title(f"{case.caption}, {case.channel} ({case.frequency:g} MHz): horizontal plane\n"
                     f"total gain {r.forward:.1f} dBi at 0°, F/B {r.front_to_back:.1f} dB; "
                     f"{front}\n"
                     f"{subtitle}", fontsize=9)
        save(fig, f"designs-pattern-{key}.png")


def elevation_plots(rows, out_dir):
    """The elevation patterns towards the transmitter over average ground (ground.study's rows):
    one figure per channel, one panel per design, one curve per height."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    heights = sorted(next(iter(rows)).over)
    shades = dict(zip(heights, ["tab:red", "tab:orange", "tab:green", "tab:blue"]))
    for channel in dict.fromkeys(r.channel for r in rows):
        mine = [r for r in rows if r.channel == channel]
        fig, axes = plt.subplots(2, 2, figsize=(11, 7.5), sharex=True, sharey=True)
        # Up to the second lobe of the lowest mast: the higher lobes tell a builder nothing.
        highest = math.ceil(2.5 * max(r.over[heights[0]].lobe()[0] for r in mine))
        for ax, row in zip(axes.flat, mine):
            top = max(row.over[h].lobe()[1] for h in heights)
            for h in heights:
                e = row.over[h]
                shown = [(a, g) for a, g in e.forward if a <= highest]
                ax.plot([a for a, _ in shown], [g for _, g in shown], color=shades[h],
                        linewidth=1.2, label=f"{h} m")
            ax.axhline(row.free.forward, color="black", linewidth=0.8, linestyle="--",
                       label="free space, on the horizon")
            # Where a distant transmitter arrives from each mast, the angle the plan reads at.
            for h in heights:
                ax.axvline(serving.arrival_angle(h), color=shades[h], linewidth=0.6,
                           linestyle=":")
            ax.set_ylim(top - 25, top + 2)
            ax.set_xlim(0, highest)
            ax.set_title(row.caption, fontsize=10)
            ax.grid(True, alpha=0.3)
        for ax in axes[-1]:
            ax.set_xlabel("Elevation, degrees (dotted: the arrival angle)")
        for ax in axes[:, 0]:
            ax.set_ylabel("Gain towards the transmitter, dBi")
        handles, labels = axes[0][0].get_legend_handles_labels()
        fig.legend(handles, labels, loc="lower center", ncol=len(labels), fontsize=9)
        fig.suptitle(f"Elevation pattern along the boom, forward, built for {channel}, on a mast "
                     "over average ground (εr 13, 0.005 S/m)\nNEC-2 (nec2c), Sommerfeld–Norton "
                     "ground, the program's sizes; the height is the boom's", fontsize=10)
        fig.tight_layout(rect=(0, 0.04, 1, 1))
        fig.savefig(Path(out_dir) / f"designs-elevation-{channel.replace('TV-ch ', 'tv')}.png",
                    dpi=100)
        plt.close(fig)


# ---- off the channel built for -------------------------------------------------------------

def plot_file(channel):
    return f"designs-offchannel-{channel.lower().replace('tv-ch ', 'tv').replace('-', '')}.png"


def offchannel_plots(all_sweeps, all_channels, out_dir):
    """One figure per channel of SWEEP_CHANNELS: SWR against each design's line, forward gain,
    front-to-back ratio and what the lobe and the definition of serving say, against f/f0, with
    the program's channels along the top."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.lines import Line2D
    from matplotlib.ticker import FormatStrFormatter, NullFormatter

    for name in SWEEP_CHANNELS:
        group = [s for s in all_sweeps if s.built_for.name == name and s.grid]
        built = group[0].built_for
        fig, (swr_ax, gain_ax, fb_ax, lobe_ax) = plt.subplots(
            4, 1, figsize=(11, 11.5), sharex=True, gridspec_kw={"height_ratios": [3, 2, 3, 1.6]})
        x = group[0].ratios
        for s in group:
            colour = COLOURS[s.design]
            label = f"{s.caption}, {s.feed.name}"
            swr_ax.plot(x, [min(s.judge([p]).swr, 50) for p in s.grid], color=colour,
                        label=label)
            gain_ax.plot(x, [s.judge([p]).realized_gain for p in s.grid], color=colour,
                         label=s.caption)
            if not descriptor.of(s.design).both_faces:
                fb_ax.plot(x, [r.front_to_back for r in s.grid], color=colour, label=s.caption)
        swr_ax.set_yscale("log")
        swr_ax.set_ylim(1, 50)
        swr_ax.set_yticks([1, 1.5, 2, 3, 5, 10, 20, 50])
        swr_ax.yaxis.set_major_formatter(FormatStrFormatter("%g"))
        swr_ax.yaxis.set_minor_formatter(NullFormatter())
        swr_ax.axhline(serving.SWR_LIMIT, color="black", linewidth=0.8, linestyle="--")
        swr_ax.text(x[-1], serving.SWR_LIMIT * 1.03, f"SWR {serving.SWR_LIMIT:g}", fontsize=8,
                    ha="right", va="bottom")
        swr_ax.set_ylabel("SWR on the 75 Ω cable, through the feed")
        swr_ax.legend(fontsize=8, loc="upper center", ncol=2)
        gain_ax.set_ylabel("Realized gain, dBi")
        gain_ax.set_ylim(-10, 10)
        gain_ax.legend(fontsize=8, loc="lower center", ncol=4)
        fb_ax.axhline(serving.FB_LIMIT, color="black", linewidth=0.8, linestyle="--")
        fb_ax.text(x[0] + 0.005, serving.FB_LIMIT + 0.5, f"{serving.FB_LIMIT:g} dB", fontsize=8,
                   va="bottom")
        fb_ax.axhline(0, color="black", linewidth=0.5)
        fb_ax.set_ylim(-15, 35)
        fb_ax.set_ylabel("Front-to-back ratio, dB")
        fb_ax.legend(fontsize=8, loc="upper right", title="Z-АНТЕНА: 0 dB, both faces alike",
                     title_fontsize=8)
        for row, s in enumerate(group):
            kinds = {"serves": [], "alone": [], "forward": [], "backward": [], "side": []}
            for q, r in zip(x, s.grid):
                kind = ("serves" if s.serves([r]) else "alone" if s.directs([r]) else r.lobe)
                kinds[kind].append(q)
            colour = COLOURS[s.design]
            y = len(group) - 1 - row
            lobe_ax.scatter(kinds["serves"], [y] * len(kinds["serves"]), marker="s", s=22,
                            color=colour)
            lobe_ax.scatter(kinds["alone"], [y] * len(kinds["alone"]), marker="s", s=22,
                            facecolors="none", edgecolors=colour)
            lobe_ax.scatter(kinds["forward"], [y] * len(kinds["forward"]), marker=".", s=12,
                            color="grey")
            lobe_ax.scatter(kinds["backward"], [y] * len(kinds["backward"]), marker="<", s=18,
                            color="black")
            lobe_ax.scatter(kinds["side"], [y] * len(kinds["side"]), marker="x", s=18,
                            color="black")
        lobe_ax.set_yticks(range(len(group)))
        lobe_ax.set_yticklabels([s.caption for s in reversed(group)], fontsize=8)
        lobe_ax.set_ylim(-0.7, len(group) - 0.3)
        # The key in black: each row's squares take its design's colour.
        key = [Line2D([], [], linestyle="none", marker=m, markersize=5, markerfacecolor=f,
                      markeredgecolor=e, label=t)
               for m, f, e, t in [("s", "black", "black", "serves"),
                                  ("s", "none", "black", "lobe and F/B would serve"),
                                  (".", "grey", "grey", "lobe forward"),
                                  ("<", "black", "black", "lobe backward"),
                                  ("x", "black", "black", "lobe elsewhere")]]
        lobe_ax.legend(handles=key, fontsize=7, loc="upper center", bbox_to_anchor=(0.5, -0.42),
                       ncol=5)
        lobe_ax.set_xlabel(f"f/f0: frequency over that of {built.name} ({built.mhz:g} MHz), "
                           "the channel each design is built for")
        for ax in (swr_ax, gain_ax, fb_ax, lobe_ax):
            ax.axvline(1, color="grey", linewidth=0.8)
            ax.grid(True, alpha=0.3)
            ax.set_xlim(x[0], x[-1])
        # The program's channels along the top: television channels by number, others by name.
        top = swr_ax.secondary_xaxis("top")
        shown = [c for c in all_channels if x[0] <= c.mhz / built.mhz <= x[-1]]
        top.set_xticks([c.mhz / built.mhz for c in shown])
        top.set_xticklabels([c.short for c in shown], fontsize=7,
                            rotation=90 if len(shown) > 20 else 0)
        top.set_xlabel("The program's channels in this range, TV channels by number", fontsize=9)
        swr_ax.set_title(f"The program's sizes for {built.name}, run from 0.7 to 1.4 times its "
                         f"frequency (NEC-2, free space)\nserving: lobe forward, F/B ≥ "
                         f"{serving.FB_LIMIT:g} dB (not for the Z-АНТЕНА), SWR ≤ "
                         f"{serving.SWR_LIMIT:g} through the feed", fontsize=10)
        fig.tight_layout()
        fig.savefig(Path(out_dir) / plot_file(name), dpi=100)
        plt.close(fig)
