#!/usr/bin/python3
"""designs/model/conductor.py: the builder's conductor. A thicker rod is resonant shorter, so a
design of rods built thicker resonates lower; a thicker square loop is resonant larger, so a design
of loops resonates higher. The loop's resonant perimeter is held to the one L. B. Cebik publishes,
and the correction to the fractions to what it must undo.

    test_conductor.py NEC_DECKS [NEC2C]
"""

import unittest

from designs.model import conductor
from designs.engine import nec
from designs.engine.engine import Engine
import nec_tests

DECKS_TOOL, NEC2C = "nec_decks", "nec2c"

# (design, channel, conductors in mm, thinnest first; which way the resonance moves as the
# conductor thickens). The folded dipole at "TV-ch 40" has its feed reactance cross zero nearest
# the channel at another resonance from 6 mm on, so its conductors are taken from there.
DESIGNS = [("yagi", "TV-ch 40", [6, 10, 12], "lower"), ("yagi", "TV-ch 07", [2, 6, 12], "lower"),
           ("quad3", "TV-ch 40", [1, 4, 12], "higher"),
           ("z-antenna", "TV-ch 07", [1, 4, 12], "higher")]

# (textbook element, its diameters in wavelengths, thinnest first; which way its resonant size
# moves as it thickens)
ELEMENTS = [("dipole", [1e-4, 1e-3, 1e-2], "smaller"), ("loop", [1e-4, 1e-3, 5e-3], "larger")]


class Resonance(unittest.TestCase):
    def setUp(self):
        self.decks = nec.Decks(DECKS_TOOL)
        self.engine = Engine(self.decks, NEC2C)

    def test_a_thicker_conductor_moves_the_resonance(self):
        for design, channel, wires, way in DESIGNS:
            found = [conductor.resonance(self.engine, design, channel,
                                         conductor.built_in(self.engine, design, channel, w))
                     for w in wires]
            print(f"{design} {channel}: feed resonant at {found} of the channel's frequency "
                  f"in {wires} mm")
            with self.subTest(f"{design} {channel}"):
                self.assertNotIn(None, found)
                self.assertEqual(found, sorted(found, reverse=(way == "lower")),
                                 f"resonance should move {way}")

    def test_a_thicker_element_is_resonant_at_another_size(self):
        from scipy.optimize import brentq
        ranges = {"dipole": (0.40, 0.50), "loop": (0.95, 1.3)}
        for kind, diameters, way in ELEMENTS:
            sizes = [brentq(lambda s: conductor.self_reactance(self.engine, kind, s, d),
                            *ranges[kind], xtol=1e-6) for d in diameters]
            print(f"{kind}: resonant at {sizes} λ for diameters {diameters} λ")
            with self.subTest(kind):
                self.assertEqual(sizes, sorted(sizes, reverse=(way == "smaller")))
                self.assertGreater(abs(sizes[-1] - sizes[0]), 0.01)

    def test_the_loop_against_the_published_one(self):
        for mhz, k in conductor.CEBIK_LOOPS:
            wave = 299.792458 / mhz   # m: the speed of light, m·MHz
            published = k / mhz * conductor.FEET / wave
            model = conductor.resonant_perimeter(self.engine, conductor.CEBIK_WIRE / wave)
            print(f"{mhz} MHz: resonant perimeter {model:.4f} λ, published {published:.4f} λ")
            with self.subTest(f"{mhz} MHz"):
                self.assertLess(abs(model / published - 1), 0.005)


