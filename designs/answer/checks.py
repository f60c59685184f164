"""What a builder types, checked once for every command that takes it: the design, the feed, the
variant, the cable and the downlead, the cable's velocity factor, the field strength and the mast
amplifier, the mast's height, the wire, how many runs at once and the paths written to (the
channels are channels.py's). A wrong value gets BadInput, or from argparse a usage error: one line
naming the option, the value, and the range or the reason.

The numbers' ranges are physical: a coaxial cable's velocity factor lies between 0.5 (the
densest solid dielectric) and 1 (air); a mast holds the boom at most MAST_M over the ground; a
wire or tube is thinner than the gap between the closest elements of any design at the highest
channel marked, which a conductor as thick would join.

Paths: an output file is written into a folder that exists; an output folder is made where it
is missing, in a folder that exists. Nothing above the path named is made."""

import argparse
import math
import os
from pathlib import Path

from designs.model import descriptor
from designs.model.descriptor import LETTERS
from designs.model import budget
from designs.model import cables
from designs.model import feeds
from designs.model import tuned
from designs.model.channels import BadInput
from designs.answer import plan_search

MAST_M = 50         # m: a mast, or a mast on a roof, stands some tens of metres at most
VELOCITY = (0.5, 1.0)
DOWNLEAD_M = 500    # m: a downlead runs from the mast to the house, some tens of metres
# dBµV/m: a TV field strength at a receiving site, from the fringe (some 30) to beside the
# transmitter (1 V/m is 120)
FIELD = (0, 130)
AMPLIFIER_DB = 60   # dB: a mast amplifier's gain, some tens of dB at most
AMPLIFIER_NF = 20   # dB: a noise figure past which no amplifier is sold for reception


def _number(text):
    try:
        value = float(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"{text}: not a number") from None
    if not math.isfinite(value):
        raise argparse.ArgumentTypeError(f"{text}: not a number")
    return value


def _within(text, bounds, words):
    """The number text gives, where it lies within bounds (low, high), else words after it."""
    value = _number(text)
    low, high = bounds
    if not low <= value <= high:
        raise argparse.ArgumentTypeError(f"{text}: {words}")
    return value


def velocity(text):
    return _within(text, VELOCITY,
                   f"a coaxial cable's velocity factor lies between {VELOCITY[0]:g} and "
                   f"{VELOCITY[1]:g} ({cables.SOLID_75.velocity:g} for solid polyethylene, "
                   f"{cables.FOAM_75.velocity:g} for foam)")


def cable(text):
    found = cables.BY_KEY.get(text.strip().lower())
    if found is None:
        raise argparse.ArgumentTypeError(f"{text}: no such cable: " + ", ".join(
            f"{c.key} ({c.name})" for c in cables.CABLES))
    return found


def downlead(text):
    """NAME:METRES, the downlead's cable (of 75 Ω, as the figures take it) and its length."""
    name, colon, metres = text.rpartition(":")
    if not colon:
        raise argparse.ArgumentTypeError(
            f"{text}: the downlead's cable and its length in metres, NAME:METRES, as "
            f"{cables.DEFAULT.key}:15")
    lead = cable(name)
    if lead.ohms != feeds.CABLE:
        raise argparse.ArgumentTypeError(
            f"{text}: the downlead is {feeds.CABLE:g} Ω cable, as every SWR is taken against: "
            + ", ".join(c.key for c in cables.CABLES if c.ohms == feeds.CABLE))
    length = _number(metres)
    if not 0 < length <= DOWNLEAD_M:
        raise argparse.ArgumentTypeError(
            f"{text}: the downlead's length in metres, over 0 and at most {DOWNLEAD_M}")
    return cables.Downlead(lead, length)


def field(text):
    return _within(text, FIELD,
                   f"the field strength at the site in dBµV/m, from {FIELD[0]} to {FIELD[1]} (some "
                   "40 at a weak site, 60 to 70 near a transmitter)")


def amplifier(text):
    """GAIN:NF, the mast amplifier's gain and noise figure in dB."""
    gain, colon, nf = text.partition(":")
    usage = (f"{text}: the mast amplifier's gain and noise figure in dB, GAIN:NF, as 20:3; the "
             f"gain over 0 and at most {AMPLIFIER_DB}, the noise figure from 0 to "
             f"{AMPLIFIER_NF}")
    try:
        g, f = _number(gain), _number(nf)
    except argparse.ArgumentTypeError:
        raise argparse.ArgumentTypeError(usage) from None
    if not colon or not 0 < g <= AMPLIFIER_DB or not 0 <= f <= AMPLIFIER_NF:
        raise argparse.ArgumentTypeError(usage)
    return budget.Amplifier(g, f)


