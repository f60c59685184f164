#!/usr/bin/python3
"""How well each design works: runs the NEC-2 decks that nec_decks writes from the program's own
sizes through nec2c, and writes the tables of docs/designs.md and its plots; or evaluates the
channels a builder marks.

    designs.py --decks-tool build/designs/nec_decks --update docs/designs.md --plots docs
    designs.py --decks-tool build/designs/nec_decks --check docs/designs.md
    designs.py --decks-tool build/designs/nec_decks marked [--csv] [--build-for CHANNEL] CHANNEL...
    designs.py --decks-tool build/designs/nec_decks plan [--csv] [--height M] [--wire MM] CHANNEL...

--update rewrites the generated blocks of the document (between its "generated" markers) and
leaves the prose between them alone; with --tune it first runs the optimiser for the tuned
factors, writes the table of what it finds and prints the factors for tuned.TUNED. --check
compares the blocks with what the program's sizes give now and fails on any difference beyond
one unit of a number's last printed digit.
--plots needs matplotlib. `./dev designs` runs the first line, `./dev designs marked ...` the last.
"""

import argparse
import importlib.util
import os
import shutil
import sys
import textwrap
from pathlib import Path

import boom
import channels
import conductor
import feeds
import folded
import ground
import marked
import mean_workflow
import nec
import offchannel
import plan
import plan_text
import published
import serving
import sweeps
import tables
import tolerance
import tuning

# The command's name in its messages: the installed launcher's, or ./dev's in a checkout.
COMMAND = "./dev designs" if Path(sys.argv[0]).name == "designs.py" else Path(sys.argv[0]).name

# What the command does, for its --help: a builder's commands first.
OVERVIEW = """\
The program's four designs, with the program's own sizes, as NEC-2 models run by nec2c: how well
each serves the channels a site receives, and what to build for them.

commands:
  plan CHANNEL...        the fewest antennas that serve every channel marked: each one's design,
                         the channel it is built for, its sizes, wire and feed, and its figures
  marked CHANNEL...      each design built for the mean of the channels marked (or --build-for
                         one channel), run at each of them
  sheet DESIGN CHANNEL   a one-page PDF build sheet of one antenna
  doc                    in a checkout: rewrite (--update) or check (--check) the tables and plots
                         of docs/designs.md; the default where no command is named

COMMAND --help says more. Channels are television channels, as the window names them
("TV-ch 21", quoted for the shell) or as numbers ("21"): 1-12 and 21-60."""

COMMANDS = ["doc", "marked", "plan", "sheet"]
COMMON = ["--decks-tool", "--nec2c", "--jobs"]
CHANNELS_HELP = ("Channels are television channels, as the window names them (\"TV-ch 21\", in "
                 "any case, with or without the space; quote a name with a space) or as numbers "
                 "(\"21\"): 1-12 and 21-60. Bad input gets one line on standard error and exit "
                 "status 2.")

MARKED_HELP = "\n\n".join([
    textwrap.fill(
        "Builds each design for the mean of the channels marked, as the window's two grids take it "
        "(the metre band and the decimetre band apart, the channel a double-click on \"Средний "
        "канал\" makes current), or with --build-for for one channel, with the program's own "
        "sizes, and runs it with NEC-2 (nec2c) across every channel marked in that band. For each "
        "design it prints the sizes, the wire and the feed that serves best; for each channel, "
        "the worst SWR on the 75 Ω cable through that feed, the worst realized gain, the worst "
        "front-to-back ratio, where the main lobe points (forward, backward, side), whether the "
        "antenna serves the channel, and the feed-point impedance at the channel's centre. "
        f"Serves: {serving.DEFINITION}", 100),
    textwrap.fill(CHANNELS_HELP, 100),
    f"example: {COMMAND} marked --csv --build-for 24 21 24 27 > site.csv",
]) + "\n"

