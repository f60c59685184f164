#!/usr/bin/python3
"""`designs.py plan`: for a table of sites, a plan in which every channel marked is served by an
antenna whose every claimed figure a fresh nec2c run of that antenna bears out, with the fewest
antennas the site needs; the feed a channel needs; and one line on standard error, exit status 2
and nothing on standard output for each kind of bad input.

    test_plan.py NEC_DECKS
"""

import csv
import math
import re
import unittest

from designs.model.descriptor import LETTERS
from designs.model import channels
from designs.model import conductor
from designs.model import serving
from designs.engine import nec
from designs.engine.engine import Engine
from designs.answer import optimise
from designs.answer import plan
import nec_tests

DECKS_TOOL = "nec_decks"
HEADER = ("antenna,design,variant,built_for,feed,a_mm,b_mm,c_mm,d_mm,e_mm,wire_mm,channel,"
          "swr_worst,realized_gain_dbi_worst,fb_db_worst,lobe,serves,field_dbuv_m,power_dbm,"
          "loss_db,system_nf_db,cn_db,margin_db,amplifier_needed_db")

# (what, the channels marked, how many antennas, the least worst realized gain dBi, the channels
# no antenna serves). Each floor lies a little under what the plan gives now, each channel taken
# by the antenna of the plan that serves it best: 7.09, 7.04, 6.51, 9.27, 4.98, 7.03 and 7.25
# dBi. A plan that ranks or prunes the wrong way falls under them, to 5 to 6.6 dBi.
SITES = [
    ("a close set, one antenna", ["39", "40", "41"], 1, 7.0, []),
    ("two neighbours, one antenna", ["25", "26"], 1, 6.9, []),
    ("three apart in the decimetre band", ["24", "31", "45"], 2, 6.4, []),
    ("the two ends of the decimetre band", ["21", "60"], 2, 9.2, []),
    ("a metre pair across the gap between 5 and 6", ["3", "11"], 2, 4.9, []),
    ("both bands at once, one antenna each", ["tv-ch 07", "TV-ch40"], 2, 6.9, []),
    ("the lowest channel, which nothing serves, named", ["1", "12"], 1, 7.1, ["TV-ch 01"]),
]

# (what, the options, the channels marked, what the text must say of the mounting): each plan's
# sizes or figures differ from the free-space plan in the model's wire.
MOUNTED = [
    ("on a mast over the ground", ["--height", "10"], ["6", "8"],
     "Modelled over average ground at 10 m"),
    ("in thick tube", ["--wire", "10"], ["39", "40", "41"], "in 10 mm wire or tube"),
]

BAD = [
    ("no channel", []),
    ("a channel between the grids", ["13"]),
    ("a name the shell split", ["TV-ch", "13"]),
    ("a telephone band", ["GSM-900"]),
    ("no channel at all", ["foo"]),
    ("a velocity factor no cable has", ["--velocity", "2", "21"]),
    ("an unknown option", ["--bogus", "21"]),
    ("a cable not in the table", ["--cable", "rg-6", "21"]),
    ("a downlead of 50 Ω", ["--downlead", "solid-50:10", "21"]),
    ("a mast below the ground", ["--height", "-1", "21"]),
    ("a height that is no number", ["--height", "x", "21"]),
    ("a mast higher than any tower", ["--height", "1e300", "21"]),
    ("a tube thicker than any element's", ["--wire", "150", "21"]),
    ("no wire at all", ["--wire", "0", "21"]),
]


def run_plan(*args):
    return nec_tests.run_designs(DECKS_TOOL, "plan", *args)


