#!/usr/bin/python3
"""The build sheet as `designs.py sheet` writes it: one page whose text (pdftotext) holds the
antenna's sizes and wavelength, the wire to cut for each element, the folded dipole's spacing,
its feed with the balun's cable for the velocity factor given, the letter to cut most carefully
with what a millimetre off it does (held to runs of the antenna with that letter 1 mm off), and
the channels it was built for and evaluated at with their frequencies, and whose drawing is the
window's own bitmap of the design's page. Bad input gets one line on standard error, exit status
2 and no file. The sheets that `plan --sheets` writes, and those its printed sheet commands draw,
are the plan's own antennas: its sizes, cable and figures at each of its channels.

    test_sheet.py NEC_DECKS
"""

import concurrent.futures
import importlib.util
import math
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from designs.model import descriptor
from designs.model.descriptor import LETTERS
from designs.model import feeds
from designs.engine import nec
from designs.engine.engine import Engine
from designs.answer import plan
from designs.answer import sheet
from designs.model import serving
import nec_tests

ROOT = Path(__file__).resolve().parents[3]
DECKS_TOOL = "nec_decks"
NUMBER = r"(\d+(?:\.\d)?)"
SIGNED = r"([−+]?\d+\.\d+)"
LIGHT = 299_792.458         # mm × MHz
# The folded dipole's conductors, axis to axis, in the program's wavelengths (300 000 / MHz mm).
FOLD = 0.025

# (design, channel as given, options, the program's name of that channel, the feed the options
# name or None for the one the sheet chooses, the channels its figures are for)
CASES = [
    ("quad3", "40", ["--feed", "halfwave-loop"], "TV-ch 40", "halfwave-loop", ["TV-ch 40"]),
    ("quad2", "tv-ch24", ["--at", "25", "TV-ch 24"], "TV-ch 24", None, ["TV-ch 24", "TV-ch 25"]),
    ("Волн. канал", "TV-ch 31", ["--variant", "gain", "--feed", "halfwave-loop", "--velocity",
                                 "0.8", "--at", "24", "31", "45"],
     "TV-ch 31", "halfwave-loop", ["TV-ch 24", "TV-ch 31", "TV-ch 45"]),
    ("yagi", "38", ["--cable", "solid-75", "--downlead", "foam-75:20"], "TV-ch 38",
     "halfwave-loop", ["TV-ch 38"]),
    ("z-antenna", "3", ["--feed", "quarterwave-93"], "TV-ch 03", "quarterwave-93", ["TV-ch 03"]),
    # Sizes of a few millimetres, whose wire is given in tenths.
    ("quad3", "wifi-802.11a,n", ["--feed", "direct"], "WIFI-802.11a,n", "direct",
     ["WIFI-802.11a,n"]),
]

BAD = [
    ("no output", ["quad3", "40"]),
    ("an unknown design", ["quad4", "40"]),
    ("an unknown channel", ["quad3", "13"]),
    ("an unknown channel to evaluate at", ["quad3", "40", "--at", "99"]),
    ("an unknown variant", ["quad3", "40", "--variant", "widest"]),
    ("an unknown feed", ["quad3", "40", "--feed", "twinlead"]),
    ("a velocity factor over 1", ["quad3", "40", "--velocity", "1.5"]),
    ("a velocity factor of 0", ["quad3", "40", "--velocity", "0"]),
    ("a velocity factor that is no number", ["quad3", "40", "--velocity", "fast"]),
    ("a cable not in the table", ["quad3", "40", "--cable", "rg-213"]),
    ("a 50 Ω cable for the 4:1 loop", ["yagi", "40", "--feed", "halfwave-loop", "--cable",
                                       "solid-50"]),
]


def run_sheet(*args):
    return nec_tests.run_designs(DECKS_TOOL, "sheet", *args)


def source_gap(deck):
    """The length of the segment the deck's source sits on, mm."""
    wires, source = {}, None
    for line in deck.splitlines():
        card, *fields = line.split() or [""]
        if card == "GW":
            wires[int(fields[0])] = (int(fields[1]), list(map(float, fields[2:8])))
        elif card == "EX":
            source = int(fields[1])
    segments, (x1, y1, z1, x2, y2, z2) = wires[source]
    return math.dist((x1, y1, z1), (x2, y2, z2)) / segments * 1000


