"""What a blind user hears and reads: Orca, the screen reader, runs against the built program on a
private X server and D-Bus session, the program is worked with real keys and pointer events, and
each step is checked against what Orca speaks and shows on a braille display, read from its debug
log. No audio and no display are needed: the log holds the speech whether or not a speech
synthesizer answers, and the braille line with braille enabled and no display connected.

The desktop is one of the desktop tests' sessions (the session module): an X server, the window
manager and a D-Bus session of its own, where Orca and the program share the session and
accessibility buses. Every step waits for the words it expects, with a generous
deadline; no step waits a fixed time for a state. A failure keeps Orca's whole debug log and every
event that passed the accessibility bus, in a folder that its message names."""

import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import tty
import unittest

from desktop import atspi
from desktop import program
from desktop import screen
from desktop import session as s
from desktop import xinput
from desktop.layout import DOWN_ARROW, EDIT8, LABEL10_CLICK, SPIN_BUTTON, cell, centre
from desktop.xinput import SLOW

TIMEOUT = 120  # seconds for Orca to say something; generous for a loaded machine
SPEECH = re.compile(r" - SPEECH OUTPUT: '(.*)' ?\[?\{")
BRAILLE = re.compile(r" - BRAILLE LINE:  '(.*)'$", re.MULTILINE)


# --- Orca, the program, the keys ------------------------------------------------------------


def said_marked(name, checked=True):
    """What Orca says of a clicked cell's new mark: the cell with it, or the mark alone where the
    pointer's press reached Orca before the cell's focus and it took the cell for the focus from
    the press, without a word."""
    state = "checked" if checked else "not checked"
    return re.compile(r"^(%s check box )?%s\.$" % (re.escape(name), state))


class Log:
    """Orca's debug log. Orca writes it to a pseudo-terminal: a plain file would reach us only a
    few kilobytes at a time, as Python buffers it, where a terminal gets each line as it is
    written. A thread keeps what arrives."""

    def __init__(self):
        master, self._slave = os.openpty()
        tty.setraw(self._slave)  # no echo, no line endings rewritten
        self.device = os.ttyname(self._slave)
        self._data = bytearray()
        self._lock = threading.Lock()
        threading.Thread(target=self._read, args=(master,), daemon=True).start()

    def _read(self, master):
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return
            if not chunk:
                return
            with self._lock:
                self._data += chunk

    def size(self):
        with self._lock:
            return len(self._data)

    def text_since(self, mark):
        with self._lock:
            data = bytes(self._data[mark:])
        # Only whole lines: Orca may be halfway through writing the last one.
        return data[:data.rfind(b"\n") + 1].decode("utf-8", errors="replace")

    def speech_since(self, mark):
        return [m.group(1) for m in SPEECH.finditer(self.text_since(mark))]

    def braille_since(self, mark):
        return [m.group(1) for m in BRAILLE.finditer(self.text_since(mark))]

    def evidence(self, mark):
        """What Orca said and showed and the events it handled since the mark, for a failure
        message."""
        lines = [line for line in self.text_since(mark).splitlines()
                 if "SPEECH OUTPUT" in line or "BRAILLE LINE" in line or "OBJECT EVENT:" in line
                 or "PROCESS ATSPI_KEY_PRESSED_EVENT" in line or "locusOfFocus" in line
                 or "EVENT SYNTHESIZER" in line]
        return "\n".join(lines[-80:])


