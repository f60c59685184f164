#!/usr/bin/python3
"""designs/model/boom.py: the Волн. канал through a metal boom must be cut longer, and the more the
thicker the boom, as the published boom correction has it; the mast beside the Z-АНТЕНА and the
metal boom above the elements are in the model at all.

    test_boom.py NEC_DECKS [NEC2C]
"""

import unittest

from designs.model import boom
from designs.model import conductor
from designs.engine import nec
from designs.engine.engine import Engine
import nec_tests

DECKS_TOOL, NEC2C = "nec_decks", "nec2c"


class Through(unittest.TestCase):
    def test_an_element_through_a_metal_boom_must_be_longer(self):
        decks = nec.Decks(DECKS_TOOL)
        engine = Engine(decks, NEC2C)
        for channel in boom.CHANNELS:
            pos = engine.position(channel)
            sizes = decks.sizes("yagi", channel)
            longer = []
            for diameter in boom.BOOMS:
                insulated = conductor.run(engine, "yagi", pos, sizes,
                                          {"boom": "insulated", "boom_diameter": diameter})
                rods, fed, corrected = boom.lengthen(engine, channel, diameter, insulated)
                bd = diameter / 1000 / engine.wavelength(channel)
                print(f"{channel}, {diameter} mm boom: rods {rods:+.2f} mm, folded dipole "
                      f"{fed:+.2f} mm; published {boom.published_correction(bd) * diameter:.2f} "
                      f"mm; Z {insulated.impedance} insulated, {corrected.impedance} corrected")
                with self.subTest(f"{channel}, {diameter} mm"):
                    self.assertGreater(rods, 0.5)
                    self.assertLess(abs(corrected.impedance - insulated.impedance),
                                    0.01 * abs(insulated.impedance))
                longer.append(rods)
            with self.subTest(f"{channel}: a thicker boom, longer rods"):
                self.assertEqual(longer, sorted(longer))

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

    def test_a_metal_boom_joins_every_element_it_crosses(self):
        # Each rod and the folded dipole's upper conductor meet the boom at an end of a wire of
        # theirs (NEC-2 joins wires at their ends alone), as thick as the boom for its width.
        decks = nec.Decks(DECKS_TOOL)
        for design in ("yagi", "quad3"):
            deck = decks.deck(design, "TV-ch 07", lean=True,
                              mounting={"boom": "metal", "boom_diameter": 20})
            wires = [tuple(map(float, line.split()[3:])) for line in deck.splitlines()
                     if line.startswith("GW")]
            boom_wires = [w for w in wires if w[6] == 0.01 and w[1] == w[4] == 0]
            crossings = sorted({w[0] for w in boom_wires} | {w[3] for w in boom_wires})
            ends = {(w[0], w[1], w[2]) for w in wires if w[6] != 0.01} | \
                {(w[3], w[4], w[5]) for w in wires if w[6] != 0.01}
            thick = [w for w in wires if w[6] == 0.01 and w[0] == w[3]]
            with self.subTest(design):
                self.assertEqual(len(crossings), 3, deck)
                for x in crossings:
                    self.assertIn((x, -0.01, 0.0), ends)
                    self.assertIn((x, 0.01, 0.0), ends)
                self.assertEqual(len(thick), 6, deck)


if __name__ == "__main__":
    nec_tests.main(__name__)
