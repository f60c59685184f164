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
import re
import shlex
import shutil
import sys
import textwrap
from pathlib import Path

from designs.model import descriptor
from designs.model import boom
from designs.model import budget
from designs.model import cables
from designs.model import channels
from designs.answer import checks
from designs.model import conductor
from designs.model import folded
from designs.model import ground
from designs.answer import marked
from designs.studies import mean_workflow
from designs.engine import nec
from designs.engine.engine import Engine
from designs.studies import offchannel
from designs.answer import plan
from designs.answer import plan_text
from designs.studies import plots
from designs.studies import published
from designs.model import serving
from designs.model import sweeps
from designs.studies import tables
from designs.studies import tolerance
from designs.studies import tuning
from designs.engine import stopping

# The command's name in its messages: the installed launcher's, or ./dev's in a checkout.
COMMAND = "./dev designs" if Path(sys.argv[0]).name == "__main__.py" else Path(sys.argv[0]).name

EXIT_HELP = """\
exit status: 0 done; 1 nec2c or the disk failed; 2 bad input; 130 interrupted (Ctrl-C). Each
failure gets one line on standard error, and nothing is left half-written."""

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
("TV-ch 21", quoted for the shell) or as numbers ("21"): 1-12 and 21-60.

""" + EXIT_HELP

COMMANDS = ["doc", "marked", "plan", "sheet"]
COMMON = ["--decks-tool", "--nec2c", "--jobs"]
CHANNELS_HELP = ("Channels are television channels, as the window names them (\"TV-ch 21\", in "
                 "any case, with or without the space; quote a name with a space) or as numbers "
                 "(\"21\"): 1-12 and 21-60. Bad input gets one line on standard error and exit "
                 "status 2.")
FOLDER_HELP = ("made where it is missing, in a folder that exists; files of the same names in it "
               "are replaced")

MARKED_HELP = "\n\n".join([
    textwrap.fill(
        "Builds each design for the mean of the channels marked, as the window's two grids take it "
        "(the metre band and the decimetre band apart, the channel a double-click on \"Средний "
        "канал\" makes current), or with --build-for for one channel of their band, with the "
        "program's own sizes, and runs it with NEC-2 (nec2c) across every channel marked in that "
        "band. For each design it prints the sizes, the wire and the feed that serves best; for "
        "each channel, the worst SWR on the 75 Ω cable through that feed, the worst realized "
        "gain, the worst front-to-back ratio, where the main lobe points (forward, backward, "
        "side), whether the antenna serves the channel, and the feed-point impedance at the "
        f"channel's centre. Serves: {serving.DEFINITION}", 100),
    textwrap.fill(CHANNELS_HELP, 100),
    f"example: {COMMAND} marked --csv --build-for 24 21 24 27 > site.csv",
]) + "\n"


def _terms(rows, width=16):
    """A glossary: each term, and what it means beside it."""
    out = []
    for term, meaning in rows:
        lines = textwrap.wrap(meaning, 100 - width - 2)
        first = f"  {term:<{width - 2}}  " if len(term) <= width - 2 else f"  {term}\n" + " " * (
            width + 2)
        out.append(first + ("\n" + " " * (width + 2)).join(lines))
    return "\n".join(out)


PLAN_HELP = "\n\n".join([
    textwrap.fill(
        "What to build for a site: the fewest antennas that serve every channel marked. For each "
        "antenna it prints the design, the channel it is built for, its sizes A to E in mm, its "
        "wire and its feed, and its figures at every channel of its band that is marked. Each "
        "figure is a nec2c run of that antenna at that channel, none a prediction.", 100),
    "example: a site that receives channels 24, 31 and 45, the antennas on a 10 m mast, bent\n"
    f"from 4 mm wire:\n  {COMMAND} plan --height 10 --wire 4 24 31 45",
    textwrap.fill(
        "It first says whether the window's own answer serves (the program's sizes, built for "
        "the mean its grids give). Then it searches the four designs, each with the program's "
        "factors and the tuned ones docs/designs.md records, built for any of the program's "
        "channels and fed through each of the feeds: the 75 Ω cable direct (with a 1:1 choke), a "
        "4:1 half-wave coax loop, or a quarter wave of 50 Ω or 93 Ω cable. It prefers fewer "
        "antennas, then the higher worst realized gain, then the program's own factors. A channel "
        "that nothing serves is named with the reason; a design that cannot be built at the site "
        "(it would reach the ground from the mast, or the wire is too thick for it) is named "
        "with the reason among the designs the plan does not use.", 100),
]) + "\n"

PLAN_TERMS = "\n\n".join([
    "what the output says:\n" + _terms([
        ("program factors", "the program's own factors (fractions of the wavelength) of the "
         "design, as the window sizes it"),
        ("gain factors", "factors tuned for the most forward gain with a front-to-back ratio of "
         "20 dB (docs/designs.md, \"Tuned factors\")"),
        ("span factors", "factors tuned to serve the widest span of channels around the one "
         "built for (the same section)"),
        ("optimised", "factors tuned for this site by --optimise"),
        ("corrected for the wire", "with --wire: each element's factor scaled so that the "
         "antenna does in the builder's wire what the program's sizes do in the model's own "
         "wire for the band; "
         "\"uncorrected\" gives the size before"),
        ("none found, as the program sizes it", "no size within 0.8 to 1.25 times the program's "
         "brings that element back: it is cut as the program sizes it"),
        ("SWR", "on the 75 Ω cable, through the feed, the worst across the channel"),
        ("gain, dBi", "the realized gain: the forward gain less the mismatch loss, the worst "
         "across the channel"),
        ("F/B, dB", "front-to-back ratio, the worst across the channel; — for the Z-АНТЕНА, "
         "which receives from both faces"),
        ("lobe", "where the main lobe points: forward (within 15° of the boom), backward or "
         "side"),
        ("serves", serving.DEFINITION[0].upper() + serving.DEFINITION[1:]
         + " " + serving.OVER_GROUND),
        ("yes (another antenna is better)", "this antenna serves the channel, but another of "
         "the plan has more gain there"),
        ("its sheet", "the sheet command that draws the antenna's build sheet as the plan "
         "builds it, copied into a shell as it is; --sheets DIR writes them all"),
        ("TV-ch NN: … dBµV/m", "the channel's link budget: the field at the site to the power "
         "at the antenna, the join's and downlead's loss, the system's noise figure and the C/N "
         f"against the {budget.CN_NEEDED:g} dB that {budget.MODE} needs; the margin, and where "
         "it is short the least gain of a mast amplifier of "
         f"{budget.AMPLIFIER_NF:g} dB noise figure that closes it"),
    ], 18),
    textwrap.fill(CHANNELS_HELP, 100),
    EXIT_HELP,
]) + "\n"

PLAN_USAGE = ("%(prog)s [--csv] [--decks DIR] [--sheets DIR] [--height M] [--wire MM] "
              "[--cable NAME] [--velocity V] [--downlead NAME:METRES] [--field DBUV] "
              "[--amplifier GAIN:NF] [--optimise] CHANNEL...")


def formatter(prog):
    """The help as the texts above are laid out: 100 columns, the descriptions as written."""
    return argparse.RawDescriptionHelpFormatter(prog, width=100, max_help_position=24)


class Parser(argparse.ArgumentParser):
    """Bad input gets one line on standard error and exit status 2, naming the option and the
    value: "--height 10000: ..." rather than argparse's "argument --height: ..."."""

    def error(self, message):
        message = re.sub(r"^argument (-\w, )?(--[\w-]+)(/-\w)?: ", r"\2 ", message)
        message = re.sub(r"^argument (-\w)/(--[\w-]+): ", r"\2 ", message)
        print(f"{self.prog}: {message}", file=sys.stderr)
        sys.exit(2)