class Orca(unittest.TestCase):
    """One Orca for the class, with braille on, and a program of its own for each test, taken up
    by Orca before the test starts: each test starts from the window as the program opens it, and
    any one runs alone."""

    press_after = None  # see atspi.orca_command
    answer_keys_after = None  # likewise

    @classmethod
    def setUpClass(cls):
        cls.session = s.XSession(wm=True, accessibility=True)
        cls.addClassCleanup(cls.session.close)
        cls.session.env["GSETTINGS_BACKEND"] = "memory"
        cls.session.enter()
        cls.home = os.environ["HOME"]
        cls.log = Log()
        # Orca's own settings, which leave the speech server out: the words still reach the log,
        # and no speech dispatcher or sound system is started or waited for. Braille is on with
        # no display: Orca logs the line it would show.
        prefs = os.path.join(cls.home, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump({"general": {"speechServerFactory": "", "enableBraille": True},
                       "profiles": {"default": {"profile": ["Default", "default"]}},
                       "pronunciations": {}, "keybindings": {}}, f)
        cls.orca_output = open(os.path.join(cls.home, "orca-output.txt"), "wb")
        cls.addClassCleanup(cls.orca_output.close)
        cls.orca = subprocess.Popen(atspi.orca_command("--user-prefs=" + prefs,
                                                       "--debug-file=" + cls.log.device,
                                                       press_after=cls.press_after,
                                                       answer_keys_after=cls.answer_keys_after),
                                    stdin=subprocess.DEVNULL, stdout=cls.orca_output,
                                    stderr=subprocess.STDOUT)
        cls.addClassCleanup(s.stop, [cls.orca])
        if not s.wait(lambda: "Screen reader on." in cls.log.speech_since(0), TIMEOUT):
            raise AssertionError("Orca did not start:\n" + cls.log.evidence(0)
                                 + "\nOrca's output:\n" + cls.orca_said()
                                 + cls.keep_evidence("start"))
        # Orca has started the accessibility bus.
        atspi.monitor_accessibility_bus(cls.session, "accessibility-bus.txt")

    @classmethod
    def orca_said(cls):
        cls.orca_output.flush()
        with open(cls.orca_output.name, "rb") as f:
            return f.read().decode(errors="replace")

    @classmethod
    def keep_evidence(cls, name):
        """Orca's whole debug log and every signal that passed the accessibility bus, kept in a
        folder that outlives the session: ANTENNA_SHOTS where it is set. What to add to a
        failure message."""
        folder = os.environ.get("ANTENNA_SHOTS") or tempfile.mkdtemp(prefix="antenna-orca-")
        os.makedirs(folder, exist_ok=True)
        orca_log = os.path.join(folder, name + "-orca-debug.txt")
        with open(orca_log, "w") as f:
            f.write(cls.log.text_since(0))
        bus_log = os.path.join(folder, name + "-accessibility-bus.txt")
        if (cls.session.dir / "accessibility-bus.txt").exists():
            shutil.copy(cls.session.dir / "accessibility-bus.txt", bus_log)
        return "\n--- Orca's whole debug log: %s\n--- the accessibility bus' events: %s" % (
            orca_log, bus_log)

    def setUp(self):
        mark = self.log.size()
        self.stderr_path = os.path.join(self.home, "program-stderr.txt")
        self.program = program.start_program(self.session.env, self.stderr_path)
        self.addCleanup(s.stop, [self.program])
        self.window = xinput.Window(self.session, xinput.find_window(self.session,
                                                                     self.program.pid))
        # Orca has taken up the window once it reads the box that holds the focus at the start.
        if not s.wait(lambda: any(said.startswith("Частота")
                                  for said in self.log.speech_since(mark)), TIMEOUT):
            self.fail("Orca did not read the window:\n" + self.log.evidence(mark)
                      + "\nOrca's output:\n" + self.orca_said()
                      + "\nthe program's stderr:\n" + self.program_stderr()
                      + self.keep_evidence(self.id()))
        self.keyboard_mark = len(self.session.window_manager_log())

    def tearDown(self):
        # Still running, with no sanitizer's report. It is not closed through the window manager:
        # Alt+F4 reaches the program as a key that Qt first hands to the screen reader, and when
        # that answer is slow, as on a loaded machine, LeakSanitizer finds an allocation of Qt's
        # own left at the program's end.
        stderr = self.program_stderr()
        self.assertIsNone(self.program.poll(), "the program ended; its stderr:\n" + stderr)
        for report in ("Sanitizer", "runtime error"):
            self.assertNotIn(report, stderr)
        # Keys sent while the window manager grabs its own again would be lost to it.
        changes = self.session.keyboard_map_changes(self.keyboard_mark)
        self.assertFalse(changes, "the keyboard mapping changed under the window manager")

    def program_stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def step(self, what, act, *phrases, braille=()):
        """Does act() and waits until Orca has said every phrase, each within one utterance (a
        text, or a compiled regular expression that an utterance matches), and shown each
        braille pattern (a regular expression) on one braille line."""
        mark = self.log.size()
        act()

        def in_utterance(phrase, utterance):
            if isinstance(phrase, re.Pattern):
                return phrase.search(utterance)
            return phrase in utterance

        def heard():
            said = self.log.speech_since(mark)
            shown = self.log.braille_since(mark)
            return (all(any(in_utterance(p, u) for u in said) for p in phrases)
                    and all(any(re.search(b, line) for line in shown) for b in braille))
        if not s.wait(heard, TIMEOUT):
            self.fail("%s: Orca did not say %r or show %r\n--- Orca's log since the step:\n%s\n"
                      "--- the program's stderr:\n%s%s"
                      % (what, phrases, braille, self.log.evidence(mark), self.program_stderr(),
                         self.keep_evidence(self.id())))

    def key(self, name, *phrases, braille=()):
        self.step(name, lambda: xinput.key(self.session, name), *phrases, braille=braille)

    def click_cell(self, grid, col, row, *phrases, braille=()):
        x, y = centre(cell(grid, col, row))
        self.step("click on %s (%d, %d)" % (grid, col, row),
                  lambda: self.window.click(x, y), *phrases, braille=braille)

    def tab_to_notebook(self):
        """From the frequency box, where the focus is at the start, to the notebook's tabs."""
        for box in "ABCDE":
            self.key("Tab", box + " text")
        self.key("Tab", "КАНАЛЫ page tab")

    def step_by_flat_review(self, braille=False):
        """Two steps of the stepper's lower arrow, reached by flat review and clicked with Orca's
        left click, from the start: channels 1 and 2 are said, and with braille, shown as they
        are said."""
        self.key("Insert+KP_Home", "Канал")
        self.key("KP_Page_Up", "Предыдущий канал")
        self.key("KP_Page_Up", "Следующий канал")
        # Orca's left click moves the pointer and clicks, and where it finds the pointer not yet
        # moved when it looks, it takes the click for lost and clicks again, by another road: two
        # steps. Already on the spot, the pointer cannot fail to move.
        xinput.key(self.session, "Insert+KP_Divide")
        x0, y0 = self.window.find_origin()
        sx, sy, sw, sh = SPIN_BUTTON
        lower = (x0 + sx, y0 + sy + sh // 2, sw, sh - sh // 2)

        def on_lower_arrow():
            at = re.match(r"x:(\d+) y:(\d+)", xinput.xdotool(self.session, "getmouselocation"))
            px, py = int(at.group(1)), int(at.group(2))
            return lower[0] <= px < lower[0] + lower[2] and lower[1] <= py < lower[1] + lower[3]
        if not s.wait(on_lower_arrow, TIMEOUT):
            self.fail("Orca did not route the pointer to the lower arrow:\n"
                      + self.log.evidence(0) + self.keep_evidence(self.id()))
        # The first step shows channel 1, the name on show at the start, with its unit now. It
        # moves the caret of the frequency box, which has the focus: flat review must still be
        # on, or the second left click would land on that box.
        for said in ("TV-ch 01 49.75 МГц", "TV-ch 02 59.25 МГц"):
            self.key("KP_Divide", said, braille=["^%s$" % said] if braille else [])

    def mean_by_label(self):
        """Channel 6 marked with a click on its cell, then chosen with a double-click on the metre
        band's mean label."""
        mark = self.log.size()
        self.click_cell("StringGrid1", 6, 1, said_marked("6"))
        # The focus entered the notebook, which recalculates: that pass is not announced.
        if [said for said in self.log.speech_since(mark) if "TV-ch" in said]:
            self.fail("a pass announced:\n" + self.log.evidence(mark)
                      + self.keep_evidence(self.id()))
        time.sleep(SLOW)  # no double-click with the click on the cell
        self.step("double-click on the metre band's mean label",
                  lambda: self.window.double_click(*LABEL10_CLICK),
                  "TV-ch 06 175.25 МГц")

    def test_1_notebook_says_its_active_tab(self):
        self.tab_to_notebook()
        self.key("Right", "3-рамка page tab")
        self.key("Left", "КАНАЛЫ page tab")

    def test_2_metre_grid_says_channel_and_mark(self):
        self.tab_to_notebook()
        self.key("Tab", "КАНАЛЫ МЕТРОВОГО ДИАПАЗОНА", "table with 2 rows 13 columns",
                 "1 check box not checked")
        # Each cell reached is marked on the way, and said with its new mark.
        self.key("Right", "2 check box checked")
        self.key("Right", "3 check box checked")

    def test_3_decimetre_grid_says_channel_and_mark(self):
        self.tab_to_notebook()
        self.key("Tab", "КАНАЛЫ МЕТРОВОГО ДИАПАЗОНА")
        self.key("Tab", "КАНАЛЫ ДЕЦИМЕТРОВОГО ДИАПАЗОНА", "table with 6 rows 11 columns",
                 "20 check box not checked")
        self.key("Right", "21 check box checked")
        self.key("Down", "31 check box checked")
        self.key("Next", "61 check box checked")  # Page Down

    def test_4_pointer_reaches_cells(self):
        self.click_cell("StringGrid2", 8, 3, said_marked("47"))
        # A second click on the current cell takes its mark off again; Orca, already on the cell,
        # says the new state alone. Apart by more than a double-click's time, so that it is no
        # double-click, which would leave the mark as it is.
        time.sleep(SLOW)
        self.click_cell("StringGrid2", 8, 3, said_marked("47", checked=False))
        # The wheel moves the focused grid's current cell a row up from the cell clicked, 47:
        # 37, marked on the way.
        self.step("wheel up", lambda: xinput.xdotool(self.session, "click", 4),
                  "37 check box checked")

    def test_5_braille_shows_what_is_said(self):
        # The new channel after a click on the stepper by flat review, shown as it is said.
        self.step_by_flat_review(braille=True)
        # The tab as it is said: its caption and its role. The pass that the steps made on this
        # page hid the boxes A to E, which the focus passed before.
        self.key("Tab", "КАНАЛЫ page tab", braille=[r"(^| )КАНАЛЫ page tab$"])
        self.key("Right", "3-рамка page tab", braille=[r"(^| )3-рамка page tab$"])
        self.key("Left", "КАНАЛЫ page tab", braille=[r"(^| )КАНАЛЫ page tab$"])
        # The grid's row with each cell's mark before its channel, each channel once: channel 2
        # marked alone.
        self.key("Tab", "1 check box not checked", braille=[r"table +< > 1 < > 2 < > 3 "])
        self.key("Right", "2 check box checked",
                 braille=[r"table +< > 1 <x> 2 < > 3 < > 4 < > 5 < > 6 < > 7 < > 8 < > 9 "
                          r"< > 10 < > 11 < > 12$"])


def pixel_difference(a, b):
    """Where two shots of one size differ: the count of pixels and their bounding box."""
    if (a.width, a.height) != (b.width, b.height):
        return "sizes %dx%d and %dx%d" % (a.width, a.height, b.width, b.height)
    points = [(i // 3 % a.width, i // 3 // a.width) for i in range(0, len(a.data), 3)
              if a.data[i:i + 3] != b.data[i:i + 3]]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return "%d pixels between (%d, %d) and (%d, %d)" % (len(points), min(xs), min(ys),
                                                        max(xs), max(ys))


class OrcaFromStart(Orca):
    """The roads to a new channel, with an Orca of its own: the stepper reached by flat review and
    clicked with its left click, and a double-click on a mean label. Orca says each new channel,
    though the focus stays in the frequency box, and the window looks as it does with no screen
    reader at all."""

    def test_1_stepper_by_flat_review_says_the_new_channel(self):
        self.step_by_flat_review()

    def test_2_mean_label_says_the_selected_channel(self):
        self.mean_by_label()

    def test_3_window_as_without_screen_reader(self):
        self.step_by_flat_review()
        time.sleep(SLOW)  # no double-click with Orca's last click
        self.mean_by_label()
        with_orca = screen.window_shot(self.session, self.window.window)
        # The same program and steps again, out of reach of any screen reader: no session bus
        # leads to the accessibility bus.
        env = dict(self.session.env, DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(
            self.home, "no-bus"))
        env.pop("AT_SPI_BUS_ADDRESS", None)
        plain = program.start_program(env, os.path.join(self.home, "plain-stderr.txt"))
        self.addCleanup(s.stop, [plain])
        window = xinput.Window(self.session, xinput.find_window(self.session, plain.pid))

        def shot():
            return screen.window_shot(self.session, window.window)
        if not s.wait(lambda: screen.WHITE in shot().colours(*EDIT8), TIMEOUT):
            self.fail("the window without Orca did not show" + self.keep_evidence(self.id()))
        for click, place in ((window.click, DOWN_ARROW), (window.click, DOWN_ARROW),
                             (window.click, centre(cell("StringGrid1", 6, 1))),
                             (window.double_click, LABEL10_CLICK)):
            time.sleep(SLOW)  # each click a click of its own
            click(*place)
        # The clicks take effect in the program's own time: shots are taken until one matches.
        if not s.wait(lambda: shot().data == with_orca.data, TIMEOUT):
            folder = os.environ.get("ANTENNA_SHOTS")
            where = ""
            if folder:
                with_orca.save_png(os.path.join(folder, "with-orca.png"))
                shot().save_png(os.path.join(folder, "without-orca.png"))
                where = " (shots in %s)" % folder
            self.fail("the window differs from the one without Orca: %s%s%s"
                      % (pixel_difference(with_orca, shot()), where,
                         self.keep_evidence(self.id())))


class OrcaPressLate(Orca):
    """A click on a cell where the pointer's press reaches Orca only after the program has told
    the cell's new mark, as under load, when the registry that reports the press is slower than
    the program: Orca then takes the cell for its focus from the press, without a word, and says
    only what it learns after. The program tells the cell's focus before its mark, so the mark
    is said all the same."""

    press_after = "object:state-changed:checked"

    def test_click_on_a_cell_says_its_mark(self):
        self.click_cell("StringGrid1", 6, 1, said_marked("6"))


class OrcaSlowToAnswerKeys(Orca):
    """Flat review's keys where Orca answers each key only a while after the registry has asked
    it, as a slow screen reader does, or one starved of the processor on a loaded machine: the
    program waits for the answer and acts on no key that Orca took. Were the program to act on
    the review's first key, KP_Home, its Home would move the caret of the box with the focus, and
    Orca, seeing the caret move, would leave its review: the next key would review from the box.
    The delay is more than the tenth of a second that Qt's own bridge waits for the answer and
    far less than the three seconds the registry gives a screen reader before it passes the key
    on to the program all the same."""

    answer_keys_after = 0.25  # seconds

    def test_flat_review_keys_are_orcas_alone(self):
        self.step_by_flat_review()


def load_tests(loader, tests, pattern):
    suite = unittest.TestSuite([loader.loadTestsFromTestCase(Orca)])
    # The tests of their own, not those they take over from Orca; those that -k picks.
    for case in (OrcaFromStart, OrcaPressLate, OrcaSlowToAnswerKeys):
        suite.addTests(case(name) for name in loader.getTestCaseNames(case) if name in vars(case))
    return suite


if __name__ == "__main__":
    program.main()
