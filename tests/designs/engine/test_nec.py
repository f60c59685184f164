#!/usr/bin/python3
"""The NEC-2 models against textbook antennas: a thin dipole, a square loop and a dipole with a
reflector behind it, built, segmented and read back by the same code as the program's designs
(nec_decks and designs/engine/nec.py); the half-wave dipole against the induced-EMF result it must
reach as its wire thins to nothing; and the designs' feed impedance as all their segments, the
source's too, shrink.

    test_nec.py NEC_DECKS [NEC2C]
"""

import math
import unittest

from designs.engine import nec
from designs.model import figures
import nec_tests

# Thin: a hundred-thousandth of a wavelength across, where the textbook figures hold.
THIN = 2e-5
DECKS_TOOL, NEC2C = "nec_decks", "nec2c"


def model(kind, *sizes, diameter=THIN):
    deck = nec.Decks(DECKS_TOOL).run(kind, *map(repr, sizes), repr(diameter))
    return nec.result(nec.run_deck_text(deck, NEC2C))


# Ever thinner wires, in wavelengths, down to where the thin-wire kernel still holds.
THINNING = [1e-4, 1e-5, 1e-6, 1e-7, 1e-8]

# The designs whose feed impedance must settle as every segment, the source's too, is cut in two
# and in four: the loops, the folded dipole and the two squares.
SETTLING = [("quad3", "TV-ch 40"), ("quad2", "TV-ch 07"), ("yagi", "TV-ch 40"),
            ("z-antenna", "TV-ch 40")]
LIGHT_SPEED, FEED_GAP = 299.792458, 0.02
# How far cutting the source's segment in two moves the feed impedance of its own, at most.
SOURCE_DRIFT = 0.015


def resonance(kind, low, high):
    """The size in low–high at which the feed reactance is zero, by bisection."""
    x_low = model(kind, low).impedance.imag
    x_high = model(kind, high).impedance.imag
    if not x_low < 0 < x_high:
        raise AssertionError(f"{kind}: no resonance between {low} and {high} wavelengths "
                             f"(X = {x_low:.1f} and {x_high:.1f} Ω)")
    while high - low > 1e-4:
        mid = (low + high) / 2
        if model(kind, mid).impedance.imag < 0:
            low = mid
        else:
            high = mid
    size = (low + high) / 2
    return size, model(kind, size)


# The thin dipole and square loop at resonance: the model, the range the resonance is sought in,
# what its size measures and the textbook ranges of that size, of R and of the broadside gain.
RESONANT = [
    ("dipole", (0.46, 0.50), "length", (0.475, 0.495), (70, 74), (2.1, 2.2)),
    ("loop", (0.95, 1.15), "perimeter", (1.02, 1.08), (120, 130), (3.1, 3.4)),
]