def need_nec2c(args):
    if shutil.which(args.nec2c) is None:
        raise nec.RunFailed(f"{args.nec2c} not found: install Debian's nec2c")


def write_decks(folder, decks_text):
    """The decks ({file name: text}) staged into the folder, for stopping.commit()."""
    staged = stopping.Staged(folder, folder=True)
    for name, text in decks_text.items():
        (staged.path / name).write_text(text)


def run_marked(args, engine):
    if args.decks:
        checks.output_folder(args.decks, "--decks")
    need_nec2c(args)
    kept = {} if args.decks else None
    antennas, names = marked.evaluate(engine, args.channels, args.build_for, kept)
    cable = args.cable or cables.DEFAULT
    for a in antennas:
        a.cut_from(cable)
    if args.decks:
        write_decks(args.decks, kept)
    sys.stdout.write(marked.csv_text(antennas, names) if args.csv else
                     marked.table_text(antennas, names))
    sys.stdout.flush()
    stopping.commit()
    return 0


def sheet_name(i):
    return f"sheet-{i}.pdf"


def sheet_commands(engine, answer, built, folder):
    """The sheet command's arguments for each antenna of the plan (None where none draws it),
    each into its file in folder (the current one where None)."""
    from designs.answer import sheet
    bands = {c.name: c.band for c in channels.table(engine)}
    return [sheet.argv(a, answer.mounting, Path(folder or "") / sheet_name(i),
                       answer.model_wires.get(bands[a.built_for]))
            for i, a in enumerate(built, 1)]


