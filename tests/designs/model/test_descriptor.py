#!/usr/bin/python3
"""designs/model/descriptor.py: the table of the four designs must say what the deck writer builds
and what the window shows. Each fact is read back from nec_decks (its pages, its factors, the
geometry of a deck) or from the window's own page definitions, so that a caption, a letter, the
fed element, the order along the boom or a drawing that no longer matches fails here.

    test_descriptor.py NEC_DECKS [NEC2C]
"""

import math
import re
import subprocess
import unittest
from collections import defaultdict
from pathlib import Path

from designs.model import descriptor
import nec_tests

DECKS_TOOL, NEC2C = "nec_decks", "nec2c"
CHANNEL = "TV-ch 40"
WINDOW = Path(__file__).resolve().parents[3] / "window" / "vovadi_definition.cpp"


def decks(*args):
    return subprocess.run([DECKS_TOOL, *args], capture_output=True, text=True,
                          check=True).stdout


def planes(deck):
    """The deck's elements back to front: for each plane across the boom (x), its width across
    (y) and height (z) in mm, and whether the source's wire is in it."""
    wires, fed_tag = defaultdict(list), None
    for line in deck.splitlines():
        card, *fields = line.split() or [""]
        if card == "GW":
            x1, y1, z1, x2, y2, z2 = map(float, fields[2:8])
            assert math.isclose(x1, x2, abs_tol=1e-9), line
            wires[round(x1, 6)].append((int(fields[0]), (y1, y2), (z1, z2)))
        elif card == "EX":
            fed_tag = int(fields[1])
    out = []
    for x in sorted(wires):
        ys = [y for _, pair, _ in wires[x] for y in pair]
        zs = [z for _, _, pair in wires[x] for z in pair]
        out.append({"x": x * 1000, "width": (max(ys) - min(ys)) * 1000,
                    "height": (max(zs) - min(zs)) * 1000,
                    "fed": any(tag == fed_tag for tag, _, _ in wires[x])})
    return out


def kind(plane):
    """A rod is straight, a loop square; the rest (a flat rectangle, squares on a corner) is
    neither."""
    if plane["height"] < 1e-6:
        return "dipole"
    if math.isclose(plane["height"], plane["width"], rel_tol=0.01):
        return "loop"
    return "other"


class Table(unittest.TestCase):
    def test_keys_and_captions_are_the_deck_writer_s_pages(self):
        pages = [tuple(line.split("\t")) for line in decks("pages").splitlines()]
        self.assertEqual(descriptor.pages(), pages)

    def test_the_letters_are_those_with_a_size(self):
        for d in descriptor.DESIGNS:
            with self.subTest(d.key):
                factors = decks("factors", d.key).split()
                sizes = decks("sizes", d.key, CHANNEL).split()
                self.assertEqual(len(factors), len(descriptor.LETTERS))
                given = "".join(x for x, f in zip(descriptor.LETTERS, factors) if float(f))
                self.assertEqual(d.letters, given, f"factors {factors}")
                self.assertEqual(d.letters, "".join(
                    x for x, mm in zip(descriptor.LETTERS, sizes) if int(mm)), f"sizes {sizes}")

    def test_the_elements_are_where_the_deck_puts_them(self):
        for d in descriptor.DESIGNS:
            with self.subTest(d.key):
                found = planes(decks("deck", d.key, CHANNEL, "--lean"))
                size = dict(zip(descriptor.LETTERS, map(int, decks("sizes", d.key,
                                                                   CHANNEL).split())))
                at = dict(zip(d.along_boom, found))
                self.assertEqual(len(found), len(d.along_boom), found)
                self.assertEqual(sorted(d.along_boom), sorted(d.names))
                self.assertEqual(sorted(d.along_boom), sorted({d.fed, *d.parasitic}))
                self.assertEqual([x for x, p in at.items() if p["fed"]], [d.fed], found)
                for letter, shape in d.parasitic.items():
                    self.assertEqual(kind(at[letter]), shape, f"{letter}: {at[letter]}")
                # The folded dipole: a flat rectangle, its conductors a spacing apart.
                self.assertEqual(d.folded, 0 < at[d.fed]["height"] < at[d.fed]["width"] / 2,
                                 at[d.fed])
                # One element alone is the same seen from either face.
                self.assertEqual(d.both_faces, len(found) == 1)
                # Each boom letter spaces the two elements its role names.
                for letter in d.boom:
                    ends = re.fullmatch(r"boom, ([A-E]) to ([A-E])", d.roles[letter])
                    self.assertIsNotNone(ends, d.roles[letter])
                    gap = abs(at[ends[1]]["x"] - at[ends[2]]["x"])
                    self.assertAlmostEqual(gap, size[letter], delta=0.5,
                                           msg=f"{letter}: {d.roles[letter]}")

    def test_each_drawing_is_the_one_on_the_window_s_page(self):
        """The window places each page's bitmap as designPages[i]: the page of the i-th design."""
        text = WINDOW.read_text(encoding="utf-8")
        shown = dict(re.findall(r"place<TImage>\(designPages\[(\d)\][^;]*;\s*\w+->setPictureFile"
                                r"\(QStringLiteral\(\":/pictures/([\w.]+)\"\)\)", text))
        self.assertEqual(len(shown), len(descriptor.DESIGNS), WINDOW)
        self.assertEqual([d.drawing for d in descriptor.DESIGNS],
                         [shown[str(i)] for i in range(len(descriptor.DESIGNS))])


if __name__ == "__main__":
    nec_tests.main(__name__)