PLAN_HELP = "\n\n".join([
    textwrap.fill(
        "The fewest antennas that serve every channel marked: it searches the four designs, with "
        "the program's factors and the tuned ones docs/designs.md records, each fed directly "
        "(with a 1:1 choke), through a 4:1 half-wave coax loop or through a quarter wave of 50 Ω "
        "or 93 Ω cable, and built for any of the program's channels; every figure it prints is "
        "a nec2c run of that antenna at that channel. It prefers fewer antennas, then the higher "
        "worst realized gain (the gain less the mismatch loss), then the program's own factors. "
        "It first says whether the window's own answer serves (the program's sizes, built for "
        "the mean its grids give), and names a channel that nothing serves, with the reason. "
        "The antennas are modelled in free space unless --height puts them on a mast over "
        "average ground, and in the model's own wire unless --wire gives the builder's: then "
        "each design's sizes are corrected for that conductor, and every figure is a run in it. "
        f"Serves: {serving.DEFINITION} {serving.OVER_GROUND}", 100),
    textwrap.fill(CHANNELS_HELP, 100),
    f"example: {COMMAND} plan --csv 24 31 45 > plan.csv",
]) + "\n"


class Parser(argparse.ArgumentParser):
    """Bad input gets one line on standard error and exit status 2."""

    def error(self, message):
        print(f"{self.prog}: {message}", file=sys.stderr)
        sys.exit(2)


def need_nec2c(args):
    if shutil.which(args.nec2c) is None:
        print(f"{args.prog}: {args.nec2c} not found: install Debian's nec2c", file=sys.stderr)
        return False
    return True


def run_marked(args, decks):
    if not need_nec2c(args):
        return 77
    try:
        if args.decks:
            args.decks.mkdir(parents=True, exist_ok=True)
        antennas, names = marked.evaluate(decks, args.nec2c, args.jobs, args.channels,
                                          args.build_for, args.decks)
    except (channels.BadInput, OSError) as e:
        print(f"{args.prog}: {e}", file=sys.stderr)
        return 2
    sys.stdout.write(marked.csv_text(antennas, names) if args.csv else
                     marked.table_text(antennas, names))
    return 0


def run_plan(args, decks):
    if not need_nec2c(args):
        return 77
    if not 0.5 <= args.velocity <= 1:
        print(f"{args.prog}: a velocity factor lies between 0.5 and 1, not {args.velocity:g}",
              file=sys.stderr)
        return 2
    # No mast is a kilometre tall, no element's tube 100 mm across: nec_decks refuses more.
    for name, value, most, unit in (("--height", args.height, 1000, "m"),
                                    ("--wire", args.wire, 100, "mm")):
        if value is not None and not 0 < value <= most:
            print(f"{args.prog}: {name} must be more than 0 and at most {most} {unit}, "
                  f"not {value:g}", file=sys.stderr)
            return 2
    mounting = plan.Mounting(args.height, args.wire)
    if args.optimise and mounting != plan.Mounting():
        print(f"{args.prog}: --optimise tunes in free space in the model's wire: not with "
              "--height or --wire", file=sys.stderr)
        return 2
    try:
        all_channels = channels.table(decks)
        wanted = channels.parse(decks, args.channels, all_channels)
        if args.decks:
            args.decks.mkdir(parents=True, exist_ok=True)
        log = (lambda line: print(line, file=sys.stderr)) if args.optimise else None
        answer = plan.make(decks, args.nec2c, args.jobs, wanted, all_channels, log, mounting)
        built = plan_text.antennas(answer, decks, args.velocity)
        if args.decks:
            for i, a in enumerate(built, 1):
                deck = decks.deck(a.design, a.built_for, a.factors,
                                  [m / a.built_mhz for c in wanted if c.band ==
                                   channels.find(all_channels, a.built_for).band
                                   for m in c.points()],
                                  mounting=mounting.of(decks, a.design, a.built_for))
                (args.decks / f"antenna{i}-{a.design}-{a.built_for.replace(' ', '')}.nec"
                 ).write_text(deck)
    except (channels.BadInput, nec.DecksError, OSError) as e:
        print(f"{args.prog}: {e}", file=sys.stderr)
        return 2
    sys.stdout.write(plan_text.csv_text(answer, built) if args.csv else
                     plan_text.table_text(answer, built, dict(decks.pages())))
    return 0