def write_sheets(engine, folder, built, commands):
    """Each antenna's sheet, staged into folder, for stopping.commit(): drawn from its sheet
    command's own arguments as that command draws it, so the file is the command's; an antenna
    tuned for the site, which no command names, from its own factors."""
    from designs.answer import sheet
    staged = stopping.Staged(folder, folder=True)
    parser = Parser(prog=f"{COMMAND} sheet")
    sheet.add_arguments(parser)
    for i, (a, command) in enumerate(zip(built, commands), 1):
        path = staged.path / sheet_name(i)
        if command is None:
            variant = plan.Variant(a.variant, tuple(sorted(a.factors.items())))
            drawn = plan.evaluate(engine, a.design, variant, a.built_for, a.feed,
                                  [c.channel for c in a.channels], a.cable)
            mhz = {c.name: c.mhz for c in channels.table(engine)}
            drawn.lead(a.downlead, {c.channel: serving.centre(c.channel, mhz[c.channel])
                                    for c in a.channels})
            sheet.write_sheet(drawn, path, engine)
            continue
        args = parser.parse_args(command)
        found = sheet.asked(args, engine)
        sheet.write_sheet(sheet.antenna_asked(args, engine, *found), path, engine, found[3])


def run_plan(args, engine):
    decks = engine.decks
    mounting = plan.Mounting(args.height, args.wire)
    if args.optimise and mounting != plan.Mounting():
        raise channels.BadInput("--optimise tunes in free space in the model's wire: not with "
                                "--height or --wire")
    all_channels = channels.table(engine)
    wanted = channels.parse(engine, args.channels, all_channels)
    if args.wire is not None:
        checks.wire_fits(engine, args.wire, max(wanted, key=lambda c: c.mhz))
    if args.decks:
        checks.output_folder(args.decks, "--decks")
    if args.sheets:
        checks.output_folder(args.sheets, "--sheets")
    need_nec2c(args)
    if args.sheets and importlib.util.find_spec("matplotlib") is None:
        raise nec.RunFailed("matplotlib not found: install Debian's python3-matplotlib")
    log = (lambda line: print(line, file=sys.stderr)) if args.optimise else None
    answer = plan.make(engine, wanted, all_channels, log, mounting)
    built = plan_text.antennas(answer, engine, checks.chosen_cable(args))
    centres = {c.name: serving.centre(c.name, c.mhz) for c in wanted}
    for a in built:
        a.lead(args.downlead, centres)
    budget.of_plan(built, centres, args.field, args.amplifier)
    if args.decks:
        kept = {}
        for i, a in enumerate(built, 1):
            band = channels.find(all_channels, a.built_for).band
            kept[f"antenna{i}-{a.design}-{a.built_for.replace(' ', '')}.nec"] = decks.deck(
                a.design, a.built_for, a.factors,
                [m / a.built_mhz for c in wanted if c.band == band for m in c.points()],
                mounting=mounting.of(engine, a.design, a.built_for))
        write_decks(args.decks, kept)
    sheets = sheet_commands(engine, answer, built, args.sheets)
    if args.sheets:
        write_sheets(engine, args.sheets, built, sheets)
    captions = dict(descriptor.pages())
    if args.csv:
        sys.stdout.write(plan_text.csv_text(answer, built))
        for line in plan_text.left_out_lines(answer, captions, unbuildable_only=True):
            print(f"{args.prog}: {line}", file=sys.stderr)
    else:
        sys.stdout.write(plan_text.table_text(answer, built, captions, [
            "" if a is None else f"{COMMAND} sheet " + shlex.join(a) for a in sheets]))
    sys.stdout.flush()
    stopping.commit()
    return 0


