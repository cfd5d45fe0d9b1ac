#!/usr/bin/env python3
"""The floor check on small trees of its own: each include that runs up is caught, each that
runs down or stays on its floor passes."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


def tree(files):
    root = tempfile.mkdtemp()
    for path, include in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(f'#pragma once\n#include <QString>\n#include "{include}"\n' if include else "#pragma once\n")
    return root


class Floors(unittest.TestCase):
    # (file, what it includes, caught?)
    CASES = [
        ("apps/dorvane/frmMain.cpp", "main/workbench/ui/WorkbenchController.h", False),
        ("apps/dorvane/frmMain.cpp", "apps/dorvane/MainMenus.h", False),
        ("apps/dorvane-gen/GenCommand.cpp", "main/web/AspRun.h", False),
        ("main/web/AspRun.cpp", "main/codegen/FormFields.h", False),
        ("main/web/ui/frmGenASPApp.cpp", "main/codegen/ui/GeneratorDialog.h", False),
        ("main/workbench/ui/WorkbenchController.cpp", "main/sources/ui/Sources.h", False),
        ("main/sources/Schema.cpp", "main/store/Module1.h", False),
        ("main/store/InternalDb.cpp", "platform/paths/SafeFile.h", False),
        ("platform/widgets/FlexGrid.cpp", "platform/print/PrintSurface.h", False),
        ("main/workbench/ui/WorkbenchController.cpp", "apps/dorvane/frmMain.h", True),
        ("main/store/Module1.h", "main/sources/DatabaseKind.h", True),
        ("main/sources/Connections.cpp", "main/codegen/FormFields.h", True),
        ("platform/dataaccess/Connection.cpp", "main/sources/DatabaseKind.h", True),
        ("platform/widgets/FlexGrid.cpp", "main/store/RunState.h", True),
        ("apps/upgrade/UpgradeSteps.cpp", "apps/dorvane/frmMain.h", True),
        ("main/codegen/FormFields.cpp", "main/codegen/ui/frmFormField.h", True),
        ("main/web/AspRun.cpp", "main/codegen/ui/GeneratorDialog.h", True),
        ("main/tools/DataTransfer.cpp", "DataTransfer.h", True),
        ("main/tools/DataTransfer.cpp", "../sources/Schema.h", True),
    ]

    def test_each_include(self):
        for path, include, caught in self.CASES:
            with self.subTest(path=path, include=include):
                found = check_layers.problems(tree({path: include}))
                self.assertEqual(bool(found), caught, found)
                if caught:
                    self.assertIn(f"{path}:3: {include}", found[0])

    def test_system_headers_and_files_outside_the_floors_are_left_alone(self):
        root = tree({"tests/main/store/test_x.cpp": "apps/dorvane/frmMain.h",
                     "bench/x.cpp": "apps/dorvane/frmMain.h",
                     "main/store/Empty.h": None})
        self.assertEqual(check_layers.problems(root), [])

    def test_the_command_fails_on_an_upward_include(self):
        root = tree({"main/store/Module1.h": "main/sources/DatabaseKind.h"})
        self.assertEqual(os.system(f'"{sys.executable}" "{check_layers.__file__}" "{root}" >/dev/null 2>&1') >> 8, 1)
        root = tree({"main/sources/Schema.cpp": "main/store/Module1.h"})
        self.assertEqual(os.system(f'"{sys.executable}" "{check_layers.__file__}" "{root}" >/dev/null 2>&1') >> 8, 0)


if __name__ == "__main__":
    unittest.main()
