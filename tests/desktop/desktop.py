"""Runs the built program on a private X server under a window manager and works it the way a
person would: pointer and key events through the X server, and what the screen shows read back
from screenshots.

Each test module makes one DesktopTest subclass. The desktop (session.py) lives as long as the
module; every test starts the program afresh and ends by closing its window through the window
manager, which must end the program at once with exit code 0 and nothing on stderr, the window
manager having kept its key bindings all along. Nothing here waits a fixed time for a state:
conditions are polled until a generous timeout, so a loaded machine only makes the tests slower.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest
from pathlib import Path

import session as s
from session import SCREEN, TIMEOUT, poll, stop, with_sanitizer_options  # noqa: F401

PROGRAM = None  # the built program, from the command line
PICTURES = Path(__file__).resolve().parents[2] / "window" / "pictures"

TITLE = "РАСЧЕТ  АНТЕН"

# Colours the window paints, as 8-bit RGB.
BTN_FACE = (240, 240, 240)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BLUE = (0, 0, 255)
MAGENTA = (255, 0, 255)
OLIVE = (128, 128, 0)

# Places in the window's client area.
NOTEBOOK = (169, 7, 305, 290)
PAGE_OFFSET = (4, 27)
TAB_ROW_HEIGHT = 23
SPIN_BUTTON = (8, 24, 20, 25)
EDIT8 = (32, 24, 129, 24)
EDIT2 = (8, 72, 153, 24)
SIZE_BOXES = {"A": (32, 111, 129, 20), "B": (32, 135, 129, 20), "C": (32, 160, 129, 20),
              "D": (32, 185, 129, 20), "E": (32, 210, 129, 20)}
FREE_AREA = (60, 250)
PAGES = ["3-рамка", "2-рамка", "Волн. канал", "Z-АНТЕНА", "КАНАЛЫ"]


def tab_rect(index):
    """A tab of the notebook in its own pixels: five equal tabs across the top."""
    width = NOTEBOOK[2]
    left, right = width * index // 5, width * (index + 1) // 5
    return (left, 0, right - left, TAB_ROW_HEIGHT + 1)


def start_program(env, stderr_path, arguments=()):
    """The built program started in env, its stderr written to stderr_path."""
    return s.start_program(PROGRAM, env, stderr_path, arguments)


class Shot:
    """One screenshot of the whole screen, 8-bit RGB."""

    def __init__(self, ppm):
        # Exactly one whitespace byte ends the header: the first pixel may itself start with one.
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        assert header, "unexpected screenshot format"
        self.width, self.height = int(header[1]), int(header[2])
        self.data = ppm[header.end():]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def rect(self, x, y, w, h):
        """The pixels of a rectangle, row by row, clipped to the screen, as a list of rows."""
        rows = []
        for yy in range(max(y, 0), min(y + h, self.height)):
            x0, x1 = max(x, 0), min(x + w, self.width)
            i = 3 * (yy * self.width + x0)
            rows.append(bytes(self.data[i:i + 3 * (x1 - x0)]))
        return rows

    def colours(self, x, y, w, h):
        """How often each colour occurs in a rectangle."""
        counts = {}
        for row in self.rect(x, y, w, h):
            for i in range(0, len(row), 3):
                c = tuple(row[i:i + 3])
                counts[c] = counts.get(c, 0) + 1
        return counts

    def save_png(self, path, x=0, y=0, w=None, h=None):
        """For looking at a failure by eye."""
        w = self.width - x if w is None else w
        h = self.height - y if h is None else h
        rows = self.rect(x, y, w, h)
        ppm = b"P6 %d %d 255\n" % (len(rows[0]) // 3, len(rows)) + b"".join(rows)
        subprocess.run(["convert", "ppm:-", str(path)], input=ppm, check=True)


def window_shot(session, window):
    """The client area of one window of a session's display."""
    return Shot(session.run(["import", "-window", str(window), "-depth", "8", "ppm:-"]).stdout)


def load_picture(name):
    """A bitmap of window/pictures, read like a screenshot."""
    return Shot(subprocess.run(["convert", str(PICTURES / name), "-depth", "8", "ppm:-"],
                               capture_output=True, check=True).stdout)


class Desktop(s.XSession):
    """A private X server with a window manager on it, or bare: there no window is ever given
    the keyboard while the pointer stays off it."""

    def __init__(self, screen=SCREEN, window_manager=True, **needs):
        super().__init__(screen, wm=window_manager, **needs)

    def shot(self):
        return Shot(self.run(["import", "-window", "root", "-depth", "8", "ppm:-"]).stdout)