def run_doc(args, engine):
    if args.tune and not args.update:
        raise channels.BadInput("--tune writes the table of the factors it finds: it goes with "
                                "--update")
    if not (args.update or args.check):
        raise channels.BadInput("give --update or --check")
    for option in ("update", "check"):
        if getattr(args, option):
            checks.input_file(getattr(args, option), f"--{option}")
    if args.plots:
        checks.output_folder(args.plots, "--plots")
    if shutil.which(args.nec2c) is None:
        print(f"{args.nec2c} not found: install Debian's nec2c (./dev test does)")
        return 77
    cases = sweeps.simulate(engine)
    doubled = sweeps.simulate(engine, 2)
    variants = sweeps.variants(cases, engine)
    halved = sweeps.source_halved(engine)
    new = tables.blocks(cases, doubled, halved, variants, engine)
    runs = offchannel.Runs(engine, cases)
    off = offchannel.run_sweeps(runs)
    new.update(offchannel.blocks(off))
    new.update(mean_workflow.blocks(runs, off))
    new.update(tolerance.blocks(tolerance.changes(cases, engine)))
    new.update(tuning.blocks(engine, args.tune, log=lambda line: print(line, file=sys.stderr)))
    new.update(published.blocks(engine))
    # The antenna as built and mounted: over the ground, in the builder's conductor, on a boom
    # or beside a mast, and its feed point.
    on_mast = ground.study(engine)
    new.update(ground.blocks(on_mast))
    new.update(conductor.blocks(conductor.study(engine),
                                conductor.published_table(conductor.published_loops(engine))))
    new.update(boom.doc(engine))
    new.update(folded.doc(engine))
    if args.plots:
        args.plots.mkdir(exist_ok=True)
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
    what.add_argument("--update", type=Path, help="rewrite the document's generated blocks (a "
                      "file that exists)")
    what.add_argument("--check", type=Path, help="compare them with the program's sizes now (a "
                      "file that exists)")
    p.add_argument("--plots", type=Path, help="write the plots into this folder, " + FOLDER_HELP)
    p.add_argument("--tune", action="store_true",
                   help="with --update: run the optimiser for the tuned factors (minutes) and "
                   "print what it finds; without it, the factors recorded are run again")