# (design, channel, conductor in mm, the way each parasitic element's correction goes) for the
# design in another conductor brought back to itself in the model's own wire: 2 mm on the
# decimetre band, 6 mm tube on the metre band. A thicker conductor has a lower characteristic
# impedance, so an element's reactance changes less steeply with its size; and its resonance
# moves, a rod's to a shorter length, a loop's to a larger perimeter. Each parasitic element is
# given back the self-reactance it has in the model's wire (its reactance rising with its size).
# Built thicker than the model's wire:
# - a director rod, short of resonance and capacitive: both effects make it less so, so it is cut
#   shorter, and by much (the Волн. канал's A at TV-ch 40 in 6 mm −7.6 %: alone, −76 j Ω in 2 mm,
#   −42 j Ω in 6 mm);
# - a reflector rod, long of resonance and inductive: the earlier resonance would make it more so,
#   the flatter reactance less so, and the flatter wins, so it is cut longer, by little (C +2.6 %:
#   +99 j Ω, +83 j Ω);
# - a director loop, small and capacitive: the later resonance would make it more so, the flatter
#   reactance less so, and the flatter wins, so its side is cut shorter (the 3-рамка's A at TV-ch 40
#   in 4 mm −3.9 %: −300 j Ω, −259 j Ω);
# - a reflector loop, large and inductive: both make it less so, so its side is cut longer, by much
#   (C +7.6 %: +232 j Ω, +133 j Ω).
# Built thinner, in 2 mm wire on the metre band, each goes the other way (the Волн. канал's A at
# TV-ch 07 +4.2 %: −79 j Ω in 6 mm, −116 j Ω in 2 mm; the 3-рамка's C −5.1 %: +251 j Ω, +409 j Ω).
# The fed element is cut last, for the feed reactance alone, through its couplings to the others as
# well as its own conductor: no rule gives its way (the same folded dipole is cut 0.1 % shorter
# for TV-ch 07 in 2 mm and 0.6 % longer for TV-ch 40 in 6 mm), so the feed reactance is what is
# checked.
CORRECTIONS = [("yagi", "TV-ch 40", 6, {"A": "shorter", "C": "longer"}),
               ("quad3", "TV-ch 40", 4, {"A": "shorter", "C": "longer"}),
               ("yagi", "TV-ch 07", 2, {"A": "longer", "C": "shorter"}),
               ("quad3", "TV-ch 07", 2, {"A": "longer", "C": "shorter"})]


# The two squares at TV-ch 40 in wires 6–11 mm, about the 9.6 mm of its 0.02 λ feed gap, where a
# wire as thick would close the gap: the model's gap widens with the wire, and its feed resistance
# with it. Across the span R moves by about 1.5 % a millimetre of wire, under 1 % a half-millimetre
# step; a gap that widened at once, as one that waited for the wire to reach it, moved R 13 %
# within 0.05 mm. A step of 3 % (0.5 mm) and 1 % (9.60 to 9.65 mm) is far from either.
Z_WIRES = [6 + 0.5 * i for i in range(11)]
Z_STEP, Z_NEAR = 0.03, 0.01


class ThickWireGap(unittest.TestCase):
    def test_the_two_squares_move_smoothly_with_the_wire(self):
        decks = nec.Decks(DECKS_TOOL)
        engine = Engine(decks, NEC2C)

        def resistance(wire):
            deck = decks.deck("z-antenna", "TV-ch 40", lean=True,
                              mounting=conductor.built_in(engine, "z-antenna", "TV-ch 40", wire))
            return nec.result(nec.run_deck_text(deck, NEC2C)).impedance.real

        found = [resistance(w) for w in Z_WIRES]
        print("R, Ω, in " + ", ".join(f"{w:g} mm: {r:.2f}" for w, r in zip(Z_WIRES, found)))
        for w, r, next_r in zip(Z_WIRES, found, found[1:]):
            self.assertLess(abs(next_r - r) / r, Z_STEP, f"R jumps from {w:g} mm of wire")
        near = [resistance(w) for w in (9.60, 9.65)]
        self.assertLess(abs(near[1] - near[0]) / near[0], Z_NEAR, f"R {near} in 9.60, 9.65 mm")


class Correction(unittest.TestCase):
    def test_the_correction_undoes_another_conductor(self):
        decks = nec.Decks(DECKS_TOOL)
        engine = Engine(decks, NEC2C)
        for design, channel, wire, ways in CORRECTIONS:
            with self.subTest(f"{design} {channel} in {wire} mm"):
                pos = engine.position(channel)
                sizes = decks.sizes(design, channel)
                own = nec.wire_mm(decks.deck(design, channel, lean=True))
                target = conductor.run(engine, design, pos, sizes, None)
                other = conductor.run(engine, design, pos, sizes,
                                      conductor.built_in(engine, design, channel, wire))
                scales, restored = conductor.restore(engine, design, channel, target, wire)
                print(f"{design} {channel}: scales {scales}; Z {target.impedance} in the model's "
                      f"{own:g} mm, {other.impedance} in {wire} mm, {restored.impedance} "
                      "corrected")
                self.assertNotIn(None, scales.values())
                self.assertEqual({x: "shorter" if s < 1 else "longer" if s > 1 else "as it is"
                                  for x, s in scales.items() if x in ways}, ways)
                self.assertLess(abs(restored.impedance.imag - target.impedance.imag), 1.0)
                self.assertLess(abs(restored.impedance - target.impedance),
                                abs(other.impedance - target.impedance))
                self.assertLess(abs(restored.front_to_back - target.front_to_back),
                                abs(other.front_to_back - target.front_to_back))


if __name__ == "__main__":
    nec_tests.main(__name__)