def run_doc(args, decks):
    if args.tune and not args.update:
        print(f"{args.prog}: --tune writes the table of the factors it finds: it goes with "
              "--update",
              file=sys.stderr)
        return 2
    if not (args.update or args.check):
        print(f"{args.prog}: give --update or --check", file=sys.stderr)
        return 2
    if shutil.which(args.nec2c) is None:
        print(f"{args.nec2c} not found: install Debian's nec2c (./dev test does)")
        return 77
    cases = sweeps.simulate(decks, args.nec2c, args.jobs)
    doubled = sweeps.simulate(decks, args.nec2c, args.jobs, 2)
    variants = sweeps.variants(cases, decks, args.nec2c, args.jobs)
    new = tables.blocks(cases, doubled, variants, decks)
    runs = offchannel.Runs(decks, args.nec2c, args.jobs, cases)
    off = offchannel.run_sweeps(runs)
    new.update(offchannel.blocks(off))
    new.update(mean_workflow.blocks(runs, off))
    new.update(tolerance.blocks(tolerance.changes(cases, decks, args.nec2c, args.jobs)))
    new.update(tuning.blocks(decks, args.nec2c, args.jobs, args.tune,
                             log=lambda line: print(line, file=sys.stderr)))
    new.update(published.blocks(decks, args.nec2c))
    # The antenna as built and mounted: over the ground, in the builder's conductor, on a boom
    # or beside a mast, and its feed point.
    on_mast = ground.study(decks, args.nec2c, args.jobs)
    new.update(ground.blocks(on_mast))
    new.update(conductor.blocks(conductor.study(decks, args.nec2c, args.jobs), decks, args.nec2c))
    new.update(boom.doc(decks, args.nec2c, args.jobs))
    new.update(folded.doc(decks, args.nec2c, args.jobs))
    if args.plots:
        import plots
        args.plots.mkdir(parents=True, exist_ok=True)
        plots.plots(cases, args.plots)
        plots.offchannel_plots(off, runs.channels, args.plots)
        plots.elevation_plots(on_mast, args.plots)
    if args.update:
        tables.update(args.update, new)
        return 0
    failures = tables.check(args.check, new)
    if failures:
        print(f"{failures} generated block(s) of {args.check} are out of date: "
              "run ./dev designs and read the document's findings again")
        return 1
    print(f"{len(new)} generated blocks of {args.check} agree with the program's sizes")
    return 0


def add_doc(p):
    what = p.add_mutually_exclusive_group()
    what.add_argument("--update", type=Path, help="rewrite the document's generated blocks")
    what.add_argument("--check", type=Path, help="compare them with the program's sizes now")
    p.add_argument("--plots", type=Path, help="write the plots into this folder")
    p.add_argument("--tune", action="store_true",
                   help="with --update: run the optimiser for the tuned factors (minutes) and "
                   "print what it finds; without it, the factors recorded are run again")


def add_marked(p):
    p.add_argument("--csv", action="store_true",
                   help="print CSV, with the header " + ",".join(marked.CSV_HEADER))
    p.add_argument("--build-for", metavar="CHANNEL",
                   help="build every design for this channel instead of the mean")
    p.add_argument("--decks", type=Path, metavar="DIR",
                   help="also write the NEC-2 card decks run, one per design and channel built "
                   "for, into DIR (a modeller such as Debian's xnec2c reads them)")
    p.add_argument("channels", nargs="*", metavar="CHANNEL", help="a channel marked")


