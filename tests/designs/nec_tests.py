"""What the tests of designs/ that run nec_decks and nec2c share: their command line,
`test_x.py NEC_DECKS [NEC2C]`, skipped (exit status 77) where nec2c is missing; the checkout's
builders' command run with that nec_decks; the check of a command's answer to bad input; and a
plan's gains from its CSV."""

import shutil
import subprocess
import sys
import unittest


def main(name):
    """Runs the tests of the module `name` (the test script's __name__) with DECKS_TOOL and NEC2C
    set in it from the command line."""
    module = sys.modules[name]
    module.DECKS_TOOL = sys.argv[1]
    module.NEC2C = sys.argv[2] if len(sys.argv) > 2 else "nec2c"
    if shutil.which(module.NEC2C) is None:
        print(f"{module.NEC2C} not found: install Debian's nec2c (./dev test does)")
        sys.exit(77)
    unittest.main(module=module, argv=sys.argv[:1], verbosity=2)


def run_designs(decks_tool, *args):
    """The checkout's builders' command (the package designs, found on the PYTHONPATH the tests
    run with) with args, on decks_tool: the finished process, its output as text."""
    return subprocess.run([sys.executable, "-B", "-m", "designs", "--decks-tool", decks_tool,
                           *map(str, args)], capture_output=True, text=True)


def assert_usage_error(test, done, args):
    """Bad input: one line on standard error, exit status 2, nothing on standard output; where the
    shell split a channel's name, a word to quote it."""
    test.assertEqual(done.returncode, 2, done.stderr)
    test.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
    test.assertEqual(done.stdout, "")
    if "TV-ch" in args:
        test.assertIn("quote", done.stderr)


def best_gains(rows):
    """{channel: realized gain} of a plan's CSV rows (csv.DictReader's), each channel served
    taken by the antenna that serves it best."""
    best = {}
    for r in rows:
        if r["serves"] == "yes":
            gain = float(r["realized_gain_dbi_worst"])
            best[r["channel"]] = max(best.get(r["channel"], gain), gain)
    return best
