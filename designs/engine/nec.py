"""Running nec2c and reading its output, and the one wrapper that calls nec_decks, which builds
the decks from the program's own sizes (calc/): every size the tools run comes from there."""

import math
import re
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

from designs.engine import stopping


# ---- nec_decks -----------------------------------------------------------------------------

class DecksError(Exception):
    """nec_decks refused its input; the message is its one line on standard error."""


class RunFailed(Exception):
    """nec2c or nec_decks failed: what and why, in one line."""


@dataclass(frozen=True)
class ChannelFacts:
    """A channel of the table and what nec_decks' model takes there when nothing else is asked,
    lengths in m: the one source of the model's wavelength, the band's wire, the feed gap and the
    folded dipole's spacing, which the Python reads from here and nowhere else."""
    position: int
    name: str
    mhz: float
    wavelength: float           # of the channel's frequency, as nec2c is given it
    program_wavelength: float   # the program's, which the window's sizes are fractions of
    wire: float
    gap: float
    spacing: float


class Decks:
    """The built nec_decks: the decks of the designs, their sizes, the channel table and the
    means of marked channels, all from the program's own code."""

    def __init__(self, tool):
        self.tool = str(tool)

    def run(self, *args):
        try:
            done = stopping.run([self.tool, *map(str, args)])
        except OSError as e:
            raise RunFailed(f"cannot run {self.tool}: {e.strerror}") from None
        if done.returncode == 2:
            raise DecksError(done.stderr.strip())
        if done.returncode != 0:
            raise RunFailed(f"nec_decks {' '.join(map(str, args))} failed "
                            f"(exit {done.returncode}){_first_line(done.stderr)}")
        return done.stdout

    def designs(self, folder, factor=1):
        """Every design at every channel into folder, with index.tsv; segments times factor."""
        self.run("designs", folder, factor)

    @staticmethod
    def _overrides(factors):
        return [f"{letter}={factor!r}" for letter, factor in (factors or {}).items()]

    @staticmethod
    def _mounting(mounting):
        # {"height": 10, "boom": "metal", "boom_diameter": 20} -> --height 10 --boom metal ...
        return [x for key, value in (mounting or {}).items()
                for x in (f"--{key.replace('_', '-')}", value if isinstance(value, str)
                          else repr(value))]

    def deck(self, design, channel, factors=None, at=None, lean=False, mounting=None):
        """The deck of design built for channel (a name or a position), each letter of factors
        (wavelengths) replacing the program's factor; its full pattern at each ratio of at, or
        with lean the half sphere on one side of the boom alone, and no sweep; built and mounted
        as mounting says (nec_decks' options without their dashes: height in m, wire, spacing,
        gap, boom_diameter and mast in mm, boom "metal", "insulated" or "wood")."""
        return self.run("deck", design, channel, *self._overrides(factors),
                        *(["--lean"] if lean else []),
                        *(["--at", *map(repr, at)] if at else []), *self._mounting(mounting))

    def sizes(self, design, channel, factors=None):
        """The five sizes A–E in mm that deck() builds."""
        return [int(x) for x in self.run("sizes", design, channel,
                                         *self._overrides(factors)).split()]

    def pages(self):
        """The designs in the order of the notebook's pages: (name, the page's caption)."""
        return [tuple(line.split("\t")) for line in self.run("pages").splitlines()]

    def factors(self, design):
        """The program's five factors of the design, in wavelengths."""
        return [float(x) for x in self.run("factors", design).split()]

    def channels(self):
        """The channel table: (position, name, MHz), in order."""
        rows = [line.split("\t") for line in self.run("channels").splitlines()]
        return [(int(p), name, float(mhz)) for p, name, mhz in rows]

    def facts(self):
        """The channel table with what the model takes at each channel when nothing else is
        asked: [ChannelFacts], in order."""
        rows = [line.split("\t") for line in self.run("facts").splitlines()]
        return [ChannelFacts(int(p), name, *map(float, rest)) for p, name, *rest in rows]

    def mean(self, channels):
        """The channels marked in the window's grids: {band: the channel a double-click on the
        band's mean label makes current}, band "metre" or "decimetre"."""
        return dict(line.split("\t") for line in self.run("mean", *channels).splitlines())

    def variant(self, design, position, sizes, mounting=None, lean=False):
        """The deck of design at position with these sizes in mm, mounted as deck() takes it;
        lean as deck() takes it."""
        return self.run("variant", design, position, *sizes, *(["--lean"] if lean else []),
                        *self._mounting(mounting))


def deck_facts(deck):
    """What nec_decks says it built a deck with, from its comment cards "CM key value": {key:
    value}, lengths in m: wavelength, wire, source (the source's segment), spacing (the folded
    dipole's, where there is one); highest_frequency in MHz."""
    facts = {}
    for line in deck.splitlines():
        card, *fields = line.split() or [""]
        if card == "CE":
            break
        if card == "CM" and len(fields) == 2 and fields[0].isidentifier():
            try:
                facts[fields[0]] = float(fields[1])
            except ValueError:
                pass
    return facts


def wire_mm(deck):
    """The diameter of a deck's wire, mm, from its first GW card's radius (m)."""
    card = next(line for line in deck.splitlines() if line.startswith("GW "))
    return round(2000 * float(card.split()[9]), 3)


# ---- nec2c ---------------------------------------------------------------------------------