def expected_wire(design, sizes, mhz, gap):
    """Each element's wire as the drawings shape it, by letter: a loop's four sides, the fed loop
    open at its gap; the folded dipole's two conductors and the two ends joining them
    (0.025 λ), the fed one open at its gap; the two squares' eight sides, the four that meet at
    the waist stopping half the gap short of it."""
    a, b, c, _, _ = sizes
    if design == "quad3":
        return {"A": 4 * a, "B": 4 * b - gap, "C": 4 * c}
    if design == "quad2":
        return {"B": 4 * b - gap, "C": 4 * c}
    if design == "yagi":
        return {"A": a, "B": 2 * b + 2 * FOLD * 300_000 / mhz - gap, "C": c}
    d = a / math.sqrt(2)
    return {"A": 4 * a + 4 * math.hypot(d - gap / 2, d)}


def pdftotext(path, *options):
    return subprocess.run(["pdftotext", *options, str(path), "-"], capture_output=True,
                          text=True, check=True).stdout


class Pattern(unittest.TestCase):
    def test_the_pattern_is_the_channel_s_centre_s(self):
        """The antenna's horizontal pattern, which the sheet draws, is that of a run at the centre
        of the channel built for, not at its vision carrier, where the pattern differs."""
        decks = nec.Decks(DECKS_TOOL)
        engine = Engine(decks)
        # TV-ch 40 runs from 622 to 630 MHz, its vision carrier 623.25 MHz: its centre is 626 MHz;
        # TV-ch 07, 182 to 190 MHz, carrier 183.25 MHz: 186 MHz.
        for design, channel, carrier, centre in [("yagi", "TV-ch 40", 623.25, 626.0),
                                                 ("quad2", "TV-ch 07", 183.25, 186.0)]:
            with self.subTest(design=design, channel=channel):
                drawn = plan.evaluate(engine, design, "program", channel, None,
                                      [channel]).pattern
                runs = {}
                for mhz in (carrier, centre):
                    s = nec.run_deck_text(decks.deck(design, channel, at=[mhz / carrier]))[0]
                    self.assertAlmostEqual(s.frequency, mhz, delta=0.005)
                    runs[mhz] = sorted((p, g) for (t, p), g in s.gains.items() if t == 90)

                def apart(pattern):
                    """The largest difference from the pattern drawn, dB, and its azimuth."""
                    return max((abs(g - h), a) for (a, g), (_, h) in zip(drawn, pattern))
                self.assertEqual([a for a, _ in drawn], [a for a, _ in runs[centre]])
                self.assertLess(apart(runs[centre])[0], 0.01,
                                "(dB, azimuth) from the run at %g MHz: %s; from the carrier's: %s"
                                % (centre, apart(runs[centre]), apart(runs[carrier])))
                # What tells the two apart: the pattern at the carrier is another.
                self.assertGreater(apart(runs[carrier])[0], 0.05, "the carrier's is alike")


def doc_letters():
    """The order docs/designs.md gives the letters in, most careful first: {(caption, channel):
    [letter, ...]}, from its generated table of them."""
    text = (ROOT / "docs" / "designs.md").read_text()
    block = text.split("<!-- generated: tolerance letters -->")[1].split("<!-- end generated")[0]
    head, _, *rows = [line.strip("|").split("|") for line in block.split("\n") if line.strip()]
    channels = [cell.split(":")[0].strip() for cell in head[1:]]
    return {(row[0].strip(), channel): re.findall(r"([A-E]) \(", cell)
            for row in rows for channel, cell in zip(channels, row[1:])}


