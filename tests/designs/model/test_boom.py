#!/usr/bin/python3
"""designs/model/boom.py: the Волн. канал through a metal boom, its tube a cage of thin wires
with the rods bonded to it, against an independent model of the same build; what cutting it for the
pattern and the match leaves; the mast beside the Z-АНТЕНА and the boom's wires are in the model
at all.

    test_boom.py NEC_DECKS [NEC2C]
"""

import math
import unittest

from designs.model import boom
from designs.model import conductor
from designs.engine import nec
from designs.engine.engine import Engine
import nec_tests

DECKS_TOOL, NEC2C = "nec_decks", "nec2c"
LIGHT = 299.792458  # m·MHz


def independent_yagi(mhz, sizes, wire, tube, metal, cage_wires=8, cage_radius=0.001):
    """The Волн. канал's deck built here apart from the deck writer: sizes in mm, wire and tube
    in m. Its boom, where metal, is a cage of cage_wires wires of cage_radius (not the writer's
    six, nor its radius from their spacing), cut evenly at the length of a ring's side with no
    graded pieces, a ring at each rod; each rod stops at the tube, its last piece a ring's side
    long. The folded dipole hangs 10 mm below the tube's surface, where it is built on a metal
    boom, with or without the tube (metal False: a boom of wood)."""
    a, b, c, d, e = (size / 1000 for size in sizes)
    wave = LIGHT / mhz
    r, spacing, cut = tube / 2, 0.025 * wave, wave / 40
    side = 2 * r * math.sin(math.pi / cage_wires)
    wires = []

    def add(p, q, segments, radius=wire / 2):
        wires.append((p, q, max(1, segments), radius))

    def rod(x, length):
        h = length / 2
        if not metal:
            n = round(length / cut)
            add((x, -h, 0), (x, h, 0), n + 1 - n % 2)
            return
        for sign in (-1, 1):
            add((x, sign * h, 0), (x, sign * (r + side), 0), math.ceil((h - r - side) / cut))
            add((x, sign * (r + side), 0), (x, sign * r, 0), 1)
    rod(0, c)
    top, h = -(r + 0.01), b / 2
    fed = len(wires) + 1
    n = round(b / (0.02 * wave))
    n += 1 - n % 2
    add((e, -h, top - spacing), (e, h, top - spacing), n)
    add((e, h, top - spacing), (e, h, top), 1)
    add((e, h, top), (e, -h, top), n)
    add((e, -h, top), (e, -h, top - spacing), 1)
    rod(e + d, a)
    if metal:
        def corner(x, k):
            angle = 2 * math.pi * k / cage_wires
            return (x, r * math.cos(angle), r * math.sin(angle))
        for k in range(cage_wires):
            for x in (0, e + d):
                add(corner(x, k), corner(x, k + 1), 1, cage_radius)
            add(corner(0, k), corner(e + d, k), round((e + d) / side), cage_radius)
    cards = ["CM the Волн. канал built apart", "CE"]
    cards += [f"GW {i} {segments} " + " ".join(f"{v:.9g}" for v in (*p, *q, radius))
              for i, (p, q, segments, radius) in enumerate(wires, 1)]
    cards += ["GE 0", "EK 0", "LD 5 0 0 0 5.8e7", f"EX 0 {fed} {(n + 1) // 2} 0 1 0",
              f"FR 0 1 0 0 {mhz:.9g} 0", "RP 0 37 37 1000 0 0 5 5", "EN"]
    return "\n".join(cards) + "\n"


