"""The layers' check on includes of its own: each break it must report, and what it must let be,
and its exit status as a command. Run with the tools folder on PYTHONPATH, as ./dev lint does."""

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

# A small tree for the check run as a command: every file in a layer, one of them with the
# include a case adds.
TREE = {
    "calc/antenna.h": "#include <string>\n",
    "choice/marks.h": '#include "calc/antenna.h"\n',
    "toolkit/label.h": "#include <QLabel>\n",
    "window/vovadi.cpp": '#include "toolkit/label.h"\n#include "choice/marks.h"\n',
}


class Layers(unittest.TestCase):
    def test_cases(self):
        for case, path, line, expected in CASES:
            with self.subTest(case):
                found = [what for _, what in check_layers.breaks(path, f"// x\n{line}\n")]
                self.assertEqual(found, [expected] if expected else [])

    def test_line_numbers(self):
        found = list(check_layers.breaks("calc/antenna.h", "#pragma once\n\n#include <QString>\n"))
        self.assertEqual([number for number, _ in found], [3])

    def test_command_exit_status(self):
        # As ./dev lint runs it: from the top of the tree, on every C++ file, failing on a break.
        for added, status, output in (
                ("", 0, ""),
                ('#include "window/vovadi.h"\n', 1,
                 "toolkit/label.h:2: toolkit/ includes window/vovadi.h from window/\n")):
            with self.subTest(added=added), tempfile.TemporaryDirectory() as root:
                files = dict(TREE)
                files["toolkit/label.h"] += added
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
