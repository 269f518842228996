#!/usr/bin/env python3
"""The include checker itself: it passes clean trees and names the file and line of every include that breaks
the layers, on small planted trees and on a copy of the real one."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(REPOSITORY, "scripts", "check-layers.py")


def run(root):
    done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return done.returncode, done.stdout


def plant(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


# A small tree that keeps every rule: engine below platform below game below the program.
CLEAN = {
    "src/engine/core/Object.h": "#pragma once\n#include <string>\n",
    "src/engine/ui/Canvas.h": '#pragma once\n#include "engine/core/Object.h"\n',
    "src/engine/ui/Canvas.cpp": '#include "Canvas.h"\n#include "engine/ui/Canvas.h"\n',
    "src/platform/store/Store.h": '#pragma once\n#include "engine/core/Object.h"\n',
    "src/core/Hub.h": '#pragma once\n#include "engine/core/Object.h"\n',
    "src/items/Item.h": '#pragma once\n#include "core/Hub.h"\n#include "platform/store/Store.h"\n',
    "src/items/ui/Slot.h": '#pragma once\n#include "items/Item.h"\n#include "engine/ui/Canvas.h"\n',
    "app/main.cpp": '#include "items/ui/Slot.h"\n#include "Registration.h"\n',
    "app/Registration.h": "#pragma once\n",
    "tests/support/TestWorld.h": '#pragma once\n#include "engine/core/Object.h"\n',
    "tests/engine/ui/CanvasTest.cpp": '#include "engine/ui/Canvas.h"\n#include "support/TestWorld.h"\n'
                                      '#include "UiWorld.h"\n',
    "tests/engine/ui/UiWorld.h": '#pragma once\n#include "support/TestWorld.h"\n',
    "tests/items/ItemTest.cpp": '#include "items/ui/Slot.h"\n#include "support/TestWorld.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="check-layers-")
        self.addCleanup(shutil.rmtree, self.root)

    def test_a_tree_that_keeps_the_rules_passes(self):
        plant(self.root, CLEAN)
        self.assertEqual(run(self.root), (0, ""))

    def test_each_broken_rule_names_the_file_and_the_line(self):
        cases = [
            # (planted file, its text, a piece of the line expected)
            ("src/engine/ui/Bad.h", '#pragma once\n#include "items/Item.h"\n',
             'src/engine/ui/Bad.h:2: the engine includes "items/Item.h" from the game (items)'),
            ("src/engine/ui/Worse.h", '#pragma once\n\n#include "platform/store/Store.h"\n',
             'src/engine/ui/Worse.h:3: the engine includes "platform/store/Store.h" from a platform'),
            ("src/platform/store/Bad.h", '#include "core/Hub.h"\n',
             'src/platform/store/Bad.h:1: a platform includes "core/Hub.h" from the game (core)'),
            ("src/items/Bad.h", '  #  include "../../app/Registration.h"\n',
             'src/items/Bad.h:1: the game includes "../../app/Registration.h" from the program (app)'),
            ("tests/engine/ui/BadTest.cpp", '#include "items/Item.h"\n',
             'tests/engine/ui/BadTest.cpp:1: a test of the engine includes "items/Item.h" from the game'),
            ("tests/support/Bad.h", '#include "core/Hub.h"\n',
             'tests/support/Bad.h:1: the test support includes "core/Hub.h" from the game'),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                shutil.rmtree(self.root)
                plant(self.root, dict(CLEAN, **{path: text}))
                status, output = run(self.root)
                self.assertEqual(status, 1, output)
                self.assertIn(expected, output)
                self.assertEqual(len(output.splitlines()), 2, output)

    def test_folders_that_include_each_other_are_named_with_both_includes(self):
        plant(self.root, dict(CLEAN, **{"src/core/Feed.h": '#pragma once\n#include "items/ui/Slot.h"\n'}))
        status, output = run(self.root)
        self.assertEqual(status, 1)
        self.assertIn('src/core/Feed.h:2: "items/ui/Slot.h": ', output)
        # A loop core -> items/ui -> items -> core: every include on it is named.
        self.assertIn('src/items/ui/Slot.h:2: "items/Item.h": ', output)
        self.assertIn('src/items/Item.h:2: "core/Hub.h": ', output)
        self.assertIn("core -> items/ui -> items -> core include each other round a loop", output)

        shutil.rmtree(self.root)
        plant(self.root, dict(CLEAN, **{"src/items/Icon.h": '#include "items/ui/Slot.h"\n'}))
        status, output = run(self.root)
        self.assertEqual(status, 1)
        self.assertIn('src/items/Icon.h:1: "items/ui/Slot.h": items and items/ui include each other', output)
        self.assertIn('src/items/ui/Slot.h:2: "items/Item.h": items and items/ui include each other', output)

    def test_includes_in_comments_and_headers_outside_the_tree_are_ignored(self):
        plant(self.root, dict(CLEAN, **{
            "src/engine/core/Quiet.h": '// #include "items/Item.h"\n#include "imgui.h"\n#include <items/Item.h>\n'}))
        self.assertEqual(run(self.root), (0, ""))

    def test_the_real_tree_fails_once_an_upward_include_is_planted(self):
        for top in ("src", "app", "tests"):
            shutil.copytree(os.path.join(REPOSITORY, top), os.path.join(self.root, top))
        self.assertEqual(run(self.root), (0, ""))
        mesh = os.path.join(self.root, "src", "engine", "render", "Mesh.h")
        with open(mesh, encoding="utf-8") as f:
            lines = f.readlines()
        lines.insert(2, '#include "items/ItemIcon.h"\n')
        with open(mesh, "w", encoding="utf-8") as f:
            f.writelines(lines)
        status, output = run(self.root)
        self.assertEqual(status, 1)
        self.assertIn('src/engine/render/Mesh.h:3: the engine includes "items/ItemIcon.h" from the game (items)',
                      output)


if __name__ == "__main__":
    unittest.main()
