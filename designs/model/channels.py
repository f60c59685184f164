"""The program's channels, as nec_decks gives its channel table, and the channel names a builder
types."""

import re
from dataclasses import dataclass

from designs.model.serving import TV_PREFIX, channel_points

BANDS = ["metre", "decimetre"]


class BadInput(Exception):
    """What is wrong with the channels given, in one line."""


@dataclass(frozen=True)
class Channel:
    name: str           # as the window shows it, "TV-ch 07", "GSM-1800"
    mhz: float          # the frequency the program names: a TV channel's vision carrier
    position: int = 0   # in the channel table, 1–58

    @property
    def number(self):
        return int(self.name[len(TV_PREFIX):]) if self.name.startswith(TV_PREFIX) else None

    @property
    def short(self):
        """A TV channel's number as the grids show it, "07"; another channel's name."""
        return self.name[len(TV_PREFIX):] if self.number is not None else self.name

    @property
    def band(self):
        n = self.number
        return None if n is None else "metre" if n <= 12 else "decimetre"

    def points(self):
        """The frequencies at which the channel is judged, MHz."""
        return channel_points(self.name, self.mhz)


def table(engine):
    """The engine's channel table, as Channels."""
    return [Channel(name, mhz, position) for position, name, mhz in engine.channels()]


def band_channels(all_channels, band):
    return [c for c in all_channels if c.band == band]


# "TV-ch 24", "tv-ch24", "TV-CH 24", "24"
TV_NAME = re.compile(r"tv-ch ?(\d+)", re.I)


def normalise(arg):
    """A channel as the builder typed it, in the form nec_decks reads: "TV-ch 24", or the text as
    it was where it names no TV channel."""
    found = TV_NAME.fullmatch(arg.strip())
    return f"{TV_PREFIX}{int(found.group(1)):02d}" if found else arg.strip()


def split_names(args):
    """The arguments with a "TV-ch" that the shell split from its number joined to it again, and
    the hint for the error line where one was: ("TV-ch", "13") is "TV-ch 13"."""
    out, split = [], False
    i = 0
    while i < len(args):
        if args[i].lower() == "tv-ch" and i + 1 < len(args) and args[i + 1].isdigit():
            out.append(f"{args[i]} {args[i + 1]}")
            split = True
            i += 2
            continue
        out.append(args[i])
        i += 1
    return out, split


def ranges(all_channels):
    """The television channels of the table in words: "1–12 and 21–60"."""
    numbers = sorted(c.number for c in all_channels if c.number is not None)
    runs = []
    for n in numbers:
        if runs and n == runs[-1][1] + 1:
            runs[-1][1] = n
        else:
            runs.append([n, n])
    spans = [f"{a}–{b}" if a != b else str(a) for a, b in runs]
    return ", ".join(spans[:-1]) + " and " + spans[-1] if len(spans) > 1 else spans[0]


def unknown(all_channels, label, tv_only):
    """BadInput for a channel the program has not, as label names it."""
    others = [c.name for c in all_channels if c.number is None]
    bands = "" if tv_only or not others else ", or one of the bands " + ", ".join(others)
    return BadInput(f"{label}: no such channel: the program's television channels are "
                    f"{ranges(all_channels)}, by number (\"24\") or by name (\"TV-ch 24\")"
                    f"{bands}")


SPLIT_HINT = " (the shell split it: quote a name with a space, \"TV-ch 13\")"


def parse(engine, args, all_channels=None):
    """The channels named by args, in the order of the channel table, each once: TV channels by
    name (any case, with or without the space) or number. BadInput for anything else."""
    args, split = split_names(args)
    hint = SPLIT_HINT if split else ""
    all_channels = all_channels or table(engine)
    if not args:
        raise BadInput("no channel given: name the channels marked, as \"TV-ch 21\" or \"21\"")
    wanted = set()
    for arg in args:
        c = find(all_channels, arg, tv_only=True, hint=hint)
        if c.number is None:
            raise BadInput(f"{arg}: not a television channel: the grids mark the television "
                           f"channels alone, {ranges(all_channels)}")
        wanted.add(c.name)
    return [c for c in all_channels if c.name in wanted]


def find(all_channels, arg, option=None, tv_only=False, hint=""):
    """One channel of the whole table, as a builder names it (any channel the program has, by its
    name or a TV channel's number); BadInput where there is none, naming the option it was given
    to."""
    name = normalise(arg)
    for c in all_channels:
        if c.name.lower() == name.lower() or (name.isdigit() and c.number == int(name)):
            return c
    if not hint and arg.strip().lower() == "tv-ch":
        hint = SPLIT_HINT
    label = f"{option} {arg}" if option else arg
    raise BadInput(str(unknown(all_channels, label, tv_only)) + hint)


def band_of(c):
    """What an antenna built for the channel receives: its band, or the channel itself where it
    is none of the television channels."""
    return f"the {c.band} band" if c.band else f"the band {c.name}"


def same_band(built, others, label=None):
    """BadInput where a channel of others lies outside the band of the Channel built for, named
    as label(that channel) says (the option and the value typed): an antenna built for a channel
    serves its own band alone."""
    for c in others:
        if band_of(c) != band_of(built):
            raise BadInput(f"{label(c) if label else c.name}: an antenna built for {built.name} "
                           f"({band_of(built)}) does not receive {c.name} ({band_of(c)}): build "
                           "it for a channel of the band it is to receive")