class Through(unittest.TestCase):
    def test_a_cage_built_apart_agrees(self):
        # Measured on the thickest tubes of the study: the two models differ by 1.1 % of |Z|
        # through metal and 0.01 dB of its gain over the wooden boom (with 2 mm cage wires at
        # "TV-ch 07", 2.1 %; the thinner tubes closer still). 3 % and 0.05 dB leave room for the
        # cutting, not for a tube that changes the antenna otherwise: the solid 20 mm wire of
        # the earlier model moved the feed at "TV-ch 40" by 70 % and cost 2.5 dB.
        decks = nec.Decks(DECKS_TOOL)
        engine = Engine(decks, NEC2C)
        for channel, tube in [("TV-ch 40", 20), ("TV-ch 07", 40)]:
            pos = engine.position(channel)
            sizes = decks.sizes("yagi", channel)
            mhz = engine.mhz(channel)
            wire = conductor.model_wire(engine, "yagi", channel) / 1000
            ours = {metal: nec.result(nec.run_deck_text(
                independent_yagi(mhz, sizes, wire, tube / 1000, metal,
                                 cage_radius=wire / 2), NEC2C)) for metal in (False, True)}
            theirs = {kind == "metal": conductor.run(engine, "yagi", pos, sizes,
                                                     {"boom": kind, "boom_diameter": tube})
                      for kind in ("wood", "metal")}
            print(f"{channel}, {tube} mm: Z through metal {theirs[True].impedance} here, "
                  f"{ours[True].impedance} built apart; gain over wood "
                  f"{theirs[True].forward - theirs[False].forward:+.3f} and "
                  f"{ours[True].forward - ours[False].forward:+.3f} dB")
            with self.subTest(f"{channel}, {tube} mm"):
                for metal in (False, True):
                    self.assertLess(abs(theirs[metal].impedance - ours[metal].impedance),
                                    0.03 * abs(ours[metal].impedance))
                self.assertAlmostEqual(theirs[True].forward - theirs[False].forward,
                                       ours[True].forward - ours[False].forward, delta=0.05)

    def test_cut_for_the_pattern_and_the_match_little_is_left(self):
        # The rods cut to bring the front-to-back ratio back, the folded dipole the reactance:
        # the gain and the SWR against the folded dipole's 300 Ω are then where the wooden boom
        # has them (within 0.3 dB and 0.15), and the rods need almost no lengthening, unlike the
        # published correction (4 to 19 mm at these tubes).
        decks = nec.Decks(DECKS_TOOL)
        engine = Engine(decks, NEC2C)
        for channel in boom.CHANNELS:
            pos = engine.position(channel)
            sizes = decks.sizes("yagi", channel)
            for diameter in boom.BOOMS[channel]:
                wooden = conductor.run(engine, "yagi", pos, sizes,
                                       {"boom": "wood", "boom_diameter": diameter})
                rods, fed, corrected = boom.lengthen(engine, channel, diameter, wooden)
                bd = diameter / 1000 / engine.wavelength(channel)
                print(f"{channel}, {diameter} mm boom: rods {rods:+.2f} mm, folded dipole "
                      f"{fed:+.2f} mm; published {boom.published_correction(bd) * diameter:.2f} "
                      f"mm; Z {wooden.impedance} on wood, {corrected.impedance} cut for metal")
                with self.subTest(f"{channel}, {diameter} mm"):
                    self.assertAlmostEqual(corrected.front_to_back, wooden.front_to_back,
                                           delta=0.1)
                    self.assertLess(abs(corrected.impedance.imag - wooden.impedance.imag),
                                    0.01 * abs(wooden.impedance))
                    self.assertLess(abs(corrected.forward - wooden.forward), 0.3)
                    self.assertLess(abs(corrected.swr(300) - wooden.swr(300)), 0.15)
                    self.assertLess(abs(rods), 3)

    def test_the_published_correction(self):
        # GM3SEK's worked case: a 1.5 in boom on 6 m (50.1 MHz) wants about 0.15 of its
        # diameter, about 0.225 in.
        bd = 1.5 * 0.0254 / (299.792458 / 50.1)
        self.assertAlmostEqual(boom.published_correction(bd), 0.15, delta=0.01)


class Present(unittest.TestCase):
    def test_the_mast_and_the_boom_are_in_the_deck(self):
        decks = nec.Decks(DECKS_TOOL)
        plain = decks.deck("z-antenna", "TV-ch 40", lean=True)
        masted = decks.deck("z-antenna", "TV-ch 40", lean=True, mounting={"mast": 50})
        gw = [line for line in masted.splitlines() if line.startswith("GW")]
        self.assertEqual(len(gw), len([x for x in plain.splitlines() if x.startswith("GW")]) + 1)
        x1, y1, z1, x2, y2, z2, radius = map(float, gw[-1].split()[3:])
        self.assertEqual((x1, x2, y1, y2, radius), (0, 0, y2, y1, 0.0125))
        self.assertLess(z2, z1)
        with self.assertRaises(nec.DecksError):
            decks.deck("z-antenna", "TV-ch 40", mounting={"boom": "metal"})

    def test_a_metal_boom_is_a_cage_bonded_to_every_element_it_crosses(self):
        # Each rod, and each loop's top side, stops either side at the tube's surface on a wire
        # end of the cage there (NEC-2 joins wires at their ends alone); no wire is as thick as
        # the tube; the folded dipole touches none of the cage, its nearest conductor 10 mm from
        # the tube's surface.
        decks = nec.Decks(DECKS_TOOL)
        for design, elements in (("yagi", 2), ("quad3", 3)):
            deck = decks.deck(design, "TV-ch 07", lean=True,
                              mounting={"boom": "metal", "boom_diameter": 20})
            wires = [tuple(map(float, line.split()[3:])) for line in deck.splitlines()
                     if line.startswith("GW")]
            ends = [(w[0:3], w[6]) for w in wires] + [(w[3:6], w[6]) for w in wires]
            on_tube = [p for p, _ in ends if math.isclose(math.hypot(p[1], p[2]), 0.01)]
            crossings = sorted({p[0] for p, radius in ends if radius == 0.003 and p in on_tube})
            with self.subTest(design):
                self.assertEqual(len(crossings), elements, deck)
                for x in crossings:
                    for y in (-0.01, 0.01):
                        met = [radius for p, radius in ends
                               if math.dist(p, (x, y, 0)) < 1e-9]
                        self.assertIn(0.003, met)
                        self.assertGreater(len([r for r in met if r < 0.003]), 1)
                self.assertLess(max(w[6] for w in wires), 0.005)
                if design == "yagi":
                    dipole = [w for w in wires if w[0] == w[3] and w[0] not in crossings]
                    # The fed conductor's five pieces (its two halves, the gap pieces, the
                    # source), its two ends and the unbroken conductor.
                    self.assertEqual(len(dipole), 8, deck)
                    self.assertAlmostEqual(max(max(w[2], w[5]) for w in dipole), -0.02)


if __name__ == "__main__":
    nec_tests.main(__name__)