class OneOrder(unittest.TestCase):
    def test_the_sheet_cuts_in_the_doc_s_order(self):
        """For every design at each channel of the doc's table of letters, the sheet of the
        program's sizes, through the feed it chooses, names the letters in the order the doc's
        table gives them."""
        decks = nec.Decks(DECKS_TOOL)
        pages = dict(decks.pages())
        doc = doc_letters()
        self.assertEqual({key for key, _ in doc}, set(pages.values()), doc)
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)

        def sheet_letters(item):
            design, channel = item
            pdf = Path(tmp.name) / f"{design}-{len(channel)}.pdf"
            # One nec2c at a time each, the sheets side by side.
            done = nec_tests.run_designs(DECKS_TOOL, "--jobs", "1", "sheet", design, channel,
                                         "-o", pdf)
            if done.returncode:
                return done.stderr
            flowing = " ".join(pdftotext(pdf).split())
            said = re.search(rf"Cut most carefully ([A-E]), the [^.]+\. 1 mm off it.*? changes "
                             rf"the worst figures across {re.escape(channel)} by: .*? dB; "
                             r"1 mm longer: .*? dB\.(?: Then, in order: ([A-E, ]+)\.)?",
                             flowing)
            return flowing if said is None else [said.group(1)] + (
                said.group(2).split(", ") if said.group(2) else [])
        items = sorted({(design, channel) for design in pages for _, channel in doc})
        with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
            said = dict(zip(items, pool.map(sheet_letters, items)))
        for (design, channel), letters in said.items():
            with self.subTest(design=design, channel=channel):
                self.assertEqual(letters, doc[(pages[design], channel)],
                                 "the sheet's order against the doc's")


