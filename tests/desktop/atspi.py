"""AT-SPI: the program read and worked over the accessibility bus, as a screen reader does, with
Debian's python3-pyatspi (in Debian's own interpreter); and the screen reader itself, Orca.

pyatspi joins the accessibility bus of the D-Bus session it finds in the environment when it is
first imported, so it is imported only once a session has been entered (Session.enter())."""

import os
import shutil
import sys

from . import layout
from . import session as s
from . import xinput


def enable_accessibility():
    """Sets the accessibility bus' IsEnabled, as a screen reader's start does."""
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, int(s.TIMEOUT * 1000), None)


def accessible_env(env):
    """env for a program to be found on the accessibility bus of the D-Bus session this process
    has entered."""
    return dict(env, DBUS_SESSION_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"],
                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def descendants(acc):
    """An object and all below it, each before its children."""
    stack = [acc]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        stack.extend(reversed(children(node)))


def find_all(root, role, name=None):
    return [a for a in descendants(root)
            if a.getRole() == role and (name is None or a.name == name)]


def find(root, role, name):
    found = find_all(root, role, name)
    assert len(found) == 1, f"{len(found)} objects of role {role} named {name!r}"
    return found[0]


def called(acc):
    """What a screen reader calls an object: the names of what labels it, where something does,
    else its own name."""
    import pyatspi
    labels = [r.getTarget(i) for r in acc.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for i in range(r.getNTargets())]
    return " ".join(label.name for label in labels) if labels else acc.name


def states(acc):
    acc.clear_cache()
    return acc.getState().getStates()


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


def application(pid, check=lambda app: True):
    """The application of a process on the bus once `check` accepts it, or None. A run that has
    ended may linger on the bus a moment, and the tree may be in flux while the program starts:
    either only answers with errors."""
    import pyatspi
    try:
        apps = children(pyatspi.Registry.getDesktop(0))
    except Exception:
        return None
    for app in apps:
        try:
            if app is not None and app.get_process_id() == pid and check(app):
                return app
        except Exception:
            continue
    return None


def wait_for_application(pid, check=lambda app: True):
    return s.wait(lambda: application(pid, check), what="the program on the accessibility bus")


def click(session, acc):
    """A real left click at the middle of where the object says it is on the screen."""
    import pyatspi
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xinput.move_to(session, box.x + box.width // 2, box.y + box.height // 2)
    xinput.xdotool(session, "click", 1)


class Tabs:
    """The notebook's tabs of one run of the program, pressed as a screen reader presses them."""

    def __init__(self, pid):
        import pyatspi
        self.pyatspi = pyatspi

        def tab_list(app):
            lists = find_all(app, pyatspi.ROLE_PAGE_TAB_LIST)
            return len(lists) == 1 and lists[0].childCount == len(layout.PAGES)
        app = s.wait(lambda: application(pid, tab_list))
        if not app:
            raise RuntimeError("the notebook's tabs did not show on the accessibility bus")
        self.tabs = children(find_all(app, pyatspi.ROLE_PAGE_TAB_LIST)[0])

    def selected(self):
        return [i for i, tab in enumerate(self.tabs)
                if self.pyatspi.STATE_SELECTED in states(tab)]

    def press(self, index):
        do_action(self.tabs[index], "Press")
        if not s.wait(lambda: self.selected() == [index]):
            raise RuntimeError("tab %d was not chosen: %s" % (index, self.selected()))


# Orca refuses to start while any other Orca of the same user runs, whatever its display and
# session: the user's own, or a test run beside itself. Ours lives on a display and buses of its
# own, so that check is left out; it is otherwise started as its command starts it. Those are the
# only changes made to Orca at run time, all here: that, and where a test asks for them, the
# registry's pointer presses held back in Orca's queue until the next event of a given type has
# come in behind them (press_after), as they come on a loaded machine where the registry is slow,
# to show at once what a press that comes late does to what Orca says; and each key that the
# registry asks Orca about answered only after a while (answer_keys_after), as a slow screen
# reader or one starved of the processor answers, to show at once what the program does with a
# key while Orca has not yet said whether it takes it.
ORCA = """
import runpy, shutil, sys
command = runpy.run_path(shutil.which("orca"), run_name="orca_command")
command["main"].__globals__["otherOrcas"] = lambda: []
if PRESS_AFTER:
    from orca import event_manager
    enqueue, held = event_manager.EventManager._enqueue, []

    def late_presses(manager, event):
        kind = getattr(event, "type", "")
        if kind.startswith("mouse:button:") and kind.endswith("p"):
            held.append(event)
            return
        enqueue(manager, event)
        if kind.startswith(PRESS_AFTER):
            while held:
                enqueue(manager, held.pop(0))
    event_manager.EventManager._enqueue = late_presses
if ANSWER_KEYS_AFTER:
    import time
    from orca import event_manager
    answer = event_manager.EventManager._processKeyboardEvent

    def late_answers(manager, event):
        time.sleep(ANSWER_KEYS_AFTER)
        return answer(manager, event)
    event_manager.EventManager._processKeyboardEvent = late_answers
sys.argv[0] = "orca"
sys.exit(command["main"]())
"""


def orca_command(*arguments, press_after=None, answer_keys_after=None):
    """The command line that starts Orca with these arguments, beside any other Orca; with
    press_after, an AT-SPI event type, each pointer press reaches Orca's queue right after the
    next event of that type; with answer_keys_after, in seconds, Orca answers each key no sooner
    than that after the registry has asked it."""
    if not shutil.which("orca"):
        raise RuntimeError("orca not found: ./dev test installs it")
    return [sys.executable, "-c", "PRESS_AFTER = %r\nANSWER_KEYS_AFTER = %r\n"
            % (press_after, answer_keys_after) + ORCA, *arguments]


def accessibility_bus_address():
    """The address of the accessibility bus of the D-Bus session this process has entered."""
    from gi.repository import Gio
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                          None, Gio.DBusCallFlags.NONE, int(s.TIMEOUT * 1000), None)
    return reply.unpack()[0]


def monitor_accessibility_bus(session, log):
    """Every signal on the accessibility bus from now on, the events of the programs and of the
    registry with the time each passed the bus, written to the session's file `log`."""
    return session.spawn(["dbus-monitor", "--address", accessibility_bus_address(),
                          "type='signal'"], log)