class Textbook(unittest.TestCase):
    def check(self, name, r, checks):
        print(f"{name}: Z = {figures.impedance(r.impedance)} Ω, {r.forward:.2f} dBi forward, "
              f"{r.back:.2f} dBi back, largest {r.lobe_gain:.2f} dBi at azimuth "
              f"{r.lobe_azimuth:g}°, elevation {r.lobe_elevation:g}°")
        for what, (value, low, high) in checks.items():
            with self.subTest(f"{name}: {what}"):
                self.assertTrue(low <= value <= high, f"{what} {value:.4g}, expected {low}–{high}")

    def test_dipole_and_square_loop_at_resonance(self):
        for kind, search, size_name, size_range, r_range, gain_range in RESONANT:
            size, r = resonance(kind, *search)
            self.check(f"{kind} at resonance ({size:.4f} λ)", r, {
                f"{size_name}, wavelengths": (size, *size_range),
                "R, Ω": (r.impedance.real, *r_range),
                "gain broadside, dBi": (r.forward, *gain_range),
                "largest gain above broadside, dB": (r.lobe_gain - r.forward, 0, 0.05),
            })

    def test_dipole_of_half_a_wavelength(self):
        r = model("dipole", 0.5)
        self.check("dipole of half a wavelength", r, {
            "R, Ω": (r.impedance.real, 73, 80),
            "X, Ω": (r.impedance.imag, 38, 46),
            "gain broadside, dBi": (r.forward, 2.1, 2.2),
        })

    def test_half_wave_dipole_in_the_thin_limit(self):
        # The induced-EMF impedance of a dipole of exactly half a wavelength, 30·Cin(2π) +
        # j30·Si(2π) = 73.13 + j42.54 Ω, is the limit of an ever thinner wire. The model's
        # impedance, extrapolated to it along 1/Ω, Ω = 2 ln(length / radius), must reach it.
        import numpy
        from scipy.special import sici
        si, ci = sici(2 * math.pi)
        analytic = complex(30 * (numpy.euler_gamma + math.log(2 * math.pi) - ci), 30 * si)
        zs = [model("dipole", 0.5, diameter=d).impedance for d in THINNING]
        inverse = [1 / (2 * math.log(0.5 / (d / 2))) for d in THINNING]
        limit = complex(numpy.polyfit(inverse, [z.real for z in zs], 2)[-1],
                        numpy.polyfit(inverse, [z.imag for z in zs], 2)[-1])
        print("half-wave dipole, diameters " + ", ".join(f"{d:g}" for d in THINNING) + " λ: "
              + ", ".join(figures.impedance(z) for z in zs)
              + f" Ω; limit {figures.impedance(limit)} Ω, "
              f"induced EMF {figures.impedance(analytic)} Ω")
        self.assertLess(abs(limit.real - analytic.real), 1.5)
        self.assertLess(abs(limit.imag - analytic.imag), 1.5)
        self.assertEqual([z.real for z in zs], sorted((z.real for z in zs), reverse=True))

    def test_reflector_behind_a_dipole(self):
        # The two-element Yagi of the textbooks: more gain forward, away from the reflector, than
        # back, which is what the sign of every front-to-back ratio in the tables rests on.
        r = model("reflector", 0.47, 0.5, 0.2)
        self.check("dipole 0.47 λ, reflector 0.5 λ 0.2 λ behind", r, {
            "front-to-back ratio, dB": (r.front_to_back, 8, 13),
            "forward gain, dBi": (r.forward, 5.5, 7),
            "main lobe's azimuth from forward, °": (abs(r.lobe_azimuth), 0, 0),
        })


class Convergence(unittest.TestCase):
    def test_the_feed_impedance_settles_as_the_segments_shrink(self):
        decks = nec.Decks(DECKS_TOOL)
        mhz = {name: f for _, name, f in decks.channels()}
        for design, channel in SETTLING:
            gap = FEED_GAP * LIGHT_SPEED / mhz[channel] * 1000
            zs = [nec.run_deck_text(decks.run("deck", design, channel, "--lean", "--segments", k,
                                              "--gap", repr(gap / k)), NEC2C)[0].impedance
                  for k in (1, 2, 4)]
            steps = [abs(b - a) / abs(b) for a, b in zip(zs, zs[1:])]
            print(f"{design} {channel}, segments ×1, ×2, ×4: "
                  + ", ".join(figures.impedance(z) for z in zs)
                  + " Ω; steps " + ", ".join(f"{100 * x:.2f} %" for x in steps))
            with self.subTest(f"{design} {channel}"):
                # Each step smaller than the last, or no larger than the gap's own drift: the
                # source cut in two alone, the rest as it is, moves the 3-рамка's impedance at
                # TV-ch 40 by 1.2 % and then 1.8 % (the gap's capacitance), however settled the
                # rest is.
                self.assertLess(steps[1], max(steps[0], SOURCE_DRIFT))
                self.assertLess(steps[1], 0.05)


if __name__ == "__main__":
    nec_tests.main(__name__)
