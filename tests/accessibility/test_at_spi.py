#!/usr/bin/python3
"""The built program as a screen reader meets it: over AT-SPI, from a private X server and a
private D-Bus session, read the names of the boxes, the stepper's arrows and their actions, the
notebook's tabs and a channel cell with its tick, and work the program through those actions and
through real clicks where the interfaces say the parts are.

Usage: test_at_spi.py PROGRAM

The desktop is one of the desktop tests' sessions (tests/desktop/session.py): an X server with no
window manager and a D-Bus session of its own, where the accessibility bus is started on demand."""

import os
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
import session as s  # noqa: E402

TIMEOUT = 60  # seconds for anything to appear; generous for a loaded machine


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        try:
            last = probe()
        except Exception as error:  # the tree may be in flux while the program starts
            last = error
        if last and not isinstance(last, Exception):
            return last
        pump(0.05)
    raise AssertionError(f"timed out waiting for {what} (last seen: {last!r})")


def pump(seconds):
    """Lets AT-SPI events arrive for a moment."""
    if "gi.repository.GLib" not in sys.modules:
        time.sleep(seconds)
        return
    from gi.repository import GLib
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


# --- the program and the AT-SPI client ----------------------------------------------------

PROGRAM = None
state = {}


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def descendants(acc):
    stack = [acc]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        stack.extend(reversed(children(node)))


def find_all(root, role, name=None):
    import pyatspi
    return [a for a in descendants(root)
            if a.getRole() == role and (name is None or a.name == name)]


def find(root, role, name):
    found = find_all(root, role, name)
    assert len(found) == 1, f"{len(found)} objects of role {role} named {name!r}"
    return found[0]


def states(acc):
    acc.clear_cache()
    return acc.getState()


def action_names(acc):
    action = acc.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def do_action(acc, name):
    action = acc.queryAction()
    names = action_names(acc)
    assert name in names, f"{acc.name!r} offers {names}, not {name!r}"
    action.doAction(names.index(name))


def text_of(acc):
    acc.clear_cache()
    return acc.queryText().getText(0, -1)


def click_at(acc):
    """A real left click at the middle of where the object says it is on the screen."""
    import pyatspi
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"],
                   check=True, timeout=TIMEOUT)