class Sheet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.decks = nec.Decks(DECKS_TOOL)
        cls.engine = Engine(cls.decks)
        cls.table = cls.decks.channels()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def near(self, printed, value, what, evidence=""):
        # A figure is printed to its last digit: half of that away at most.
        unit = 10 ** -len(printed.partition(".")[2])
        self.assertLessEqual(abs(float(printed.replace("−", "-")) - value), unit / 2 + 1e-6,
                             f"{what}: the sheet says {printed}, the model {value:.3f}" + evidence)

    def test_cases(self):
        pages = dict(self.decks.pages())
        for given, channel, options, name, feed_key, channels in CASES:
            design = next(d for d, caption in pages.items() if given in (d, caption))
            with self.subTest(design=design, channel=channel, options=options):
                pdf = Path(self.tmp.name) / f"{design}-{channel}.pdf"
                done = run_sheet(given, channel, *options, "-o", str(pdf))
                self.assertEqual(done.returncode, 0, done.stderr)
                self.check(design, name, options, feed_key, channels, pdf)

    def check(self, design, name, options, feed_key, channels, pdf):
        pages = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True).stdout
        self.assertRegex(pages, r"(?m)^Pages:\s+1$")
        layout = pdftotext(pdf, "-layout")
        flowing = " ".join(pdftotext(pdf).split())
        evidence = f"\n--- the sheet's text ---\n{layout}"
        table_mhz = {n: f for _, n, f in self.table}
        mhz = table_mhz[name]
        self.assertIn(f", built for {name} ({mhz:g} MHz)", layout, evidence)
        # In whole millimetres; the program's wavelength, 300 000 / MHz mm, is 0.07 % over the
        # one in free space.
        wavelength = re.search(r"Wavelength: (\d+) mm\.", flowing)
        self.assertIsNotNone(wavelength, evidence)
        self.assertLessEqual(abs(int(wavelength.group(1)) - LIGHT / mhz), 0.5 + LIGHT / mhz / 1000,
                             f"wavelength: the sheet says {wavelength.group(1)} mm, in free space "
                             f"{LIGHT / mhz:.1f}" + evidence)

        variant = options[options.index("--variant") + 1] if "--variant" in options else "program"
        factors = next(v for v in plan.variants(design) if v.name == variant).as_dict()
        sizes = self.decks.sizes(design, name, factors)
        for letter, mm in zip(LETTERS, sizes):
            if mm:
                self.assertRegex(layout, rf"(?m)^\s*{letter}\s+{mm}\s+\S", f"size {letter}"
                                 + evidence)

        position = next(p for p, n, _ in self.table if n == name)
        gap = source_gap(self.decks.variant(design, position, sizes))
        for letter, wire in expected_wire(design, sizes, mhz, gap).items():
            row = re.search(rf"(?m)^\s*{letter}, [a-z ]+?\s+{NUMBER}\s", layout)
            self.assertIsNotNone(row, f"no wire to cut for {letter}" + evidence)
            self.near(row.group(1), wire, f"wire of {letter}")
        if design == "yagi":
            spacing = FOLD * 300_000 / mhz
            for where in (rf"flat rectangle {sizes[1]} × {NUMBER} mm",
                          rf"its lower one {NUMBER} mm below it"):
                found = re.search(where, flowing)
                self.assertIsNotNone(found, where + evidence)
                self.near(found.group(1), spacing, "the folded dipole's spacing", evidence)

        feed_name = re.search(r"Feed: (.+?)\. ", flowing).group(1)
        feed = next(f for f in feeds.FEEDS if f.name == feed_name)
        if feed_key:
            self.assertEqual(feed.key, feed_key)
        # The cable each section is cut from, as its catalogue gives it: foam TV cable (0.82)
        # unless --cable names solid PE (0.66); a quarter wave of 93 Ω from the air-spaced
        # cable (0.84), of 50 Ω from solid PE (0.66); --velocity as the builder measured it.
        named = options[options.index("--cable") + 1] if "--cable" in options else "foam-75"
        velocity, kind = {"foam-75": (0.82, "foam 75 Ω"), "solid-75": (0.66, "solid-PE 75 Ω"),
                          "air-93": (0.84, "air-spaced 93 Ω"),
                          "solid-50": (0.66, "solid-PE 50 Ω")}[named]
        if feed is feeds.QUARTERWAVE_93:
            velocity, kind = 0.84, "air-spaced 93 Ω"
        elif feed is feeds.QUARTERWAVE_50:
            velocity, kind = 0.66, "solid-PE 50 Ω"
        if "--velocity" in options:
            velocity = float(options[options.index("--velocity") + 1])
        # Every feed but the direct one is a section of cable: a half or a quarter wave in it.
        if feed is not feeds.DIRECT:
            waves = 0.5 if feed is feeds.HALFWAVE_LOOP else 0.25
            length = waves * LIGHT / mhz * velocity
            cable = re.search(rf"{NUMBER} mm of ({kind} [^,]*), velocity factor {velocity:g}, "
                              rf"measured along the braid: .*? {NUMBER} mm in free space", flowing)
            self.assertIsNotNone(cable, f"no length of {kind} cable" + evidence)
            self.near(cable.group(1), length, "the balun's cable")
            self.near(cable.group(3), waves * LIGHT / mhz, "the section's electrical length")
            if waves == 0.25:
                # The quarter wave is of its own impedance, not the down cable's 75 Ω.
                ohms = 93 if feed is feeds.QUARTERWAVE_93 else 50
                self.assertIn(f"A quarter wave of {ohms} Ω cable between the terminals", flowing,
                              evidence)
            if feed is feeds.HALFWAVE_LOOP:
                # What the other 75 Ω cable of the table would need.
                other, vf = ("foam", 0.82) if named == "solid-75" else ("solid-PE", 0.66)
                found = re.search(rf"From {other} 75 Ω [^.]*\(velocity {vf:g}\) it would be "
                                  rf"{NUMBER} mm", flowing)
                self.assertIsNotNone(found, f"no length in {other} cable" + evidence)
                self.near(found.group(1), waves * LIGHT / mhz * vf, f"the loop in {other}")
        if "--downlead" in options:
            lead = re.search(r"the downlead (\d+) m of foam 75 Ω", flowing)
            self.assertIsNotNone(lead, "no downlead named" + evidence)

        evaluated = re.findall(r"(?m)^(\S+(?: \d\d)?)\s+(\d+(?:\.\d+)?)\s+\d+\.\d\d\s", layout)
        self.assertEqual([(c, float(f)) for c, f in evaluated],
                         [(c, table_mhz[c]) for c in channels], evidence)
        self.check_careful(design, name, mhz, sizes, position, feed, flowing, evidence)
        self.check_drawing(design, pdf)
        # The pattern is drawn at the channel's centre, where its figures read the impedance:
        # 2.75 MHz over the vision carrier, the middle of the 8 MHz from 1.25 MHz below it.
        centre = mhz + 2.75 if name.startswith("TV-ch ") else mhz
        self.assertIn(f"At the centre of {name}, {centre:g} MHz.", flowing, evidence)

    def worst(self, design, position, sizes, feed, mhz, tv):
        """Across the channel built for (a television channel's lower edge, 1.25 MHz under its
        vision carrier, its centre 4 MHz above that and its upper edge 4 MHz above again, of the
        solutions the deck's sweep gives; a band's frequency alone), the worst SWR on the 75 Ω
        cable through the feed, realized gain and F/B (None for the two squares), from a run of
        these sizes."""
        judged = [mhz - 1.25, mhz + 2.75, mhz + 6.75] if tv else [mhz]
        solutions = nec.run_deck_text(self.decks.variant(design, position, sizes))
        at = [s for s in solutions if min(abs(s.frequency - f) for f in judged) < 0.01]
        self.assertEqual(len(at), len(judged), [s.frequency for s in solutions])
        swr, gain, fb = [], [], []
        for s in at:
            seen = feed.seen(s.impedance, s.frequency, mhz)
            reflected = abs((seen - 75) / (seen + 75))
            forward, back = s.gains[(90.0, 0.0)], s.gains[(90.0, 180.0)]
            swr.append((1 + reflected) / (1 - reflected))
            gain.append(forward + 10 * math.log10(1 - reflected ** 2))
            fb.append(forward - back)
        return max(swr), min(gain), None if design == "z-antenna" else min(fb)

    def check_careful(self, design, name, mhz, sizes, position, feed, flowing, evidence):
        """The letter to cut most carefully, what 1 mm shorter and longer there does to the
        worst figures, and the other letters in order, against runs of the antenna with each
        letter 1 mm off: the most careful letter is the one whose millimetre a builder notices
        most, in the units of serving.NOTICED."""
        runs = [list(sizes)] + [[mm + step * (i == k) for i, mm in enumerate(sizes)]
                                for k in range(5) if sizes[k] for step in (-1, 1)]
        with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
            base, *done = pool.map(lambda s: self.worst(design, position, s, feed, mhz,
                                                        name.startswith("TV-ch ")), runs)
        letters = [x for x, mm in zip(LETTERS, sizes) if mm]
        changes = {x: {way: [None if b is None else v - b for v, b in zip(w, base)]
                       for way, w in zip(("shorter", "longer"), done[2 * i:2 * i + 2])}
                   for i, x in enumerate(letters)}
        noticed = [serving.NOTICED[k] for k in ("swr", "gain", "fb")]

        def weight(x):
            return max(abs(d) / n for c in changes[x].values() for d, n in zip(c, noticed)
                       if d is not None)
        order = sorted(letters, key=lambda x: (-weight(x), x))
        said = re.search(r"Cut most carefully ([A-E]), the [^.]+\. 1 mm off it.*? changes the "
                         rf"worst figures across {re.escape(name)} by: (1 mm shorter: .*? dB); "
                         r"(1 mm longer: .*? dB)\.(?: Then, in order: ([A-E, ]+)\.)?", flowing)
        self.assertIsNotNone(said, "no letter to cut most carefully" + evidence)
        found = f"\nruns with 1 mm off: {changes}; in order {order}" + evidence
        self.assertEqual(said.group(1), order[0], found)
        self.assertEqual(said.group(4) or "", ", ".join(order[1:]), found)
        for way, text in zip(("shorter", "longer"), said.group(2, 3)):
            figures = re.fullmatch(rf"1 mm {way}: SWR {SIGNED}, realized gain {SIGNED} dB"
                                   rf"(?:, F/B {SIGNED} dB)?", text)
            self.assertIsNotNone(figures, text + found)
            swr, gain, fb = changes[order[0]][way]
            self.near(figures.group(1), swr, f"SWR, 1 mm {way}", found)
            self.near(figures.group(2), gain, f"realized gain, 1 mm {way}", found)
            self.assertEqual(figures.group(3) is None, fb is None, text + found)
            if fb is not None:
                self.near(figures.group(3), fb, f"F/B, 1 mm {way}", found)

    def check_drawing(self, design, pdf):
        """The page's one image is the window's bitmap of the design, each pixel four times
        over. A PDF image is stored bottom row first or top row first, as its writer chooses."""
        from PIL import Image, ImageChops
        out = Path(self.tmp.name) / f"{pdf.stem}-image"
        subprocess.run(["pdfimages", "-png", str(pdf), str(out)], check=True)
        found = sorted(out.parent.glob(f"{out.name}-*.png"))
        self.assertEqual(len(found), 1, f"images in the sheet: {found}")
        image = Image.open(found[0]).convert("RGB")
        bitmap = Image.open(sheet.PICTURES / descriptor.of(design).drawing).convert("RGB")
        bitmap = bitmap.resize((bitmap.width * 4, bitmap.height * 4), Image.NEAREST)
        self.assertEqual(image.size, bitmap.size)
        self.assertTrue(any(ImageChops.difference(image, b).getbbox() is None
                            for b in (bitmap, bitmap.transpose(Image.FLIP_TOP_BOTTOM))),
                        f"the sheet's drawing is not {descriptor.of(design).drawing}")

    def test_bad_input(self):
        for what, args in BAD:
            with self.subTest(what):
                pdf = Path(self.tmp.name) / "bad.pdf"
                out = [] if what == "no output" else ["-o", str(pdf)]
                done = run_sheet(*args, *out)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stdout, "")
                self.assertEqual(len(done.stderr.strip().splitlines()), 1, done.stderr)
                self.assertFalse(pdf.exists())


