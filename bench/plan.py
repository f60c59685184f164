#!/usr/bin/python3
"""How long the builders' `plan` takes for 3, 6 and 14 decimetre channels, warm, beside the bare
nec2c runs that plan needs, run alone with the same number of processes: the ratio is what the
search, the deck writing and the reading of nec2c's output cost on top of nec2c itself.

    bench/plan.py [--repeat N] [--jobs N]

It times the installed command (`antenna-designs plan`, with its deck writer in
/usr/libexec/antenna-designs/) where it is installed, else the checkout's package designs with
build/designs/nec_decks (build it first: cmake --build --preset default --target nec_decks).
The runs the plan needs are those the checkout's plan module makes for the same channels.
"""

import argparse
import concurrent.futures
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT))
from designs.model import channels  # noqa: E402
from designs.engine import nec  # noqa: E402
from designs.answer import plan  # noqa: E402
from designs.engine.engine import Engine  # noqa: E402

SITES = [["24", "31", "45"],
         ["22", "25", "30", "34", "41", "47"],
         [str(n) for n in range(21, 61, 3)]]
INSTALLED_DECKS = Path("/usr/libexec/antenna-designs/nec_decks")


def command():
    """The plan command to time, and the nec_decks it uses."""
    installed = shutil.which("antenna-designs")
    if installed and INSTALLED_DECKS.exists():
        return [installed, "plan"], INSTALLED_DECKS
    tool = ROOT / "build" / "designs" / "nec_decks"
    if not tool.exists():
        sys.exit(f"{tool} not found: build it first (cmake --build --preset default "
                 "--target nec_decks)")
    return [sys.executable, "-B", "-m", "designs", "--decks-tool", str(tool), "plan"], tool


def timed(args):
    start = time.perf_counter()
    # From the top of the tree, where -m finds the checkout's package.
    done = subprocess.run(args, capture_output=True, text=True, cwd=ROOT)
    if done.returncode != 0:
        sys.exit(f"{' '.join(args)} failed (exit {done.returncode}): {done.stderr.strip()}")
    return time.perf_counter() - start


def bare(decks, runs, jobs):
    """The decks of runs written first, then run through nec2c alone: the seconds of the runs."""
    with tempfile.TemporaryDirectory() as tmp:
        files = []
        for i, (design, built, factors, ratios) in enumerate(runs):
            f = Path(tmp) / f"{i}.nec"
            f.write_text(decks.deck(design, built, factors, ratios, lean=True))
            files.append(f)
        start = time.perf_counter()
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            list(pool.map(lambda f: subprocess.run(
                ["nec2c", f"-i{f}", f"-o{f.with_suffix('.out')}"], capture_output=True,
                check=True), files))
        return time.perf_counter() - start


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--repeat", type=int, default=5)
    p.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    args = p.parse_args()
    if shutil.which("nec2c") is None:
        sys.exit("nec2c not found: install Debian's nec2c")
    cmd, tool = command()
    decks = nec.Decks(tool)
    engine = Engine(decks, "nec2c", args.jobs)
    all_channels = channels.table(engine)
    print(f"plan: {' '.join(cmd[:1] if 'antenna-designs' in cmd[0] else cmd[2:4])}, "
          f"{args.jobs} processes, best and median of {args.repeat}, after one warm-up run")
    print(f"{'channels':>8}  {'runs':>4}  {'freqs':>5}  {'plan, s':>13}  {'nec2c alone, s':>14}  "
          f"{'ratio':>5}")
    for site in SITES:
        marked = channels.parse(engine, site, all_channels)
        runs = plan.make(engine, marked, all_channels).runs
        timed(cmd + ["--csv", *site])
        plans = [timed(cmd + ["--csv", *site]) for _ in range(args.repeat)]
        alone = [bare(decks, runs, args.jobs) for _ in range(args.repeat)]
        freqs = sum(len(r[3]) for r in runs)
        print(f"{len(site):>8}  {len(runs):>4}  {freqs:>5}  "
              f"{min(plans):5.2f} / {statistics.median(plans):5.2f}  "
              f"{min(alone):6.2f} / {statistics.median(alone):5.2f}  "
              f"{statistics.median(plans) / statistics.median(alone):5.1f}")
    engine.close()


if __name__ == "__main__":
    main()
