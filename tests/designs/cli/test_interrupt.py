#!/usr/bin/python3
"""Ctrl-C during the builders' command, at a random moment: a plan tuned for the site
(--optimise) with its decks, and a build sheet. SIGINT goes to the command's whole process
group, as a terminal sends it, or to the command alone, as kill does. Whenever it comes, the
command ends with its own one line and exit status 130, leaving no file, no folder, no scratch
file and no process; or, where it had finished first, with everything written whole.

The moment is the start of the command's K-th nec2c run (a stand-in nec2c counts them), or of
its K-th child process (its pool's processes among them, as the pool starts), K random, then a
random pause; the seed is printed, and ANTENNA_INTERRUPT_SEED=N replays it.

    test_interrupt.py COMMAND [ARG...]
"""

import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

COMMAND = []
SEED = int(os.environ.get("ANTENNA_INTERRUPT_SEED", random.randrange(1_000_000)))

# (what, the arguments after the common options, with OUT for the output's path, whether the
# output is a folder, whom the signal goes to, what K counts: nec2c "runs" or "children", the
# largest K, the longest pause after, s). plan --optimise 5 9 38 makes 898 runs, the last 765 the
# tuning; the sheet 13, then draws the page; a plan starts a few nec_decks and then its pool,
# a process for each processor.
PLAN = ["plan", "--optimise", "--decks", "OUT", "5", "9", "38"]
SHEET = ["sheet", "yagi", "22", "-o", "OUT"]
POOL = ["plan", "--decks", "OUT", "22", "25", "30"]
CASES = [
    ("plan --optimise, the process group", PLAN, True, "group", "runs", 600, 0.05),
    ("plan --optimise, the command alone", PLAN, True, "command", "runs", 600, 0.05),
    ("a plan as its pool starts, the process group", POOL, True, "group", "children", 8, 0),
    ("a plan as its pool starts, the command alone", POOL, True, "command", "children", 8, 0),
    ("a sheet, the process group", SHEET, False, "group", "runs", 12, 0.05),
    ("a sheet, the command alone", SHEET, False, "command", "runs", 12, 0.05),
    ("a sheet as it draws and writes", ["sheet", "quad3", "40", "-o", "OUT"], False, "group",
     "runs", 13, 1.5),
]

# Progress that --optimise prints before it is interrupted.
PROGRESS = re.compile(r"^optimised \S+ built for ")


def children(pid):
    """The processes whose parent is pid, as /proc lists them."""
    out = set()
    for entry in os.scandir("/proc"):
        if entry.name.isdigit():
            try:
                with open(f"/proc/{entry.name}/stat") as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                        out.add(int(entry.name))
            except OSError:
                pass
    return out


def alive(group):
    try:
        os.killpg(group, 0)
    except ProcessLookupError:
        return False
    return True


class Interrupted(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        print(f"seed {SEED} (ANTENNA_INTERRUPT_SEED={SEED} replays it)", file=sys.stderr)
        cls.random = random.Random(SEED)
        usage = subprocess.run([*COMMAND, "--help"], capture_output=True,
                               text=True).stdout.splitlines()[0]
        cls.prog = re.match(r"usage: (.*?) \[--nec2c", usage).group(1)

    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.root = Path(tmp.name)
        self.work, self.scratch = self.root / "work", self.root / "scratch"
        self.work.mkdir()
        self.scratch.mkdir()
        self.runs = self.root / "runs"
        self.nec2c = self.root / "nec2c"
        self.nec2c.write_text(f"#!/bin/sh\necho >> '{self.runs}'\nexec {shutil.which('nec2c')} "
                              "\"$@\"\n")
        self.nec2c.chmod(0o755)

    def started(self):
        return len(self.runs.read_text().splitlines()) if self.runs.exists() else 0

    def interrupt(self, args, to, counted, k, pause):
        """Runs the command until its k-th nec2c run or child process (counted: "runs" or
        "children") has started and pause seconds more, then sends SIGINT to it alone or to its
        process group: (the CompletedProcess, whether the command was still running when it was
        sent)."""
        command = subprocess.Popen([*COMMAND, "--nec2c", str(self.nec2c), *args], cwd=self.work,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                   start_new_session=True,
                                   env={**os.environ, "TMPDIR": str(self.scratch)})
        seen = set()
        while command.poll() is None:
            if counted == "runs" and self.started() >= k:
                break
            if counted == "children":
                seen |= children(command.pid)
                if len(seen) >= k:
                    break
            time.sleep(0.001)
        time.sleep(pause)
        running = command.poll() is None
        if running:
            (os.killpg if to == "group" else os.kill)(command.pid, signal.SIGINT)
        out, err = command.communicate()
        left = alive(command.pid)
        if left:
            os.killpg(command.pid, signal.SIGKILL)
        self.assertFalse(left, "a process of the command outlived it")
        if counted == "runs":
            # Else the command never ran the stand-in nec2c, and no signal met a run.
            self.assertGreater(self.started(), 0, err)
        return subprocess.CompletedProcess(args, command.returncode, out, err), running

    def test_interrupted_at_a_random_moment(self):
        outcomes = []
        for what, args, folder, to, counted, most, longest in CASES:
            k, pause = self.random.randint(1, most), self.random.uniform(0, longest)
            with self.subTest(what, k=k, pause=round(pause, 3)):
                for f in self.runs, *self.work.iterdir():
                    shutil.rmtree(f) if f.is_dir() else f.unlink(missing_ok=True)
                out = self.work / ("decks" if folder else "sheet.pdf")
                done, running = self.interrupt([str(out) if a == "OUT" else a for a in args], to,
                                               counted, k, pause)
                lines = [x for x in done.stderr.splitlines() if not PROGRESS.match(x)]
                self.assertNotIn("Traceback", done.stderr)
                self.assertEqual(os.listdir(self.scratch), [], "scratch files left")
                if done.returncode == 130:
                    outcomes.append("interrupted")
                    self.assertEqual(lines, [f"{self.prog} {args[0]}: interrupted: nothing "
                                             "written"], done.stderr)
                    self.assertEqual(os.listdir(self.work), [], "an output left behind")
                else:
                    # Finished before the signal could stop it, or as it put its output in
                    # place: whole, and nothing else there.
                    outcomes.append("finished" if not running else "finished as signalled")
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertEqual(os.listdir(self.work), [out.name])
                    if folder:
                        decks = [f.suffix for f in out.iterdir()]
                        self.assertTrue(decks and set(decks) == {".nec"}, decks)
                    else:
                        self.assertEqual(out.read_bytes()[:5], b"%PDF-")
        print(f"outcomes: {', '.join(outcomes)}", file=sys.stderr)


if __name__ == "__main__":
    COMMAND = [str(Path(a).absolute()) if os.path.exists(a) else a for a in sys.argv[1:]]
    if shutil.which("nec2c") is None:
        print("nec2c not found: install Debian's nec2c (./dev test does)")
        sys.exit(77)
    unittest.main(argv=sys.argv[:1], verbosity=2)
