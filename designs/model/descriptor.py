"""The four designs and what a builder and the studies must know of each beyond its sizes: the
letters of its drawing and what each sizes, the element that is fed and where, the order of the
elements along the boom, how it is pointed, and the line its own match is judged against. The
deck writer (nec_decks) knows the same designs by the same keys; the test of this module holds
the two to one another."""

from dataclasses import dataclass

# The letters of the five sizes, in the order the deck writer takes and prints them.
LETTERS = "ABCDE"

# The polarisation as drawn, and which way to point it.
_TURN = " For a transmitter polarised vertically, turn it a quarter turn about the boom."
_LOOPS = "Horizontal, the loops upright with B's gap at the bottom, as drawn." + _TURN
_LOOP_FEED = "The middle of B's lower side: the wire's two ends there, {gap} mm apart."


@dataclass(frozen=True)
class Design:
    key: str            # nec_decks' name of it
    caption: str        # the caption of its page in the window's notebook
    roles: dict         # each letter it uses, in order, to what it is in the builder's words
    names: dict         # each element's letter to the element's name
    fed: str            # the letter of the element that is fed
    parasitic: dict     # each other element's letter to its kind, built alone: "dipole", "loop"
    along_boom: str     # the elements' letters back to front, as the decks place them
    sides: int          # the lengths of wire each element letter sizes, 1 for a rod
    folded: bool        # fed through a folded dipole, near 300 Ω
    both_faces: bool    # receives from both faces alike: no front-to-back term for it
    feed_point: str     # where the feed goes, {gap} the gap in mm
    pointing: tuple     # (its polarisation as drawn, which way to point it)
    drawing: str        # the window's bitmap of its page, in window/pictures

    @property
    def letters(self):
        """The letters it uses, in the order of LETTERS."""
        return "".join(self.roles)

    @property
    def boom(self):
        """The letters that space its elements along the boom."""
        return "".join(x for x in self.roles if x not in self.names)

    @property
    def line(self):
        """The line its own match is judged against, Ω: the folded dipole's natural 300 Ω (75 Ω
        cable through an ideal 4:1 balun), 75 Ω for the others. Whether an antenna serves is
        judged through the feeds themselves."""
        return 300 if self.folded else 75


DESIGNS = (
    Design("quad3", "3-рамка",
           {"A": "side of the director loop", "B": "side of the fed loop",
            "C": "side of the reflector loop", "D": "boom, A to B", "E": "boom, B to C"},
           {"A": "director loop", "B": "fed loop", "C": "reflector loop"},
           "B", {"A": "loop", "C": "loop"}, "CBA", 4, False, False, _LOOP_FEED,
           (_LOOPS, "Boom towards the transmitter, A foremost and C at the back."),
           "cuad_3.bmp"),
    Design("quad2", "2-рамка",
           {"B": "side of the fed loop", "C": "side of the reflector loop", "E": "boom, B to C"},
           {"B": "fed loop", "C": "reflector loop"},
           "B", {"C": "loop"}, "CB", 4, False, False, _LOOP_FEED,
           (_LOOPS, "Boom towards the transmitter, B foremost and C at the back."),
           "image1.bmp"),
    Design("yagi", "Волн. канал",
           {"A": "director rod", "B": "folded dipole, its length", "C": "reflector rod",
            "D": "boom, A to B", "E": "boom, B to C"},
           {"A": "director rod", "B": "folded dipole", "C": "reflector rod"},
           "B", {"A": "dipole", "C": "dipole"}, "CBA", 1, True, False,
           "The middle of the folded dipole's lower conductor: its two ends, {gap} mm apart.",
           ("Horizontal, the rods level, as drawn." + _TURN,
            "Boom towards the transmitter, A foremost and C at the back."),
           "image2.bmp"),
    Design("z-antenna", "Z-АНТЕНА",
           {"A": "side of each square"},
           {"A": "two squares"},
           "A", {}, "A", 8, False, True,
           "Where the squares meet: the wire's left and right halves, {gap} mm apart.",
           ("Horizontal, the squares upright one above the other, as drawn. For a transmitter "
            "polarised vertically, turn it a quarter turn in its plane.",
            "Either face square to the transmitter: it receives from both faces alike."),
           "image3.bmp"),
)

BY_KEY = {d.key: d for d in DESIGNS}


def of(key):
    """The design of nec_decks' key."""
    return BY_KEY[key]


def pages():
    """The designs in the order of the notebook's pages: (key, the page's caption)."""
    return [(d.key, d.caption) for d in DESIGNS]
