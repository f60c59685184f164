"""The builders' command: the designs' NEC-2 models run through nec2c, in rooms that import only
from the rooms below them (tools/check_layers.py holds their order):

- engine: nec2c's runs and their solutions, and nec_decks, the deck writer, behind one seam;
  the one Engine a command makes and passes in, with the channel table and its pool of workers;
- model: an antenna as built — its feeds, the channels, when it serves one, its runs across
  them, and how the wire, the ground, a metal boom or mast and the builder's cuts move it;
- answer: the builder's answer — the plan, its search and its text, the marked channels, the
  optimiser for a site, the build sheet and the checks of what a builder types;
- studies: the document's studies, tables and plots;
- cli: the command line.

`python3 -m designs` (this package's __main__) runs the command; the installed antenna-designs
runs the same package.
"""