def add_plan(p):
    p.add_argument("--csv", action="store_true",
                   help="print CSV, with the header " + ",".join(plan_text.CSV_HEADER))
    p.add_argument("--velocity", type=float, default=feeds.VELOCITY,
                   help="the velocity factor of the cable a feed's section is cut from "
                   f"(default {feeds.VELOCITY:g}, solid polyethylene)")
    p.add_argument("--decks", type=Path, metavar="DIR",
                   help="also write the NEC-2 card deck of each antenna of the plan into DIR")
    p.add_argument("--height", type=float, metavar="M",
                   help="model the antennas on a mast M metres over average ground (the boom's "
                   "height; default: free space)")
    p.add_argument("--wire", type=float, metavar="MM",
                   help="size the antennas for the builder's wire or tube, MM across: each "
                   "design's sizes corrected to do what the program's sizes do in the model's "
                   "own wire, 6 mm on the metre band and 2 mm on the decimetre band, and left as "
                   "they are where MM is that wire (default: the model's wire)")
    p.add_argument("--optimise", action="store_true",
                   help="where the recorded variants need more than one antenna for a band, or "
                   "give it less than 6 dBi, also tune each design for the site (scipy's "
                   "differential evolution, a fixed seed; a minute or two)")
    p.add_argument("channels", nargs="*", metavar="CHANNEL", help="a channel marked")


def subcommands():
    """(name, usage, description, add_arguments, run) of each command."""
    out = [("doc", "%(prog)s (--update DOC | --check DOC) [--plots DIR] [--tune]", __doc__,
            add_doc, run_doc),
           ("marked", "%(prog)s [--csv] [--build-for CHANNEL] [--decks DIR] CHANNEL...",
            MARKED_HELP, add_marked, run_marked),
           ("plan", "%(prog)s [--csv] [--velocity V] [--decks DIR] [--height M] [--wire MM] "
            "[--optimise] CHANNEL...",
            PLAN_HELP,
            add_plan, run_plan)]
    # The build sheet, where its module is there: sheet.add_arguments(parser), sheet.run(args,
    # decks).
    if importlib.util.find_spec("sheet") is not None:
        import sheet
        out.append(("sheet", None, sheet.__doc__, sheet.add_arguments, sheet.run))
    return out


def split(argv):
    """The common options, the command (doc where none is named) and the command's arguments."""
    i = 0
    while i < len(argv):
        if argv[i] in COMMANDS:
            return argv[:i], argv[i], argv[i + 1:]
        if argv[i] in COMMON:
            i += 2
        elif argv[i].split("=")[0] in COMMON:
            i += 1
        else:
            break
    return argv[:i], "doc", argv[i:]


def main(argv):
    common, command, rest = split(argv)
    p = Parser(prog=COMMAND, description=OVERVIEW,
               formatter_class=argparse.RawDescriptionHelpFormatter,
               usage="%(prog)s [--nec2c NEC2C] [--jobs N] COMMAND ...")
    p.add_argument("--decks-tool", required=True, metavar="NEC_DECKS",
                   help="the built nec_decks (the installed command passes its own)")
    p.add_argument("--nec2c", default="nec2c", help="the NEC-2 program to run (default nec2c)")
    p.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)), metavar="N",
                   help="how many runs at once (default: the processors available)")
    if command == "doc" and "doc" not in argv and rest[:1] in (["-h"], ["--help"]):
        p.print_help()
        return 0
    args = p.parse_args(common)
    for name, usage, description, add, run in subcommands():
        if name == command:
            prog = f"{COMMAND} {name}" if name != "doc" else COMMAND
            sub = Parser(prog=prog, usage=usage, description=description,
                         formatter_class=argparse.RawDescriptionHelpFormatter)
            add(sub)
            args.__dict__.update(vars(sub.parse_intermixed_args(rest)))
            args.prog = prog
            return run(args, nec.Decks(args.decks_tool))
    p.error(f"no command {command}: " + ", ".join(n for n, *_ in subcommands()))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