class Program:
    """One run of the program on a desktop, with its window found."""

    def __init__(self, desktop, arguments=()):
        self.desktop = desktop
        self.stderr_path = desktop.dir / ("stderr-%d.txt" % time.monotonic_ns())
        self.end_checked = False
        self.process = start_program(dict(desktop.env, QT_QPA_PLATFORM="xcb"), self.stderr_path,
                                     arguments)
        try:
            out = desktop.xdotool("search", "--sync", "--onlyvisible", "--pid", self.process.pid)
        except subprocess.TimeoutExpired:
            clients = desktop.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False).stdout
            raise RuntimeError("the program's window did not show; the window manager's clients: "
                               "%s; the program's stderr:\n%s" % (clients.decode().strip(),
                                                                  self.stderr())) from None
        self.window = int(out.split()[0])
        self.origin = self.client_origin()

    def info(self, window=None, *extra):
        """xwininfo's fields of a window as a dict."""
        out = self.desktop.run(["xwininfo", "-id", str(window or self.window), *extra]).stdout
        fields = {}
        for line in out.decode().splitlines():
            key, sep, value = line.strip().partition(": ")
            if sep:
                fields[key] = value.strip()
        return fields

    def client_origin(self):
        i = self.info()
        return int(i["Absolute upper-left X"]), int(i["Absolute upper-left Y"])

    def client_size(self):
        i = self.info()
        return int(i["Width"]), int(i["Height"])

    def frame(self):
        """The window manager's frame: the ancestor of the window that is a child of the root."""
        window = self.window
        while True:
            tree = self.desktop.run(["xwininfo", "-id", str(window), "-tree"]).stdout.decode()
            root = parent = None
            for line in tree.splitlines():
                line = line.strip()
                if line.startswith("Root window id:"):
                    root = int(line.split()[3], 16)
                elif line.startswith("Parent window id:"):
                    parent = int(line.split()[3], 16)
            if parent == root:
                return window
            window = parent

    def title(self):
        out = self.desktop.run(["xprop", "-id", str(self.window), "-notype", "_NET_WM_NAME"])
        value = out.stdout.decode().partition(" = ")[2].strip()
        return value[1:-1] if value.startswith('"') else value

    # Acting through the X server. Coordinates are in the client area.

    def move(self, x, y):
        # Not "mousemove --sync": it waits for a motion, and there is none if the pointer is
        # already there.
        at = "x:%d y:%d " % (self.origin[0] + x, self.origin[1] + y)
        self.desktop.xdotool("mousemove", self.origin[0] + x, self.origin[1] + y)
        if not poll(lambda: self.desktop.xdotool("getmouselocation").startswith(at)):
            raise RuntimeError("the pointer did not get to " + at)

    def click(self, x, y):
        self.move(x, y)
        self.desktop.xdotool("click", "1")

    def press(self, x, y):
        self.move(x, y)
        self.desktop.xdotool("mousedown", "1")

    def release(self):
        self.desktop.xdotool("mouseup", "1")

    def key(self, *keys):
        self.desktop.xdotool("key", *keys)

    # Reading the screen. Rectangles are (x, y, w, h) in the client area.

    def shot(self):
        """The client area alone: a quarter of the time of the whole screen."""
        return ClientShot(window_shot(self.desktop, self.window), (0, 0))

    def screen_shot(self):
        """The whole screen, read in client coordinates, frame and surroundings included."""
        return ClientShot(self.desktop.shot(), self.origin)

    def wait_for(self, condition, timeout=TIMEOUT):
        """Takes screenshots until condition(shot) holds; returns that shot, or None."""
        return poll(lambda: (lambda s: s if condition(s) else None)(self.shot()), timeout)

    def stable_shot(self, rect, timeout=TIMEOUT):
        """A screenshot once rect has stopped changing between two looks in a row."""
        return self.settled(rect, None, timeout)

    def settled(self, rect, unlike=None, timeout=TIMEOUT):
        """A screenshot once rect shows something other than `unlike` (a crop) and holds still
        between two looks in a row."""
        last = [None]

        def ready(shot):
            now = shot.rect(*rect)
            done = now != unlike and now == last[0]
            last[0] = now
            return done
        return self.wait_for(ready, timeout)

    # Ending.

    def close_through_window_manager(self):
        """Alt+F4 to the window manager, which asks the window to close (WM_DELETE_WINDOW)."""
        self.desktop.xdotool("windowactivate", "--sync", self.window)
        self.key("alt+F4")

    def wait_exit(self, timeout=TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stderr(self):
        return self.stderr_path.read_text(errors="replace")

    def still_running(self):
        return self.desktop.still_running(self.process, self.window)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class ClientShot:
    """A screenshot read in the coordinates of the window's client area."""

    def __init__(self, shot, origin):
        self.screen, self.origin = shot, origin

    def pixel(self, x, y):
        return self.screen.pixel(self.origin[0] + x, self.origin[1] + y)

    def rect(self, x, y, w, h):
        return self.screen.rect(self.origin[0] + x, self.origin[1] + y, w, h)

    def colours(self, x, y, w, h):
        return self.screen.colours(self.origin[0] + x, self.origin[1] + y, w, h)

    def save_png(self, path, x=0, y=0, w=479, h=298):
        self.screen.save_png(path, self.origin[0] + x, self.origin[1] + y, w, h)


class DesktopTest(unittest.TestCase):
    """Starts the desktop for the module and the program for each test; each test ends by
    closing the window through the window manager and checking how the program ended."""

    desktop = None
    screen = SCREEN
    wm_preload = None  # a library preloaded into the window manager

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(cls.screen, wm_preload=cls.wm_preload)

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def setUp(self):
        self.window_manager_mark = len(self.desktop.window_manager_log())
        self.program = Program(self.desktop)
        self.addCleanup(self.program.kill)
        # The window is on the screen once it has painted its notebook and its name box.
        if not self.program.wait_for(lambda s: raised_tabs(s)
                                     and WHITE in s.colours(*EDIT8)):
            self.fail_with_shot("the window did not show")
        self.program.stable_shot((0, 0, 479, 298))

    def tearDown(self):
        if self.program.process.poll() is None:
            self.program.close_through_window_manager()
            self.assert_ended_cleanly("closing the window through the window manager")
        elif not self.program.end_checked:
            self.assert_ended_cleanly("the program had ended before the test did")
        # A key combination sent while the window manager grabs its keys again would have
        # reached the program as plain keys.
        changes = self.desktop.keyboard_map_changes(self.window_manager_mark)
        self.assertEqual(changes, [], "the keyboard mapping changed under the window manager")

    def assert_ended_cleanly(self, how):
        """Exit code 0 and nothing on stderr; either failure shows all that the program wrote
        there, a sanitizer's report above all."""
        self.program.end_checked = True
        code = self.program.wait_exit()
        stderr = self.program.stderr()
        if code != 0 or stderr:
            running = "" if code is not None else "\n" + self.program.still_running()
            self.fail("%s: exit code %s, stderr:\n%s%s" % (
                how, "none (still running)" if code is None else code, stderr or "(empty)",
                running))

    def fail_with_shot(self, message, shot=None):
        """Fails, keeping a screenshot of the window for the eye if ANTENNA_SHOTS names a folder."""
        folder = os.environ.get("ANTENNA_SHOTS")
        if folder:
            path = Path(folder) / ("%s.png" % self.id().rsplit(".", 1)[-1])
            shot = shot or self.program.screen_shot()
            if shot.origin == (0, 0):
                shot.save_png(path, 0, 0, shot.screen.width, shot.screen.height)
            else:
                shot.save_png(path, -40, -40, 560, 400)
            message += " (screenshot: %s)" % path
        self.fail(message)


def outlined(shot, rect):
    """A box's outline runs exactly along the rectangle's edges: on them, in the middle of each
    side, something other than the window's face; the face just outside."""
    x, y, w, h = rect
    cx, cy = x + w // 2, y + h // 2
    on = [(cx, y), (cx, y + h - 1), (x, cy), (x + w - 1, cy)]
    off = [(cx, y - 1), (cx, y + h), (x - 1, cy), (x + w, cy)]
    return (all(shot.pixel(*p) != BTN_FACE for p in on)
            and all(shot.pixel(*p) == BTN_FACE for p in off))


def box_shown(shot, letter):
    """A size box shows in its place: outlined there, and most of its inside white."""
    x, y, w, h = SIZE_BOXES[letter]
    inside = (x + 3, y + 3, w - 6, h - 6)
    return (outlined(shot, SIZE_BOXES[letter])
            and shot.colours(*inside).get(WHITE, 0) > 0.6 * inside[2] * inside[3])


def box_hidden(shot, letter):
    """A hidden size box leaves nothing but the window's face where it stood."""
    return set(shot.colours(*SIZE_BOXES[letter])) == {BTN_FACE}


def main():
    global PROGRAM
    if len(sys.argv) < 2:
        sys.exit("usage: %s PROGRAM [unittest arguments]" % sys.argv[0])
    PROGRAM = sys.argv.pop(1)
    signal.signal(signal.SIGTERM, s.close_all)
    for tool in ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import", "convert"):
        if not shutil.which(tool):
            sys.exit("missing %s: ./dev test installs it" % tool)
    unittest.main(module="__main__", verbosity=2)


def raised_tabs(shot):
    """The tabs that stand up to the notebook's top edge: the active one alone should."""
    x0, y0 = NOTEBOOK[:2]
    raised = []
    for i in range(len(PAGES)):
        left, _, width, _ = tab_rect(i)
        top_rows = shot.colours(x0 + left + 3, y0, width - 6, 2)
        if set(top_rows) != {BTN_FACE}:
            raised.append(i)
    return raised


def page_rect():
    """The active page's area in client coordinates, at the designed place of the notebook."""
    return (NOTEBOOK[0] + PAGE_OFFSET[0], NOTEBOOK[1] + PAGE_OFFSET[1],
            NOTEBOOK[2] - 2 * PAGE_OFFSET[0], NOTEBOOK[3] - TAB_ROW_HEIGHT - 2 * PAGE_OFFSET[0])


def dark_pixels(shot, rect, limit=96):
    """How many pixels of a rectangle are near black: text, lines."""
    return sum(n for c, n in shot.colours(*rect).items() if max(c) < limit)