def add_marked(p):
    p.add_argument("--csv", action="store_true",
                   help="print CSV, with the header " + ",".join(marked.CSV_HEADER))
    p.add_argument("--build-for", metavar="CHANNEL",
                   help="build every design for this channel, of the band of those marked, "
                   "instead of the mean")
    p.add_argument("--decks", type=Path, metavar="DIR",
                   help="also write the NEC-2 card decks run, one per design and channel built "
                   "for, into DIR (a modeller such as Debian's xnec2c reads them), "
                   + FOLDER_HELP)
    p.add_argument("--cable", type=checks.cable, metavar="NAME", help=cable_help())
    p.add_argument("channels", nargs="*", metavar="CHANNEL", help="a channel marked")


def cable_help():
    return ("the cable the feeds' sections are cut from, every length printed cut for its "
            "velocity factor: " + "; ".join(f"{c.key}, {c.name}, velocity {c.velocity:g}"
                                            for c in cables.CABLES)
            + f" (default {cables.DEFAULT.key}, the cable sold for TV downleads today). A "
            "section of another impedance is cut from the table's cable of its impedance")


def add_cable(group):
    """--cable and --velocity, for every command that prints a length of cable."""
    group.add_argument("--cable", type=checks.cable, metavar="NAME", help=cable_help())
    group.add_argument("--velocity", type=checks.velocity, metavar="V",
                       help="the velocity factor of the cable that --cable names, as measured, "
                       f"{checks.VELOCITY[0]:g} to {checks.VELOCITY[1]:g} (default: the "
                       "cable's own)")


def add_plan(p):
    site = p.add_argument_group("the site")
    site.add_argument("channels", nargs="*", metavar="CHANNEL",
                      help="a channel received: 1-12 or 21-60, or \"TV-ch 21\"")
    site.add_argument("--height", type=checks.height, metavar="M",
                      help="the antennas on a mast, their boom M metres over average ground "
                      f"(over 0, at most {checks.MAST_M}; default: free space)")
    site.add_argument("--wire", type=checks.wire, metavar="MM",
                      help="the builder's wire or tube, MM across: each design's sizes corrected "
                      "to do what the program's sizes do in the model's own wire, 6 mm on the "
                      "metre band and 2 mm on the decimetre band, and left as they are where MM "
                      "is that wire (thinner than the gap between the closest elements; "
                      "default: the model's own wire)")
    feed = p.add_argument_group("the feed")
    add_cable(feed)
    feed.add_argument("--downlead", type=checks.downlead, metavar="NAME:METRES",
                      help="the cable down the mast to the receiver, its type and length, as "
                      f"{cables.DEFAULT.key}:15: its loss at each channel is printed beside the "
                      "figures and counted in the link budget (default: none named, no loss "
                      "printed or counted)")
    site.add_argument("--field", type=checks.field, metavar="DBUV",
                      help="the field strength at the site, dBµV/m, from the network's coverage "
                      "map or a meter: each channel's link budget starts from it (default: "
                      "GE06's minimum median field for fixed rooftop reception, 50 on band III, "
                      "56 at 650 MHz and 20 log10(f/650) more or less on UHF)")
    feed.add_argument("--amplifier", type=checks.amplifier, metavar="GAIN:NF",
                      help="a mast amplifier at the antenna, its gain and noise figure in dB, "
                      "as 20:3: counted in the link budget (default: none)")
    out = p.add_argument_group("the output")
    out.add_argument("--csv", action="store_true",
                     help="print CSV, with the header " + ",".join(plan_text.CSV_HEADER))
    out.add_argument("--decks", type=Path, metavar="DIR",
                     help="also write the NEC-2 card deck of each antenna into DIR, "
                     + FOLDER_HELP)
    out.add_argument("--sheets", type=Path, metavar="DIR",
                     help="also write each antenna's build sheet into DIR, sheet-1.pdf for "
                     "antenna 1 and so on, as the sheet command printed beside it draws it "
                     "(needs matplotlib), " + FOLDER_HELP)
    search = p.add_argument_group("the search")
    search.add_argument("--optimise", action="store_true",
                        help="where the recorded variants need more than one antenna for a band, "
                        "or give it less than 6 dBi, also tune each design for the site (scipy's "
                        "differential evolution, a fixed seed; a minute or two; free space and "
                        "the model's wire alone)")