# The sites whose plans' sheets must be the plan's antennas: a village on a 10 m mast in 10 mm
# tube across the metre band and the decimetre band, a city on a 6 m mast, a cottage for one
# channel in free space.
SITES = [("village", ["--height", "10", "--wire", "10", "5", "9", "38"]),
         ("city", ["--height", "6", "22", "27", "35", "44"]),
         ("cottage", ["60"])]


def run_command(*args):
    return nec_tests.run_designs(DECKS_TOOL, *args)


def plan_antennas(text):
    """The plan's antennas as its text prints them: [{"sizes": {letter: mm}, "cable": the
    feed's section as "N mm of CABLE, velocity factor V" or None, "rows": {channel: (SWR, gain,
    F/B, lobe, serves)}, "sheet": the sheet command's words}]."""
    out = []
    for block in re.split(r"(?m)^(?=Antenna \d+: )", text)[1:]:
        built = re.search(r"(?m)^  built for .*?: (.*) mm$", block).group(1)
        cable = re.search(r"(?m)^  wire .*?; feed: [^,\n]+, (\d+ mm of .*?, velocity factor "
                          r"[\d.]+)", block)
        # Over the ground a column of the mast's height gain stands between gain and F/B.
        rows = re.findall(r"(?m)^  (TV-ch \d\d)\s+(\S+)\s+(\S+)(?:\s+-?\d+\.\d)?\s+(\S+)\s+"
                          r"(\w+)\s+(yes|no)", block)
        sheet_line = re.search(r"(?m)^  its sheet: (.*)$", block)
        out.append({"sizes": dict(re.findall(r"\b([A-E]) (\d+)", re.sub(
                        r" \(uncorrected \d+\)", "", built))),
                    "cable": cable and cable.group(1),
                    "rows": {r[0]: r[1:] for r in rows},
                    "sheet": sheet_line and shlex.split(sheet_line.group(1))})
    return out