@dataclass
class Solution:
    """One frequency of a run: the feed impedance and the gains computed there."""
    frequency: float
    impedance: complex = 0j
    efficiency: float = 100.0
    gains: dict = field(default_factory=dict)  # (theta, phi) in degrees -> total power gain, dBi


PATTERN_ROW = re.compile(r"\s*-?\d+\.\d+\s+-?\d+\.\d+\s")


def parse_output(text):
    """The solutions of a nec2c output, in the order of its frequencies."""
    solutions = []
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if "FREQUENCY :" in line:
            solutions.append(Solution(float(line.split(":")[1].split()[0])))
        elif "ANTENNA INPUT PARAMETERS" in line:
            fields = lines[i + 3].split()
            solutions[-1].impedance = complex(float(fields[6]), float(fields[7]))
            i += 3
        elif "EFFICIENCY" in line and "=" in line:
            solutions[-1].efficiency = float(line.split("=")[1].split()[0])
        elif "RADIATION PATTERNS" in line:
            i += 5
            while i < len(lines) and PATTERN_ROW.match(lines[i]):
                fields = lines[i].split()
                solutions[-1].gains[(float(fields[0]), float(fields[1]))] = float(fields[4])
                i += 1
            continue
        i += 1
    if not solutions or any(s.impedance == 0 for s in solutions):
        raise ValueError("nec2c's output holds no feed impedance")
    return solutions


def _first_line(text):
    """What a program said, its first line, after a colon; nothing where it said nothing."""
    return next((": " + line.strip() for line in text.splitlines() if line.strip()), "")


def run_nec2c(deck, nec2c="nec2c"):
    """Runs one deck file; its output goes beside it. RunFailed, in one line, where nec2c fails
    or its output holds no answer."""
    out = deck.with_suffix(".out")
    try:
        result = stopping.run([nec2c, f"-i{deck}", f"-o{out}"])
    except OSError as e:
        raise RunFailed(f"cannot run {nec2c}: {e.strerror}") from None
    text = out.read_text(errors="replace") if out.exists() else ""
    title = next((line[3:].strip() for line in deck.read_text().splitlines()
                  if line.startswith("CM ")), deck.name)
    if result.returncode != 0 or "TOTAL RUN TIME" not in text:
        raise RunFailed(f"{nec2c} failed on the model of {title} (exit {result.returncode})"
                        + _first_line(result.stderr + result.stdout))
    try:
        return parse_output(text)
    except ValueError as e:
        raise RunFailed(f"{nec2c} on the model of {title}: {e}") from None


def run_deck_text(deck_text, nec2c="nec2c"):
    with tempfile.TemporaryDirectory() as tmp:
        deck = Path(tmp) / "model.nec"
        deck.write_text(deck_text)
        return run_nec2c(deck, nec2c)


# ---- what a run says about an antenna ------------------------------------------------------

def swr(z, z0):
    """The SWR of z against z0, the impedance it is matched to: a complex z0 is matched by its
    conjugate, so the reflection is |z − z0| / |z + conj(z0)|, 0 where z is z0."""
    g = abs((z - z0) / (z + complex(z0).conjugate()))
    return math.inf if g >= 1 else (1 + g) / (1 - g)


@dataclass
class Result:
    impedance: complex
    forward: float          # dBi, along the boom towards the smallest element (+x, horizon)
    back: float
    lobe_gain: float        # the largest gain anywhere, and where: azimuth from +x, elevation
    lobe_azimuth: float
    lobe_elevation: float
    efficiency: float
    pattern: list           # (azimuth, dBi) in the horizontal plane, 1° steps
    sweep: list             # (MHz, impedance, forward, back) across a television channel
    frequency: float = 0.0  # MHz, of the full pattern

    @property
    def front_to_back(self):
        return self.forward - self.back

    def swr(self, z0):
        return swr(self.impedance, z0)

    def worst_swr(self, z0):
        return max([self.swr(z0)] + [swr(z, z0) for _, z, _, _ in self.sweep])

    def forward_range(self):
        gains = [self.forward] + [f for _, _, f, _ in self.sweep]
        return min(gains), max(gains)

    def worst_front_to_back(self):
        return min([self.front_to_back] + [f - b for _, _, f, b in self.sweep])

    @property
    def lobe_forward(self):
        return self.lobe_azimuth == 0 and self.lobe_elevation == 0


def result(solutions):
    """The first solution's full pattern, and the sweep across the channel of the rest."""
    first = solutions[0]
    gains = first.gains
    top = max(gains.values())
    # Of equal largest gains (the two lobes of a symmetric antenna) the one nearest forward.
    theta, phi = min((k for k, g in gains.items() if g == top),
                     key=lambda k: (abs(k[0] - 90) + min(k[1], 360 - k[1]), k))
    azimuth = phi if phi <= 180 else phi - 360
    pattern = sorted((p, g) for (t, p), g in gains.items() if t == 90)
    sweep = [(s.frequency, s.impedance, s.gains[(90.0, 0.0)], s.gains[(90.0, 180.0)])
             for s in solutions[1:]]
    return Result(first.impedance, gains[(90.0, 0.0)], gains[(90.0, 180.0)], top, azimuth,
                  90 - theta, first.efficiency, pattern, sweep, first.frequency)


def results_at(solutions, count):
    """One result for each of the first count solutions, those of a deck's --at ratios, each with
    its full pattern; the sweep across the channel that follows them is left out."""
    return [result([s]) for s in solutions[:count]]
