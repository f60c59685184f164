"""The layers' check on includes and imports of its own: each break it must report, and what it
must let be, and its exit status as a command. Run with the tools folder on PYTHONPATH, as
./dev lint does."""

import os
import subprocess
import tempfile
import unittest

import check_layers

# (case, the including file, its include line, what the check must report: "" for nothing)
CASES = [
    ("calc's own header", "calc/antenna.cpp", '#include "calc/antenna.h"', ""),
    ("the standard library in calc", "calc/antenna.h", "#include <string>", ""),
    ("choice on calc, below it", "choice/stepping.cpp", '#include "calc/channels.h"', ""),
    ("toolkit on Qt", "toolkit/label.h", "#include <QLabel>", ""),
    ("window on everything", "window/vovadi.cpp", '#include "calc/antenna.h"', ""),
    ("Qt in calc, by its class", "calc/antenna.h", "#include <QString>",
     "calc/ includes the Qt header <QString>"),
    ("Qt in choice, by its module", "choice/marks.h", "#include <QtCore/QString>",
     "choice/ includes the Qt header <QtCore/QString>"),
    ("Qt in calc, by its lower-case name", "calc/channels.cpp", "#include <qglobal.h>",
     "calc/ includes the Qt header <qglobal.h>"),
    ("calc on choice, above it", "calc/channels.h", '#include "choice/marks.h"',
     "calc/ includes choice/marks.h from choice/"),
    ("choice on toolkit", "choice/marks.cpp", '#include "toolkit/label.h"',
     "choice/ includes toolkit/label.h from toolkit/"),
    ("calc on window", "calc/antenna.cpp", '#include "window/vovadi.h"',
     "calc/ includes window/vovadi.h from window/"),
    ("toolkit on calc, from its own folder", "toolkit/label.cpp", '#include "../calc/antenna.h"',
     "toolkit/ includes ../calc/antenna.h from calc/"),
    ("toolkit on choice", "toolkit/label.cpp", '#include "choice/marks.h"',
     "toolkit/ includes choice/marks.h from choice/"),
    ("choice on window", "choice/stepping.cpp", '#include "window/vovadi.h"',
     "choice/ includes window/vovadi.h from window/"),
    ("toolkit on window, from its own folder", "toolkit/label.h", '#include "../window/vovadi.h"',
     "toolkit/ includes ../window/vovadi.h from window/"),
    ("toolkit on window", "toolkit/label.cpp", '#include "window/vovadi.h"',
     "toolkit/ includes window/vovadi.h from window/"),
]

# (case, the importing module, its import, what the check must report: "" for nothing) for the
# rooms of designs/, engine lowest, then model, answer, studies, cli. The modules are the tree's
# own, so that each path named is there; the two that must not be there are put together.
UP = "designs/engine/ imports designs.answer.plan from answer/, a room above it"
AT_TOP, NO_ROOM = os.path.join("designs", "x.py"), os.path.join("designs", "extra")
PYTHON_CASES = [
    ("engine on engine", "designs/engine/nec.py", "from designs.engine import nec", ""),
    ("answer on model, below it", "designs/answer/plan.py", "from designs.model import serving",
     ""),
    ("cli on every room", "designs/cli/command.py", "import designs.studies.tables", ""),
    ("the entry point on every room", "designs/__main__.py", "from designs.cli import command",
     ""),
    ("the standard library", "designs/engine/nec.py", "import os.path", ""),
    ("the package itself", "designs/engine/nec.py", "import designs", ""),
    ("relative, within the room", "designs/model/sweeps.py", "from . import feeds", ""),
    ("relative, below", "designs/studies/tables.py", "from ..answer.plan import fmt", ""),
    ("a test's import, not a room's", "tests/designs/engine/test_nec.py",
     "from designs.cli import command", ""),
    ("upward, from the room", "designs/engine/nec.py", "from designs.answer import plan", UP),
    ("upward, the module by its name", "designs/engine/nec.py", "import designs.answer.plan", UP),
    ("upward, a name of the module", "designs/engine/nec.py",
     "from designs.answer.plan import fmt", UP),
    ("upward, the room from the package", "designs/engine/nec.py", "from designs import answer",
     "designs/engine/ imports designs.answer from answer/, a room above it"),
    ("upward, relative", "designs/engine/nec.py", "from ..answer import plan", UP),
    ("upward, inside a function", "designs/engine/nec.py",
     "def f():\n    from designs.answer import plan", UP),
    ("upward, the room just above", "designs/model/sweeps.py", "from designs.answer import plan",
     "designs/model/ imports designs.answer.plan from answer/, a room above it"),
    ("a module at the package's top", AT_TOP, "import os",
     "designs/ holds the module x.py: a module belongs in one of its rooms (engine, model, "
     "answer, studies, cli)"),
    ("a folder that is no room", os.path.join(NO_ROOM, "x.py"), "import os",
     f"{NO_ROOM}/ is none of the rooms of designs/ (engine, model, answer, studies, cli)"),
]

# A small tree for the check run as a command: every file in a layer, one of them with the
# include a case adds.
TREE = {
    "calc/antenna.h": "#include <string>\n",
    "choice/marks.h": '#include "calc/antenna.h"\n',
    "toolkit/label.h": "#include <QLabel>\n",
    "window/vovadi.cpp": '#include "toolkit/label.h"\n#include "choice/marks.h"\n',
    "designs/__main__.py": "from designs.cli import command\n",
    "designs/engine/nec.py": '"""Runs."""\n\nimport os\n',
    "designs/answer/plan.py": "from designs.engine import nec\n",
}


class Layers(unittest.TestCase):
    def test_cases(self):
        for case, path, line, expected in CASES:
            with self.subTest(case):
                found = [what for _, what in check_layers.breaks(path, f"// x\n{line}\n")]
                self.assertEqual(found, [expected] if expected else [])

    def test_python_cases(self):
        for case, path, line, expected in PYTHON_CASES:
            with self.subTest(case):
                text = f"import sys\n{line}\n"
                found = [what for _, what in check_layers.python_breaks(path, text)]
                self.assertEqual(found, [expected] if expected else [])

    def test_line_numbers(self):
        found = list(check_layers.breaks("calc/antenna.h", "#pragma once\n\n#include <QString>\n"))
        self.assertEqual([number for number, _ in found], [3])

    def test_command_exit_status(self):
        # As ./dev lint runs it: from the top of the tree, on every C++ and Python file, failing
        # on a break.
        for path, added, status, output in (
                ("toolkit/label.h", "", 0, ""),
                ("toolkit/label.h", '#include "window/vovadi.h"\n', 1,
                 "toolkit/label.h:2: toolkit/ includes window/vovadi.h from window/\n"),
                ("designs/engine/nec.py", "from designs.answer import plan\n", 1,
                 "designs/engine/nec.py:4: designs/engine/ imports designs.answer.plan from "
                 "answer/, a room above it\n")):
            with self.subTest(added=added), tempfile.TemporaryDirectory() as root:
                files = dict(TREE)
                files[path] += added
                for path, text in files.items():
                    os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                    with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                        f.write(text)
                check = os.path.abspath(check_layers.__file__)
                run = subprocess.run(["/usr/bin/python3", "-B", check, *sorted(files)], cwd=root,
                                     capture_output=True, text=True)
                self.assertEqual((run.returncode, run.stdout), (status, output), run.stderr)


if __name__ == "__main__":
    unittest.main()