def sheet_rows(layout):
    """The sheet's table of figures: {channel: (SWR, gain, F/B, lobe, serves)}, its minus signs
    as the plan prints them."""
    rows = re.findall(r"(?m)^(TV-ch \d\d)\s+\d+(?:\.\d+)?\s+(\S+)\s+(\S+)\s+(\S+)\s+"
                      r"(forward|backward|side)\s+(yes|no)\b", layout)
    return {r[0]: tuple(x.replace("−", "-") for x in r[1:]) for r in rows}


class PlanSheets(unittest.TestCase):
    """Each antenna of a plan, as plan --sheets draws it and as the sheet command printed beside
    it draws it: the plan's own sizes, in its wire, over its ground, with its cable and its
    figures at every channel the plan gives it. A sheet that ignores the wire's correction, the
    mast or the channels the antenna serves in the plan prints other sizes or other figures."""

    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.plans = {}
        for site, args in SITES:
            folder = Path(cls.tmp.name) / site
            done = run_command("plan", "--sheets", str(folder), *args)
            cls.plans[site] = (done, folder)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_the_sheets_are_the_plan_s_antennas(self):
        for site, args in SITES:
            done, folder = self.plans[site]
            with self.subTest(site=site):
                self.assertEqual((done.returncode, done.stderr), (0, ""), done.stderr)
                antennas = plan_antennas(done.stdout)
                self.assertTrue(antennas, done.stdout)
                self.assertEqual(sorted(p.name for p in folder.iterdir()),
                                 [f"sheet-{i}.pdf" for i in range(1, len(antennas) + 1)])
                for i, a in enumerate(antennas, 1):
                    layout = pdftotext(folder / f"sheet-{i}.pdf", "-layout")
                    flowing = " ".join(pdftotext(folder / f"sheet-{i}.pdf").split())
                    evidence = f"\n--- the plan ---\n{done.stdout}\n--- sheet {i} ---\n{layout}"
                    for letter, mm in a["sizes"].items():
                        self.assertRegex(layout, rf"(?m)^\s*{letter}\s+{mm}\s+\S",
                                         f"antenna {i}, size {letter}" + evidence)
                    if a["cable"]:
                        self.assertIn(a["cable"], flowing, evidence)
                    self.assertTrue(a["rows"], done.stdout)
                    self.assertEqual(sheet_rows(layout), a["rows"], evidence)
                    # The printed command names the program as run, and the file --sheets wrote.
                    self.assertEqual(a["sheet"][:3], ["./dev", "designs", "sheet"], done.stdout)
                    self.assertEqual(a["sheet"][-2:], ["-o", str(folder / f"sheet-{i}.pdf")])
                    if "--height" in args:
                        self.assertIn("over average ground at "
                                      f"{args[args.index('--height') + 1]} m", flowing, evidence)

    def test_every_word_within_the_page_s_margins(self):
        """The sheets with the most to say (two channels, a mast, a corrected tube) keep every
        word off the border that a home printer leaves unprinted, some 5 mm: within 6 mm of no
        edge. A4 is 595.3 × 841.9 pt, 6 mm is 17.0 pt."""
        margin = 6 / 25.4 * 72
        for site, _ in SITES:
            done, folder = self.plans[site]
            for pdf in sorted(folder.iterdir()):
                with self.subTest(site=site, sheet=pdf.name):
                    words = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                                       r'yMax="([\d.]+)">([^<]*)</word>', pdftotext(pdf, "-bbox"))
                    self.assertTrue(words, pdf)
                    outside = [w[4] for w in words
                               if float(w[0]) < margin or float(w[1]) < margin
                               or float(w[2]) > 595.28 - margin or float(w[3]) > 841.89 - margin]
                    self.assertEqual(outside, [], pdf)

    def test_the_printed_command_draws_the_same_sheet(self):
        """Every sheet command the village's plan prints (its antennas of the metre band and
        the decimetre band, of the program's factors and tuned ones, corrected for its tube),
        run as a builder pastes it, draws the sheet --sheets wrote."""
        done, folder = self.plans["village"]
        self.assertEqual(done.returncode, 0, done.stderr)
        antennas = plan_antennas(done.stdout)
        for i, a in enumerate(antennas, 1):
            with self.subTest(antenna=i):
                pdf = Path(self.tmp.name) / f"pasted-{i}.pdf"
                ran = run_command(*a["sheet"][2:-2], "-o", str(pdf))
                self.assertEqual(ran.returncode, 0, ran.stderr)
                self.assertEqual(pdftotext(pdf, "-layout"),
                                 pdftotext(folder / f"sheet-{i}.pdf", "-layout"), a["sheet"])


if __name__ == "__main__":
    DECKS_TOOL = sys.argv.pop(1)
    missing = [what for what, there in [
        ("nec2c", shutil.which("nec2c")), ("matplotlib", importlib.util.find_spec("matplotlib"))]
        if not there]
    if missing:
        print(f"skipped: {' and '.join(missing)} not installed (./dev test installs them)")
        sys.exit(77)
    unittest.main()
