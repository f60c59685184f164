#!/usr/bin/env python3
"""Each layer includes only what lies below it.

calc/ and choice/ are plain C++: no Qt header, nothing of toolkit/ or window/, and calc/, which
choice/ builds on, nothing of choice/. toolkit/ knows nothing of antennas: nothing of calc/,
choice/ or window/. An include names a file of the tree from the top
(`calc/antenna.h`) or from its own folder (`../calc/antenna.h`); a Qt header by its class
(`<QString>`), its module (`<QtCore/QString>`, `<QtCore>`) or its lower-case name (`<qglobal.h>`).

The builders' package designs/ is in rooms, ROOMS, lowest first: a module of a room imports
(`import designs.model.feeds`, `from designs.model import feeds`, `from ..model import feeds`, at
the top or inside a function) only from its own room and the rooms below it. The package's top
holds its __init__.py and its entry point __main__.py alone, and the entry point may import any
room; every other module is in a room.
Prints each include or import that breaks a layer as FILE:LINE: what it breaks, and exits 1 if
there is any.
"""

import argparse
import ast
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(?:Q[A-Z]\w*|Qt[A-Z]\w*(?:/.*)?|q\w+\.h)$")

# The folders a layer's files must not include from, and whether they must not include Qt.
RULES = {
    "calc": ({"choice", "toolkit", "window"}, True),
    "choice": ({"toolkit", "window"}, True),
    "toolkit": ({"calc", "choice", "window"}, False),
}


# The rooms of the package designs, lowest first, and the modules its top folder holds.
PACKAGE = "designs"
ROOMS = ["engine", "model", "answer", "studies", "cli"]
TOP_MODULES = {"__init__.py", "__main__.py"}


def folder_of(path):
    """The top-level folder of a path from the top of the tree, or None above it."""
    parts = os.path.normpath(path).split(os.sep)
    return parts[0] if len(parts) > 1 and parts[0] != ".." else None


def breaks(path, text):
    """(line number, what the include breaks) for each include of path that breaks its layer."""
    layer = folder_of(path)
    if layer not in RULES:
        return
    forbidden, no_qt = RULES[layer]
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        name = match.group(2)
        if no_qt and QT_HEADER.match(name):
            yield number, "%s/ includes the Qt header <%s>" % (layer, name)
            continue
        # A quoted include may be found from the file's own folder or from the top.
        targets = {folder_of(name)}
        if match.group(1) == '"':
            targets.add(folder_of(os.path.join(os.path.dirname(path), name)))
        for target in sorted(t for t in targets & forbidden):
            yield number, "%s/ includes %s from %s/" % (layer, name, target)


def imported(node, package):
    """The dotted names a module of the package `package` (its dotted parts) imports in node."""
    if isinstance(node, ast.Import):
        return [alias.name for alias in node.names]
    if node.level:
        base = package[:len(package) - (node.level - 1)]
        module = ".".join(base + (node.module.split(".") if node.module else []))
    else:
        module = node.module
    # `from designs import answer` imports the room answer: each name may be a module of module.
    return [f"{module}.{alias.name}" for alias in node.names]


def python_breaks(path, text):
    """(line number, what the import breaks) for each import of a module of designs/ that
    reaches into a room above its own, and for a module that is in no room."""
    parts = os.path.normpath(path).split(os.sep)
    if parts[0] != PACKAGE or len(parts) < 2 or not path.endswith(".py"):
        return
    if len(parts) == 2:
        if parts[1] not in TOP_MODULES:
            yield 1, "%s/ holds the module %s: a module belongs in one of its rooms (%s)" % (
                PACKAGE, parts[1], ", ".join(ROOMS))
        return
    room = parts[1]
    if room not in ROOMS:
        yield 1, "%s/%s/ is none of the rooms of %s/ (%s)" % (
            PACKAGE, room, PACKAGE, ", ".join(ROOMS))
        return
    try:
        tree = ast.parse(text, path)
    except SyntaxError as e:
        yield e.lineno or 1, "does not parse: %s" % e.msg
        return
    # The package that a relative import starts from: the module's folder.
    package = parts[:-1]
    for node in ast.walk(tree):
        if not isinstance(node, (ast.Import, ast.ImportFrom)):
            continue
        for name in imported(node, package):
            target = name.split(".")
            if len(target) < 2 or target[0] != PACKAGE or target[1] not in ROOMS:
                continue
            if ROOMS.index(target[1]) > ROOMS.index(room):
                yield node.lineno, "%s/%s/ imports %s from %s/, a room above it" % (
                    PACKAGE, room, ".".join(target[:3]), target[1])
                break


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="*", metavar="FILE",
                        help="C++ and Python files, from the top of the tree; C++ outside "
                        "calc/, choice/ and toolkit/ and Python outside designs/ are let be")
    args = parser.parse_args()
    found = 0
    for path in args.files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        check = python_breaks if path.endswith(".py") else breaks
        for number, what in check(path, text):
            print("%s:%d: %s" % (path, number, what))
            found += 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
