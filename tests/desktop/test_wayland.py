#!/usr/bin/env python3
"""The window on a Wayland compositor: drawn pixel for pixel as on X11, under the id and the title
a task bar looks for, and with nothing written on stderr.

The compositor has no keyboard, so its window is never active; the X11 rendering it is held to is
taken the same way, on a bare X server with the pointer off the window."""

import os
import tempfile
import unittest
from pathlib import Path

import desktop as d
import wayland as w

CLIENT = (479, 298)
HIGHLIGHT = (0, 120, 215)  # selected text in a box with the keyboard


def evidence_folder():
    folder = os.environ.get("ANTENNA_SHOTS")
    if folder:
        return Path(folder)
    return Path(tempfile.mkdtemp(prefix="antenna-wayland-failure-"))


class Wayland(unittest.TestCase):
    """One X11 run for the reference, then one run on the compositor for all the tests."""

    maxDiff = None  # the whole of what was written on stderr

    @classmethod
    def setUpClass(cls):
        cls.reference = cls.x11_reference()
        cls.weston = w.Weston()
        cls.program = w.WaylandProgram(cls.weston)
        cls.screen, cls.box = cls.wait_for_window()

    @classmethod
    def tearDownClass(cls):
        cls.program.stop()
        cls.weston.close()

    @classmethod
    def x11_reference(cls):
        """The client area on X11 as it first shows, the window without the keyboard."""
        desktop = d.Desktop(window_manager=False)
        try:
            program = d.Program(desktop)
            try:
                shot = program.wait_for(lambda s: d.raised_tabs(s)
                                        and d.WHITE in s.colours(*d.EDIT8))
                shot = shot and program.stable_shot((0, 0) + CLIENT)
                if shot is None:
                    raise AssertionError("the window did not show on X11; stderr: "
                                         + program.stderr())
                if HIGHLIGHT in shot.colours(*d.EDIT2):
                    raise AssertionError("the window on the bare X server has the keyboard")
                if program.stderr():
                    raise AssertionError("the program wrote on stderr on X11: "
                                         + program.stderr())
                return shot.rect(0, 0, *CLIENT)
            finally:
                program.kill()
        finally:
            desktop.close()

    @classmethod
    def wait_for_window(cls):
        """The screen once the window is on it and two screenshots in a row agree."""
        last = [None]

        def settled():
            shot = cls.weston.shot()
            box = w.window_box(shot)
            now = box and shot.rect(*box)
            done = now and now == last[0]
            last[0] = now
            return done and (shot, box)
        found = d.poll(settled)
        if not found:
            raise AssertionError("the window did not show on Wayland; stderr: "
                                 + cls.program.other_stderr())
        return found

    def client_area(self):
        """The client area's top-left corner on the screen. The program draws its own title bar
        and an even border on the other three sides around the client area."""
        x, y, width, height = self.box
        side = (width - CLIENT[0]) // 2
        return x + side, y + height - side - CLIENT[1]

    def test_start_screen_as_on_x11(self):
        x, y = self.client_area()
        seen = self.screen.rect(x, y, *CLIENT)
        if seen == self.reference:
            return
        differing = [(col, row) for row, (a, b) in enumerate(zip(seen, self.reference))
                     for col in range(CLIENT[0]) if a[3 * col:3 * col + 3] != b[3 * col:3 * col + 3]]
        folder = evidence_folder()
        self.screen.save_png(folder / "wayland-screen.png")
        reference = d.Shot(b"P6 %d %d 255\n" % CLIENT + b"".join(self.reference))
        reference.save_png(folder / "x11-client-area.png")
        self.fail("%d pixels differ from X11, first at %s (window at %s; screenshots: %s)"
                  % (len(differing), differing[:5], self.box, folder))

    def test_window_is_its_drawing(self):
        # The window's geometry as the program gave it to the compositor is what was found on the
        # screen, so the client area above was cut out of the window and nothing else.
        geometry = self.program.requests("set_window_geometry")
        self.assertTrue(geometry, "no set_window_geometry in the trace")
        self.assertEqual(geometry[-1], "0, 0, %d, %d" % self.box[2:])
        self.assertEqual((self.box[2] - CLIENT[0]) % 2, 0, "even border, window %s" % (self.box,))

    def test_app_id_and_title(self):
        self.assertEqual(self.program.requests("set_app_id"), ['"%s"' % w.APP_ID])
        self.assertEqual(set(self.program.requests("set_title")), {'"%s"' % d.TITLE})

    def test_nothing_else_on_stderr(self):
        self.assertGreater(len(self.program.stderr().splitlines()), 20,
                           "the Wayland trace is missing")
        self.assertEqual(self.program.other_stderr(), "", "the program wrote on stderr")
        self.assertIsNone(self.program.process.poll(), "the program ended")


if __name__ == "__main__":
    w.main()