class AtSpi(unittest.TestCase):
    """One program for the whole class; the tests run in the order of their names."""

    @classmethod
    def setUpClass(cls):
        cls.session = s.XSession((1280, 1024), wm=False, accessibility=True)
        cls.addClassCleanup(cls.session.close)
        cls.session.enter()
        import pyatspi
        from gi.repository import Atspi
        s.enable_accessibility()
        cls.checked_events = []
        # Listening before the program starts, so that it sends these events from the start.
        cls.listener = lambda event: cls.checked_events.append(
            (event.source.name, event.source.getRole(), event.detail1))
        pyatspi.Registry.registerEventListener(cls.listener, "object:state-changed:checked")
        cls.stderr_path = cls.session.dir / "program-stderr.txt"
        cls.process = s.start_program(PROGRAM, dict(cls.session.env, QT_QPA_PLATFORM="xcb",
                                                    QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                                      cls.stderr_path)
        cls.addClassCleanup(cls.stop_program)

        def application():
            desktop = pyatspi.Registry.getDesktop(0)
            for app in children(desktop):
                if app is not None and app.name == os.path.basename(PROGRAM) and app.childCount:
                    return app
            return None

        cls.app = wait_for("the program on the accessibility bus", application)
        cls.app.set_cache_mask(Atspi.Cache.NONE)
        cls.frame = wait_for("the window", lambda: next(
            (w for w in children(cls.app) if w.name == "РАСЧЕТ  АНТЕН" and w.childCount), None))

    @classmethod
    def tearDownClass(cls):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(cls.listener, "object:state-changed:checked")

    @classmethod
    def stop_program(cls):
        s.stop([cls.process])
        stderr = cls.stderr_path.read_text(errors="replace")
        if stderr:
            print("the program's stderr:\n" + stderr, file=sys.stderr)

    def box(self, name):
        import pyatspi
        return find(self.frame, pyatspi.ROLE_TEXT, name)

    def test_1_boxes_named_by_their_labels(self):
        import pyatspi
        labels = {"Канал": "Канал", "Частота": "Частота ", "A": "A", "B": "B", "C": "C",
                  "D": "D", "E": "E"}
        for name, label in labels.items():
            with self.subTest(box=name):
                box = self.box(name)
                self.assertIn(pyatspi.STATE_EDITABLE, states(box).getStates())
                relations = [r for r in box.getRelationSet()
                             if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
                self.assertEqual([r.getTarget(0).name for r in relations], [label])
        self.assertEqual(text_of(self.box("Канал")), "TV-ch 01")
        self.assertEqual(text_of(self.box("Частота")), "49.75")

    def stepper(self):
        import pyatspi
        [stepper] = find_all(self.frame, pyatspi.ROLE_SPIN_BUTTON)
        return stepper

    def test_2_arrows_named_with_press_actions(self):
        import pyatspi
        arrows = children(self.stepper())
        self.assertEqual([a.name for a in arrows], ["Предыдущий канал", "Следующий канал"])
        for arrow in arrows:
            with self.subTest(arrow=arrow.name):
                self.assertEqual(arrow.getRole(), pyatspi.ROLE_PUSH_BUTTON)
                self.assertEqual(action_names(arrow), ["Press"])
                self.assertIn(pyatspi.STATE_SHOWING, states(arrow).getStates())

    def test_3_boxes_follow_the_stepper(self):
        up, down = children(self.stepper())
        name, frequency = self.box("Канал"), self.box("Частота")
        # The first step from the start shows position 1, the name already on show, now with
        # its frequency and unit.
        do_action(down, "Press")
        wait_for("the frequency of TV-ch 01", lambda: text_of(frequency) == "49.75 МГц")
        self.assertEqual(text_of(name), "TV-ch 01")
        # A real click where the lower arrow says it is.
        click_at(down)
        wait_for("TV-ch 02", lambda: text_of(name) == "TV-ch 02")
        self.assertEqual(text_of(frequency), "59.25 МГц")
        do_action(up, "Press")
        wait_for("TV-ch 01 again", lambda: text_of(name) == "TV-ch 01")
        self.assertEqual(text_of(frequency), "49.75 МГц")

    def test_4_channel_cell_named_and_ticked(self):
        import pyatspi
        tables = find_all(self.frame, pyatspi.ROLE_TABLE)
        self.assertEqual(sorted(t.childCount for t in tables), [26, 66])
        uhf = next(t for t in tables if t.childCount == 66)
        grid = uhf.queryTable()
        self.assertEqual((grid.nRows, grid.nColumns), (6, 11))
        cell = grid.getAccessibleAt(3, 8)
        self.assertEqual(cell.name, "47")
        self.assertEqual(cell.getRole(), pyatspi.ROLE_TABLE_CELL)
        # Qt's bridge hands on "checked" but not "checkable", so only the tick can be seen here.
        self.assertNotIn(pyatspi.STATE_CHECKED, states(cell).getStates())
        self.assertEqual(action_names(cell), ["Press", "toggle"])
        header = grid.getAccessibleAt(0, 8)
        self.assertEqual(header.name, "7")
        self.assertEqual(header.getRole(), pyatspi.ROLE_TABLE_COLUMN_HEADER)
        self.assertEqual(action_names(header), [])
        self.assertEqual(grid.getAccessibleAt(3, 0).name, "40")

        # Marked through the cell's action: the tick shows and is announced.
        do_action(cell, "Press")
        wait_for("47 ticked", lambda: pyatspi.STATE_CHECKED in states(cell).getStates())
        wait_for("the tick announced", lambda: ("47", pyatspi.ROLE_TABLE_CELL, 1) in self.checked_events)
        mean = find(self.frame, pyatspi.ROLE_LABEL, "Средний канал - 47")
        self.assertIsNotNone(mean)
        # Unmarked by a real click where the cell says it is.
        click_at(cell)
        wait_for("47 unticked", lambda: pyatspi.STATE_CHECKED not in states(cell).getStates())
        wait_for("the untick announced", lambda: ("47", pyatspi.ROLE_TABLE_CELL, 0) in self.checked_events)
        # Marked again through the action a screen reader knows a check box by.
        do_action(cell, "toggle")
        wait_for("47 ticked again", lambda: pyatspi.STATE_CHECKED in states(cell).getStates())
        self.assertEqual([e for e in self.checked_events if e[0] != "47"], [])

    def test_5_tabs_named_by_captions(self):
        import pyatspi
        [tab_list] = find_all(self.frame, pyatspi.ROLE_PAGE_TAB_LIST)
        tabs = children(tab_list)
        self.assertEqual([t.name for t in tabs],
                         ["3-рамка", "2-рамка", "Волн. канал", "Z-АНТЕНА", "КАНАЛЫ"])
        selected = lambda: [t.name for t in tabs if pyatspi.STATE_SELECTED in states(t).getStates()]
        self.assertEqual(selected(), ["КАНАЛЫ"])
        for tab in tabs:
            self.assertEqual(tab.getRole(), pyatspi.ROLE_PAGE_TAB)
            self.assertEqual(action_names(tab), ["Press"])

        do_action(tabs[1], "Press")
        wait_for("2-рамка chosen", lambda: selected() == ["2-рамка"])
        # The two-element quad has no sizes A and D: their boxes are gone, B shows a size.
        wait_for("A hidden", lambda: pyatspi.STATE_SHOWING not in states(self.box("A")).getStates())
        self.assertNotIn(pyatspi.STATE_SHOWING, states(self.box("D")).getStates())
        self.assertIn(pyatspi.STATE_SHOWING, states(self.box("B")).getStates())
        self.assertTrue(text_of(self.box("B")).endswith(" мм"))
        self.assertNotEqual(text_of(self.box("B")).strip(), "0 мм")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    signal.signal(signal.SIGTERM, s.close_all)
    unittest.main(module="__main__", verbosity=2)
