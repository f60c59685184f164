"""`python3 -B -m designs --decks-tool build/designs/nec_decks ...` from the top of a checkout,
as ./dev designs runs it."""

import sys

from designs.engine import stopping

# Before the command's imports, so that an interruption during them is handled too (the launcher
# does the same).
stopping.install("./dev designs")
from designs.cli import command  # noqa: E402

sys.exit(command.entry(sys.argv[1:]))
