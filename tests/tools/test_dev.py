"""./dev's own arguments: a command or arguments it does not take get exit status 2, what is wrong
and its usage on standard error, before anything is installed or built. Run as ./dev lint runs
it, from the top of the tree."""

import os
import subprocess
import tempfile
import unittest
from pathlib import Path

DEV = Path(__file__).resolve().parents[2] / "dev"

# What ./dev calls to install and build: stand-ins that note each call and fail, so that a run
# past its usage shows in the notes and stops at its first call.
STUBS = ["apt-get", "sudo", "dpkg-query", "cmake", "ctest", "make", "git", "clang-format",
         "flake8", "shellcheck"]

# (the arguments, what the line saying what is wrong must hold)
USAGE_ERRORS = [
    ([], "no command"),
    (["nosuch"], '"nosuch"'),
    (["run", "x"], "run takes no arguments"),
    (["bench", "nosuch"], '"nosuch"'),
    (["bench", "all", "x"], "bench all takes no arguments"),
    (["help", "x"], "help takes no arguments"),
    (["lint", "nosuch/"], '"nosuch/"'),
]


class Dev(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        stubs = Path(self.tmp.name) / "bin"
        stubs.mkdir()
        self.calls = Path(self.tmp.name) / "calls"
        for name in STUBS:
            stub = stubs / name
            stub.write_text(f'#!/bin/sh\necho "{name} $*" >>"{self.calls}"\nexit 1\n')
            stub.chmod(0o755)
        self.env = dict(os.environ, PATH=f"{stubs}:{os.environ['PATH']}")

    def dev(self, *args):
        self.calls.write_text("")
        return subprocess.run([str(DEV), *args], env=self.env, capture_output=True, text=True)

    def test_usage_errors(self):
        for args, what in USAGE_ERRORS:
            with self.subTest(args=args):
                run = self.dev(*args)
                lines = run.stderr.splitlines()
                # Nothing called: the usage is checked before anything is installed or built.
                self.assertEqual((run.returncode, run.stdout, len(lines), self.calls.read_text()),
                                 (2, "", 2, ""), run.stderr)
                self.assertTrue(lines[0].startswith("./dev: ") and what in lines[0], lines[0])
                self.assertTrue(lines[1].startswith("usage: ./dev "), lines[1])

    def test_help_alone(self):
        run = self.dev("help")
        self.assertEqual((run.returncode, run.stdout.splitlines()[:1], run.stderr),
                         (0, ["usage: ./dev COMMAND [ARGS...]"], ""))
        self.assertEqual(self.calls.read_text(), "")

    def test_the_stand_ins_see_a_run_that_goes_on(self):
        # ./dev run with no arguments goes on to ask which packages are installed, and stops at
        # the stand-ins' failure.
        run = self.dev("run")
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("dpkg-query ", self.calls.read_text())


if __name__ == "__main__":
    unittest.main(verbosity=1)