def subcommands():
    """(name, usage, description, add_arguments, run, epilog) of each command."""
    out = [("doc", "%(prog)s (--update DOC | --check DOC) [--plots DIR] [--tune]", __doc__,
            add_doc, run_doc, None),
           ("marked", "%(prog)s [--csv] [--build-for CHANNEL] [--decks DIR] [--cable NAME] "
            "CHANNEL...",
            MARKED_HELP, add_marked, run_marked, None),
           ("plan", PLAN_USAGE, PLAN_HELP, add_plan, run_plan, PLAN_TERMS)]
    # The build sheet, where its module is there: sheet.add_arguments(parser), sheet.run(args,
    # engine).
    if importlib.util.find_spec("designs.answer.sheet") is not None:
        from designs.answer import sheet
        out.append(("sheet", None, sheet.__doc__, sheet.add_arguments, sheet.run, None))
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
    processors = len(os.sched_getaffinity(0))
    p = Parser(prog=COMMAND, description=OVERVIEW,
               formatter_class=formatter,
               usage="%(prog)s [--nec2c NEC2C] [--jobs N] COMMAND ...")
    p.add_argument("--decks-tool", required=True, metavar="NEC_DECKS",
                   help="the built nec_decks (the installed command passes its own)")
    p.add_argument("--nec2c", default="nec2c", help="the NEC-2 program to run (default nec2c)")
    p.add_argument("--jobs", type=checks.jobs, default=processors, metavar="N",
                   help="how many nec2c runs at once, at least 1 (default: every processor "
                   f"this command may use, {processors} here)")
    if command == "doc" and "doc" not in argv and rest[:1] in (["-h"], ["--help"]):
        p.print_help()
        return 0
    args = p.parse_args(common)
    for name, usage, description, add, run, epilog in subcommands():
        if name == command:
            prog = f"{COMMAND} {name}" if name != "doc" else COMMAND
            stopping.name(prog)
            sub = Parser(prog=prog, usage=usage, description=description, epilog=epilog,
                         formatter_class=formatter)
            add(sub)
            args.__dict__.update(vars(sub.parse_intermixed_args(rest)))
            args.prog = prog
            # One engine for the whole command: its channel table read once, one pool of
            # processes for every nec2c run.
            with Engine(nec.Decks(args.decks_tool), args.nec2c, args.jobs) as engine:
                return run(args, engine)
    p.error(f"no command {command}: " + ", ".join(n for n, *_ in subcommands()))


def entry(argv):
    """main(), ended as stopping.py ends the command: one line and its exit status for bad input
    (2), a failure of nec2c or of the disk (1) and an interruption (130), and no traceback."""
    try:
        return main(argv)
    except KeyboardInterrupt:
        stopping.stop(130, "interrupted: nothing written")
    except channels.BadInput as e:
        stopping.stop(2, str(e))
    except nec.DecksError as e:
        stopping.stop(2, str(e).removeprefix("nec_decks: "))
    except nec.RunFailed as e:
        stopping.stop(1, str(e))
    except ModuleNotFoundError as e:
        # scipy (the wire's correction, --optimise) and matplotlib (sheets, plots) are the
        # package's recommendations and suggestions, not its dependencies.
        top = (e.name or "").partition(".")[0]
        stopping.stop(1, f"this needs Python's {top}: install Debian's python3-{top}")
    except OSError as e:
        stopping.stop(1, f"cannot write {stopping.named(e.filename)}: {e.strerror}"
                      if e.filename else str(e))
    except Exception as e:
        stopping.stop(1, f"failed: {type(e).__name__}: {e}")
    finally:
        stopping.finish()