def chosen_cable(args, feed_key=None):
    """The cable that --cable names (the default where none is), of the velocity --velocity
    gives where it gives one. With feed_key (a feed the builder named), BadInput where the
    cable or the velocity named cannot be that feed's section's."""
    chosen = args.cable or cables.DEFAULT
    section = feeds.BY_KEY[feed_key].ohms if feed_key else 0
    if section and section != chosen.ohms and (args.cable or args.velocity):
        option = (f"--cable {chosen.key}" if args.cable else
                  f"--velocity {args.velocity:g} (of {chosen.key}, the default cable)")
        raise BadInput(f"{option}: a {chosen.ohms:g} Ω cable, and the {feed_key} feed's section "
                       f"is {section:g} Ω cable: name one with --cable, "
                       + ", ".join(c.key for c in cables.CABLES if c.ohms == section))
    return chosen.measured(args.velocity) if args.velocity else chosen


def height(text):
    h = _number(text)
    if not 0 < h <= MAST_M:
        raise argparse.ArgumentTypeError(
            f"{text}: the boom's height over the ground in metres, over 0 and at most {MAST_M}, "
            "as high as a mast stands")
    return h


def wire(text):
    mm = _number(text)
    if mm <= 0:
        raise argparse.ArgumentTypeError(f"{text}: the wire's or tube's diameter in millimetres, "
                                         "over 0")
    return mm


def jobs(text):
    try:
        n = int(text)
    except ValueError:
        n = 0
    if n < 1:
        raise argparse.ArgumentTypeError(f"{text}: how many nec2c runs at once, a whole number, "
                                         "at least 1")
    return n


def feed(text):
    if text.lower() not in feeds.BY_KEY:
        raise argparse.ArgumentTypeError(f"{text}: no such feed: " + ", ".join(feeds.BY_KEY))
    return text.lower()


VARIANTS = ["program", *tuned.TARGETS]


def variant(text):
    if text.lower() not in VARIANTS:
        raise argparse.ArgumentTypeError(f"{text}: no such variant: " + ", ".join(VARIANTS))
    return text.lower()


def design(engine, text):
    """The design's key (nec_decks'), from its key or its page's caption in any case."""
    pages = descriptor.pages()
    for key, caption in pages:
        if text.strip().casefold() in (key.casefold(), caption.casefold()):
            return key
    raise BadInput(f"{text}: no such design: " + ", ".join(k for k, _ in pages)
                   + ", or the page's caption: " + ", ".join(c for _, c in pages))


def closest_elements(engine, channel):
    """The least gap, mm, between two elements along the boom of any design and variant built
    for the channel (a name): what the boom's letters size."""
    gaps = []
    for key, _ in descriptor.pages():
        boom = [LETTERS.index(x) for x in descriptor.of(key).boom]
        for v in plan_search.variants(key):
            sizes = engine.decks.sizes(key, channel, v.as_dict())
            gaps += [sizes[i] for i in boom if sizes[i]]
    return min(gaps)


def wire_fits(engine, mm, channel):
    """BadInput where a wire mm across would join the closest elements of every design built for
    the Channel, the highest marked."""
    gap = closest_elements(engine, channel.name)
    if mm >= gap:
        raise BadInput(f"--wire {mm:g}: the closest elements of the designs built for "
                       f"{channel.name} are {gap} mm apart along the boom, and a conductor as "
                       "thick would join them: a wire or tube some millimetres across")


def _writable(folder, label):
    if not os.access(folder, os.W_OK | os.X_OK):
        raise BadInput(f"{label}: cannot write in {folder}")


def output_file(path, option):
    """The file to write for an option's path: it must be a file, or nothing yet, in a folder
    that exists. A link is followed to the file it names."""
    path = Path(path)
    label = f"{option} {path}"
    target = path.resolve() if path.is_symlink() else path
    if target.is_dir():
        raise BadInput(f"{label}: a folder: name the file to write")
    if target.exists() and not target.is_file():
        raise BadInput(f"{label}: not a plain file: name the file to write")
    folder = target.parent
    if not folder.is_dir():
        raise BadInput(f"{label}: no folder {folder} to write it in: make it first")
    _writable(folder, label)
    return target


def output_folder(path, option):
    """The folder to write into for an option's path: a folder, or nothing yet in a folder that
    exists (where it is then made)."""
    path = Path(path)
    label = f"{option} {path}"
    if path.exists():
        if not path.is_dir():
            raise BadInput(f"{label}: a file, not a folder: name a folder to write into")
        _writable(path, label)
        return path
    parent = path.absolute().parent
    if not parent.is_dir():
        raise BadInput(f"{label}: no folder {path.parent} to make {path.name} in: make it "
                       "first")
    _writable(parent, label)
    return path


def input_file(path, option):
    path = Path(path)
    if not path.is_file():
        raise BadInput(f"{option} {path}: no such file")
    return path