class Sites(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.decks = nec.Decks(DECKS_TOOL)
        cls.engine = Engine(cls.decks)

    def test_sites(self):
        for what, marked, count, floor, unservable in SITES:
            with self.subTest(what):
                done = run_plan("--csv", *marked)
                self.assertEqual((done.returncode, done.stderr), (0, ""), done.stderr)
                lines = done.stdout.splitlines()
                self.assertEqual(lines[0], HEADER)
                rows = list(csv.DictReader(lines))
                named = [r["channel"] for r in rows if not r["antenna"]]
                self.assertEqual(named, unservable, done.stdout)
                rows = [r for r in rows if r["antenna"]]
                antennas = {r["antenna"] for r in rows}
                self.assertEqual(len(antennas), count, done.stdout)
                served = {r["channel"] for r in rows if r["serves"] == "yes"}
                self.assertEqual(len(served) + len(unservable), len(marked), done.stdout)
                self.assertFalse(served & set(unservable), done.stdout)
                self.assertGreaterEqual(min(nec_tests.best_gains(rows).values()), floor,
                                        done.stdout)
                for r in rows:
                    if r["serves"] == "yes":
                        self.check_claim(r)
                # No downlead named: the budget's loss is the join's alone, 1 dB where the plan
                # joins antennas.
                self.assertEqual({r["loss_db"] for r in rows}, {"1.0" if count > 1 else "0.0"},
                                 done.stdout)

    def check_claim(self, r):
        """The claimed figures are those of a run of that antenna at that channel."""
        design = {caption: key for key, caption in self.decks.pages()}[r["design"]]
        a = plan.evaluate(self.engine, design, r["variant"], r["built_for"], r["feed"],
                          [r["channel"]], pattern=False)
        f = a.channels[0]
        self.assertTrue(f.serves, r)
        self.assertEqual([str(s) if s else "" for s in a.sizes],
                         [r[f"{x}_mm"] for x in "abcde"], r)
        self.assertAlmostEqual(float(r["swr_worst"]), f.swr, delta=0.006, msg=r)
        self.assertAlmostEqual(float(r["realized_gain_dbi_worst"]), f.realized_gain,
                               delta=0.006, msg=r)
        self.assertEqual(r["lobe"], "forward", r)
        if f.front_to_back is not None:
            self.assertGreaterEqual(float(r["fb_db_worst"]), 10, r)

    def test_text(self):
        """How it was modelled, the window's own answer, then the plan, the way to join its
        antennas."""
        done = run_plan("24", "31", "45")
        self.assertEqual(done.returncode, 0, done.stderr)
        text = done.stdout
        self.assertTrue(text.startswith("Modelled in free space, in the model's own wire.\n\n"
                                        "The window's own answer for the decimetre band"), text)
        self.assertIn("built for TV-ch 33", text)
        self.assertIn("The plan: 2 antennas", text)
        self.assertIn("combiner", text)
        self.assertEqual(text.count("Antenna "), 2, text)
        done = run_plan("1", "12")
        self.assertIn("TV-ch 01 cannot be served: ", done.stdout)

    def test_one_antenna_fewer_were_the_marginal_verdicts_taken(self):
        """24, 31 and 45 take two antennas; one Волн. канал would serve all three but for an
        F/B some tenths under 10 dB, within the model's uncertainty: the plan says so, and the
        antenna it names, run afresh, has the figures it names."""
        marked = ["TV-ch 24", "TV-ch 31", "TV-ch 45"]
        all_channels = channels.table(self.engine)
        a = plan.make(self.engine, [channels.find(all_channels, m) for m in marked],
                      all_channels)
        self.assertEqual(len(a.plan.options), 2)
        (o,) = a.fewer["decimetre"].options
        c = o.candidate
        run = plan.evaluate(self.engine, c.design, c.variant.name, c.built.name, o.feed.key,
                            marked, pattern=False)
        failed = []
        for f in run.channels:
            with self.subTest(f.channel):
                self.assertEqual(f.lobe, "forward", f)
                self.assertLessEqual(f.swr, serving.SWR_LIMIT + serving.UNCERTAINTY["swr"], f)
                self.assertGreaterEqual(f.front_to_back,
                                        serving.FB_LIMIT - serving.UNCERTAINTY["fb"], f)
                self.assertGreaterEqual(f.realized_gain, serving.GAIN_FLOOR, f)
                self.assertAlmostEqual(f.front_to_back, o.figures[f.channel].front_to_back,
                                       delta=0.05)
                if not f.serves:
                    failed.append(f.channel)
        self.assertTrue(failed, run.channels)
        done = run_plan(*marked)
        self.assertIn("On the decimetre band 1 antenna would do, one fewer than above",
                      done.stdout)


class Mast(unittest.TestCase):
    """On a mast the antenna's figures are read where a distant transmitter arrives, and the
    ground's reflection is the mast's own figure: no verdict hangs on where a two-ray null falls.
    A plan that reads the gain at fixed elevations of 1° and 2° gives −14.7 dBi at 14 m and
    6.3 dBi at 16 m for TV-ch 40, and its F/B, the worst forward of those elevations less the
    best backward, fails the window's Волн. канал at TV-ch 41 at 6 m."""

    @classmethod
    def setUpClass(cls):
        cls.engine = Engine(nec.Decks(DECKS_TOOL))
        cls.all = channels.table(cls.engine)

    def answer(self, height, *marked):
        chans = [channels.find(self.all, m) for m in marked]
        return plan.make(self.engine, chans, self.all, mounting=plan.Mounting(height))

    def test_a_metre_more_or_less_of_mast_keeps_the_antenna(self):
        found = {}
        for h in (14, 15, 16):
            p = self.answer(h, "40").plan
            self.assertEqual(len(p.options), 1)
            o = p.options[0]
            f = o.figures["TV-ch 40"]
            found[h] = (o.identity(), f.realized_gain, f.height_gain, f.front_to_back)
            self.assertTrue(f.serves, f)
        self.assertEqual(len({v[0] for v in found.values()}), 1, found)
        for i in (1, 2, 3):
            figures = [v[i] for v in found.values()]
            self.assertLessEqual(max(figures) - min(figures), 1.0, found)
        # The mast's height gain rises with the mast below the first lobe of the ground's
        # pattern, as the two rays part: 4π h sin ψ / λ grows with h.
        heights = [found[h][2] for h in (14, 15, 16)]
        self.assertEqual(heights, sorted(heights), found)

    def test_the_window_s_own_yagi_serves_the_close_set_at_6_m(self):
        a = self.answer(6, "39", "40", "41")
        _, options = a.window["decimetre"]
        yagi = next(o for o in options if o.candidate.design == "yagi")
        self.assertEqual(yagi.served(), {"TV-ch 39", "TV-ch 40", "TV-ch 41"},
                         {n: f for n, f in yagi.figures.items()})
        for f in yagi.figures.values():
            self.assertGreaterEqual(f.front_to_back, 15.0, f)

    def test_the_city_serves_nothing_under_the_floor_and_the_mast_stays_apart(self):
        """The city at 6 m: no channel of the plan or of the window's own answer is served
        under the floor of realized gain. The floor is the antenna's own: the window's Z-АНТЕНА
        serves TV-ch 35 and 44 at some 5 dBi of its own, where its mast's height gain of some
        −5 dB, were it counted against the floor, would fail both."""
        a = self.answer(6, "22", "27", "35", "44")
        _, options = a.window["decimetre"]
        for o in list(options) + list(a.plan.options):
            for f in o.figures.values():
                if f.serves:
                    self.assertGreaterEqual(f.realized_gain, serving.GAIN_FLOOR, (o, f))
        z = next(o for o in options if o.candidate.design == "z-antenna")
        self.assertEqual(z.served(), {"TV-ch 35", "TV-ch 44"}, z.figures)
        for name in z.served():
            f = z.figures[name]
            self.assertLess(f.realized_gain + f.height_gain, serving.GAIN_FLOOR, f)


class Finer(nec.Decks):
    """Every deck with its segments doubled."""

    def run(self, *args):
        return super().run(*args, *(["--segments", 2] if args[:1] == ("deck",) else []))


class Uncertainty(unittest.TestCase):
    """The model's uncertainty that a marginal verdict is judged by holds where its measurement
    found the largest spread of SWR: the Волн. канал of `plan 24 31 45` built for TV-ch 42, at
    TV-ch 45 (SWR 1.90, F/B 24 dB), with its segments doubled and in a wire 10 % thinner and
    thicker. An uncertainty stated smaller than the model's own spread fails here."""

    def test_the_spread_lies_within_the_uncertainty(self):
        def figures(engine, wire=None):
            a = plan.evaluate(engine, "yagi", "program", "TV-ch 42", "halfwave-loop",
                              ["TV-ch 45"], pattern=False, mounting=plan.Mounting(wire=wire))
            f = a.channels[0]
            return {"swr": f.swr, "gain": f.realized_gain, "fb": f.front_to_back}
        engine = Engine(nec.Decks(DECKS_TOOL))
        base = figures(engine)
        model_wire = plan.evaluate(engine, "yagi", "program", "TV-ch 42", "halfwave-loop",
                                   ["TV-ch 45"], pattern=False).wire_mm
        moved = [figures(Engine(Finer(DECKS_TOOL)))] + [
            figures(engine, model_wire * k) for k in (0.9, 1.1)]
        for m in moved:
            for kind, value in m.items():
                self.assertLessEqual(abs(value - base[kind]), serving.UNCERTAINTY[kind],
                                     (kind, base, moved))
        # Not a spread too small to tell: the SWR moves by more than half the uncertainty.
        self.assertGreater(max(abs(m["swr"] - base["swr"]) for m in moved),
                           serving.UNCERTAINTY["swr"] / 2, (base, moved))


class Mounted(unittest.TestCase):
    """Over the ground or in the builder's wire, the plan's figures are runs so mounted (which a
    run in free space or the model's wire does not bear out), and the text says how it was
    modelled."""

    def test_mounted(self):
        decks = nec.Decks(DECKS_TOOL)
        engine = Engine(decks)
        design_of = {caption: key for key, caption in decks.pages()}
        for what, options, marked, said in MOUNTED:
            with self.subTest(what):
                plain = run_plan("--csv", *marked)
                done = run_plan("--csv", *options, *marked)
                self.assertEqual((done.returncode, done.stderr), (0, ""), done.stderr)
                rows = list(csv.DictReader(done.stdout.splitlines()))
                self.assertEqual({r["channel"] for r in rows if r["serves"] == "yes"} |
                                 {r["channel"] for r in rows if not r["antenna"]},
                                 {f"TV-ch {int(m):02}" for m in marked}, done.stdout)
                self.assertNotEqual(done.stdout, plain.stdout)
                mounting = plan.Mounting(*[float(options[1]) if options[0] == o else None
                                           for o in ("--height", "--wire")])
                correction = None
                if mounting.wire is not None:
                    self.assertEqual({r["wire_mm"] for r in rows}, {options[1]}, done.stdout)
                for r in (r for r in rows if r["serves"] == "yes"):
                    design = design_of[r["design"]]
                    if mounting.wire is not None:
                        correction = mounting.corrections(
                            engine, [design], "TV-ch 40",
                            conductor.model_wire(engine, design, "TV-ch 40"))[design]
                    figures = []
                    for m in (mounting, plan.Mounting()):
                        a = plan.evaluate(engine, design, r["variant"], r["built_for"],
                                          r["feed"], [r["channel"]], pattern=False,
                                          mounting=m, correction=correction)
                        figures.append(a.channels[0])
                    self.assertEqual([str(s) if s else "" for s in a.sizes],
                                     [r[f"{x}_mm"] for x in "abcde"], r)
                    mounted, free = figures
                    self.assertTrue(mounted.serves, r)
                    self.assertAlmostEqual(float(r["realized_gain_dbi_worst"]),
                                           mounted.realized_gain, delta=0.006, msg=r)
                    self.assertAlmostEqual(float(r["swr_worst"]), mounted.swr, delta=0.006,
                                           msg=r)
                    # Over the ground the antenna's own gain stays near its free-space one;
                    # what the ground does is the mast's height gain, beside it.
                    self.assertIsNone(free.height_gain)
                    self.assertEqual(mounted.height_gain is None, mounting.height is None, r)
                    total = mounted.realized_gain + (mounted.height_gain or 0)
                    self.assertNotAlmostEqual(free.realized_gain, total, delta=0.05, msg=r)
                text = run_plan(*options, *marked).stdout
                self.assertIn(said, text)
                if mounting.wire is not None:
                    self.assertIn("(uncorrected ", text)
                    self.assertIn("The correction on the decimetre band, found at TV-ch 40", text)
                else:
                    self.assertIn("the mast's height gain", text)
                    self.assertIn("Mast, dB", text)


class WireCorrection(unittest.TestCase):
    """`plan --wire 6`: the correction the plan prints, and builds every variant of a design with,
    held to the physics it is for: the Волн. канал in 6 mm tube, corrected, has about the feed
    impedance that it has uncorrected in 2 mm wire."""

    WIRE = 6
    # The correction gives each rod back its reactance (its own, and the feed's for the folded
    # dipole), not its resistance, which the rods' coupling in thick tube still raises. At TV-ch 40
    # in 6 mm it leaves the program's sizes 15 % from the feed impedance they have in 2 mm
    # (297 + j52 Ω against 258 + j55 Ω), and the gain variant, which takes the program's scales
    # for rods 1–6 % shorter, 24 %; uncorrected, both are 40 % from it, and corrected the wrong
    # way 95–100 %. 30 % passes the first two and fails the rest. The span variant, whose director
    # is 17 % shorter than the program's, is not held to it: the program's scales do not fit it.
    TOLERANCE = 0.30
    VARIANTS = ["program", "gain"]

    def test_the_corrected_antenna_comes_back_to_its_2_mm_impedance(self):
        decks = nec.Decks(DECKS_TOOL)
        caption = dict(decks.pages())["yagi"]
        done = run_plan("--wire", str(self.WIRE), "39", "40", "41")
        self.assertEqual((done.returncode, done.stderr), (0, ""), done.stderr)
        text = " ".join(done.stdout.split())
        found = re.search(r"The correction on the decimetre band, found at TV-ch 40, of the "
                          rf"program's size: .*?{re.escape(caption)} ([^;]*)", text)
        self.assertIsNotNone(found, done.stdout)
        # A change is signed with "−" or "+", and a zero with neither.
        percent = {x: float(v.replace("−", "-"))
                   for x, v in re.findall(r"([A-E]) ([−+]?\d+\.\d) %", found.group(1))}
        self.assertEqual(sorted(percent), ["A", "B", "C"], found.group(0))
        with self.subTest("the signs"):
            # The director rod cut shorter, the reflector rod longer: test_conductor.py says why.
            self.assertLess(percent["A"], 0, found.group(0))
            self.assertGreater(percent["C"], 0, found.group(0))

        program = dict(zip(LETTERS, decks.factors("yagi")))
        correction = {x: (program[x], program[x] * (1 + p / 100)) for x, p in percent.items()}

        def impedance(factors, wire):
            deck = decks.deck("yagi", "TV-ch 40", factors, lean=True, mounting={"wire": wire})
            return nec.run_deck_text(deck, "nec2c")[0].impedance
        checked = []
        for plain, corrected in zip(plan.variants("yagi"), plan.variants("yagi", correction)):
            if plain.name not in self.VARIANTS:
                continue
            checked.append(plain.name)
            with self.subTest(plain.name):
                self.assertEqual(corrected.name, plain.name)
                thin = impedance(plain.as_dict(), 2)
                thick = impedance(plain.as_dict(), self.WIRE)
                mended = impedance(corrected.as_dict(), self.WIRE)
                off = {what: abs(z - thin) / abs(thin) for what, z in
                       (("uncorrected", thick), ("corrected", mended))}
                evidence = (f"{plain.name}: Z {thin:.1f} Ω in 2 mm; in {self.WIRE} mm "
                            f"{thick:.1f} Ω uncorrected, {mended:.1f} Ω corrected "
                            f"({corrected.as_dict()}); off by {off}")
                print(evidence)
                self.assertLess(off["corrected"], self.TOLERANCE, evidence)
                # The thick tube does move it: else the check above would hold of anything.
                self.assertGreater(off["uncorrected"], self.TOLERANCE, evidence)
        self.assertEqual(checked, self.VARIANTS, "a variant held to its impedance is missing")


class ModelWire(unittest.TestCase):
    """--wire with the model's own wire for the band, 6 mm tube on the metre band and 2 mm on the
    decimetre one, is the plan without it: the correction brings an antenna back to what the
    program's sizes do in that wire, so there is nothing to correct. A plan corrected towards
    another wire (2 mm on the metre band, say) builds other antennas and fails here."""

    SITES = [("6", ["5", "9"]), ("2", ["39", "40", "41"])]

    def test_the_model_s_own_wire_is_the_plain_plan(self):
        for wire, marked in self.SITES:
            with self.subTest(f"--wire {wire} {' '.join(marked)}"):
                for form in (["--csv"], []):
                    plain = run_plan(*form, *marked)
                    done = run_plan(*form, "--wire", wire, *marked)
                    self.assertEqual((done.returncode, done.stderr), (0, ""), done.stderr)
                    if form:
                        self.assertEqual(done.stdout, plain.stdout)
                        continue
                    # The text differs in its first paragraph alone, which names the wire given.
                    head, rest = done.stdout.split("\n\n", 1)
                    self.assertEqual(rest, plain.stdout.split("\n\n", 1)[1])
                    self.assertIn(f"in {wire} mm wire or tube, the model's own wire on the",
                                  " ".join(head.split()), done.stdout)

    def test_the_help_names_the_model_s_wire(self):
        """plan --help names each band's wire as nec_decks builds it."""
        decks = nec.Decks(DECKS_TOOL)
        text = " ".join(run_plan("--help").stdout.split())
        for channel, band in (("TV-ch 07", "metre"), ("TV-ch 40", "decimetre")):
            wire = nec.wire_mm(decks.deck("yagi", channel, lean=True))
            self.assertIn(f"{wire:g} mm on the {band} band", text)


class Feeds(unittest.TestCase):
    def test_the_folded_dipole_needs_its_balun(self):
        """The Волн. канал's folded dipole serves its own channel through the 4:1 loop and not
        straight on the 75 Ω cable."""
        decks = nec.Decks(DECKS_TOOL)
        engine = Engine(decks)
        verdicts = {}
        for feed in ("direct", "halfwave-loop"):
            a = plan.evaluate(engine, "yagi", "program", "TV-ch 40", feed, ["TV-ch 40"],
                              pattern=False)
            verdicts[feed] = a.channels[0].serves
        self.assertEqual(verdicts, {"direct": False, "halfwave-loop": True})
        # Cut by default from foam TV cable, velocity factor 0.82.
        self.assertEqual(round(a.cable_mm), round(0.5 * 299792.458 / 623.25 * 0.82))


class Cable(unittest.TestCase):
    def test_the_loop_is_cut_for_the_cable_named(self):
        """The window's own Волн. канал for TV-ch 40 (623.25 MHz), as marked gives it, is fed
        through the half-wave loop. The wavelength is 299 792.458 / 623.25 = 481.02 mm, and the
        loop is half of it in the cable: 240.51 mm × 0.66 = 158.7, 159 mm of solid PE; × 0.82 =
        197.2, 197 mm of foam (the default); a velocity the builder measured is the sheet's test's.
        The plan for 39, 40 and 41 is a 3-рамка through the quarter wave of 93 Ω cable,
        which is cut from the air-spaced 93 Ω cable whatever --cable names. The downlead, 20 m
        of foam, at TV-ch 40's centre (626 MHz), between the catalogue's 4.5 dB/100 ft at 471 MHz
        and 5.6 at 695 (14.8 and 18.4 dB/100 m): 14.8 × (626 / 471)^(ln(18.4 / 14.8) /
        ln(695 / 471)) = 14.8 × 1.3291^0.5597 = 17.35 dB/100 m, 3.5 dB for 20 m."""
        loop = (r"Волн\. канал, built for TV-ch 40: .*?half-wave\s+coax\s+loop,\s+(\d+)\s+mm"
                r"\s+of\s+(.+?),\s+velocity\s+factor\s+([\d.]+)(,\s+the\s+default\s+cable)?\n")
        for options, mm, kind, velocity, default in [
                (["--cable", "solid-75"], 159, "solid-PE 75 Ω", "0.66", False),
                (["--cable", "FOAM-75"], 197, "foam 75 Ω", "0.82", True),
                ([], 197, "foam 75 Ω", "0.82", True)]:
            with self.subTest(options):
                done = nec_tests.run_designs(DECKS_TOOL, "marked", *options, "40")
                self.assertEqual(done.returncode, 0, done.stderr)
                found = re.search(loop, done.stdout, re.S)
                self.assertIsNotNone(found, done.stdout)
                self.assertEqual((int(found.group(1)), found.group(3), bool(found.group(4))),
                                 (mm, velocity, default), done.stdout)
                self.assertTrue(" ".join(found.group(2).split()).startswith(kind),
                                found.group(2))
                planned = run_plan(*options, "39", "40", "41")
                self.assertRegex(planned.stdout, r"quarter wave of 93 Ω cable, \d+ mm of "
                                 r"air-spaced 93 Ω cable \(RG-62 kind\), velocity factor 0\.84")
                self.assertNotIn("Downlead", planned.stdout)
        done = run_plan("--downlead", "foam-75:20", "39", "40", "41")
        self.assertIn("downlead: 20 m of foam 75 Ω TV cable", done.stdout)
        row = re.search(r"(?m)^  TV-ch 40 .* forward +(\d+\.\d) +yes$", done.stdout)
        self.assertIsNotNone(row, done.stdout)
        self.assertEqual(row.group(1), "3.5", done.stdout)


class Budget(unittest.TestCase):
    """The cottage, TV-ch 60 alone: its link budget at a weak field and a strong one, each margin
    against one worked here from the aperture's physics and the row's own gain and loss."""

    def margin(self, r, amplifier=None):
        """The margin, dB, from E²/Z0 × λ²G/4π, kT0B over 7.768 MHz, a 6 dB tuner behind the
        row's loss, and 20.3 dB needed; an amplifier (gain, nf) ahead, as Friis cascades it."""
        e = 10 ** (float(r["field_dbuv_m"]) / 20) * 1e-6
        wave = 299792458 / 786e6      # TV-ch 60's centre
        watts = e ** 2 / (120 * math.pi) * wave ** 2 * 10 ** (
            float(r["realized_gain_dbi_worst"]) / 10) / (4 * math.pi)
        noise = 1.380649e-23 * 290 * 7.768e6
        f = 10 ** ((float(r["loss_db"]) + 6) / 10)
        if amplifier:
            f = 10 ** (amplifier[1] / 10) + (f - 1) / 10 ** (amplifier[0] / 10)
        return 10 * math.log10(watts / noise / f) - 20.3

    def test_the_cottage_at_a_weak_field_and_a_strong_one(self):
        # (options, short, the amplifier offered in the CSV: "" for none, "inf" where none of
        # 3 dB noise figure closes it). At 40 dBµV/m the 3-рамка's −85.6 dBm lies under what
        # even a noiseless front end needs (−105.1 + 20.3 = −84.8 dBm); at 45 with 20 m of foam
        # cable the docs' worked example, 11.7 dB; at 70 23.1 dB to spare.
        lead = ["--downlead", "foam-75:20"]
        for options, short, offered in [
                (["--field", "40"], True, "inf"),
                (["--field", "45", *lead], True, "11.7"),
                (["--field", "45", *lead, "--amplifier", "11.7:3"], False, ""),
                (["--field", "45", *lead, "--amplifier", "11:3"], True, "11.7"),
                (["--field", "70"], False, ""),
                (["--field", "70", *lead], False, "")]:
            with self.subTest(options):
                done = run_plan("--csv", *options, "60")
                self.assertEqual(done.returncode, 0, done.stderr)
                r = next(csv.DictReader(done.stdout.splitlines()))
                amplifier = None
                if "--amplifier" in options:
                    amplifier = [float(x) for x in options[-1].split(":")]
                self.assertAlmostEqual(float(r["margin_db"]), self.margin(r, amplifier),
                                       delta=0.06, msg=r)
                self.assertEqual(float(r["margin_db"]) < 0, short, r)
                self.assertEqual(r["amplifier_needed_db"], offered, r)
                text = " ".join(run_plan(*options, "60").stdout.split())
                verdict = (rf"short by {-float(r['margin_db']):.1f} dB" if short else
                           rf"a picture with {float(r['margin_db']):.1f} dB to spare")
                if offered not in ("", "inf"):
                    verdict += (rf"( with the [\d.]+ dB amplifier)?: (a mast amplifier|one) of "
                                rf"at least {offered} dB")
                elif offered == "inf":
                    verdict += ": no mast amplifier of 3 dB noise figure closes it"
                self.assertRegex(text, rf"TV-ch 60: {options[1]}\.0 dBµV/m gives [^:]*: [^:]*: "
                                 + verdict, text)
        self.assertGreater(float(r["margin_db"]), 15, r)

    def test_the_default_field_is_the_planning_minimum(self):
        # GE06's 56 dBµV/m at 650 MHz, + 20 log10(786/650) = 1.65 dB: 57.7 at TV-ch 60.
        done = run_plan("60")
        self.assertIn("TV-ch 60: 57.7 dBµV/m (GE06's minimum median field for fixed rooftop "
                      "reception) gives", " ".join(done.stdout.split()))


class SiteCost(unittest.TestCase):
    def test_cost_of_a_point(self):
        """The optimiser's cost: less the worst realized gain where every channel is served
        through the best feed, and at least a channel's weight more for each one missed."""
        decks = nec.Decks(DECKS_TOOL)
        engine = Engine(decks)
        table = {c.name: c for c in channels.table(engine)}
        own = table["TV-ch 40"]
        program = [dict(zip(LETTERS, decks.factors("yagi")))[x] for x in LETTERS]
        cost = optimise.SiteCost(engine, "yagi", own, [own])
        a = plan.evaluate(engine, "yagi", "program", "TV-ch 40", "halfwave-loop",
                          ["TV-ch 40"], pattern=False)
        self.assertAlmostEqual(cost(program), -a.channels[0].realized_gain, places=6)
        far = optimise.SiteCost(engine, "yagi", own, [table["TV-ch 60"]])
        self.assertGreaterEqual(far(program), optimise.UNMET)


class BadInput(unittest.TestCase):
    def test_bad_input(self):
        for name, args in BAD:
            with self.subTest(name):
                done = run_plan(*args)
                nec_tests.assert_usage_error(self, done, args)


if __name__ == "__main__":
    nec_tests.main(__name__)
