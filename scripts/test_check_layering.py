"""The layering check refuses an include that runs upward, in either include form."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent / "check-layering.py"


def check(files):
    """Runs the check on a source tree of the given files (path under src/ -> text)."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, "src", name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        return subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)


class LayeringCheckTest(unittest.TestCase):
    def test_downward_and_outside_includes_pass(self):
        result = check({
            "app/model/CProjectData.h": '#include "common/text/TextIds.h"\n#include <common/text/TextService.h>\n',
            "common/text/TextIds.h": '#include "platform/text/Trim.h"\n#include <sys/stat.h>\n#include <QtCore/QString>\n',
            "platform/com/Variant.h": '#include "platform/registry/Registry.h"\n#include "platform/files/UniqueFd.h"\n',
        })
        self.assertEqual((result.returncode, result.stdout), (0, ""))

    def test_an_upward_include_fails_in_either_form(self):
        for include in ('"app/model/CProjectData.h"', "<app/model/CProjectData.h>",
                        '"core/records/X.h"', "<physical/UnitValue.h>"):
            with self.subTest(include=include):
                result = check({"common/text/TextIds.h": f"#include {include}\n"})
                self.assertEqual(result.returncode, 1)
                self.assertIn("common includes", result.stdout)

    def test_an_upward_include_inside_the_platform_fails(self):
        for include in ('"platform/com/UniqueFd.h"', "<platform/registry/Registry.h>"):
            with self.subTest(include=include):
                result = check({"platform/files/AtomicFile.cpp": f"#include {include}\n"})
                self.assertEqual(result.returncode, 1)
                self.assertIn("platform/files includes", result.stdout)

    def test_the_core_folders_are_layered(self):
        passing = check({
            "core/proxy/HeldInputs.cpp": '#include "core/contract/CoreInputs.h"\n',
            "core/server/InputVariables.cpp": '#include "core/contract/CoreInputs.h"\n#include "core/records/X.h"\n',
            "core/server/CoreServerMain.cpp": '#include "core/contract/IZentrobalt_Core.h"\n',
        })
        self.assertEqual((passing.returncode, passing.stdout), (0, ""))
        for name, include in (("core/proxy/HeldInputs.cpp", '"core/server/ListInput.h"'),
                              ("core/proxy/HeldInputs.cpp", "<core/server/ListInput.h>"),
                              ("core/server/CoreServerMain.cpp", '"core/proxy/CoreProxyRegistration.h"'),
                              ("core/server/CoreServerMain.cpp", "<core/proxy/ZentrobaltCoreProxy.h>"),
                              ("core/contract/CoreInputs.cpp", '"core/proxy/HeldInputs.h"'),
                              ("core/records/X.h", '"core/contract/CoreInputs.h"')):
            with self.subTest(name=name, include=include):
                result = check({name: f"#include {include}\n"})
                self.assertEqual(result.returncode, 1)
                self.assertIn(f"{name.rsplit('/', 1)[0]} includes", result.stdout)

    def test_a_folder_without_a_layer_fails(self):
        for name in ("tools/X.h", "platform/sockets/X.h", "core/helpers/X.h"):
            with self.subTest(name=name):
                self.assertEqual(check({name: ""}).returncode, 1)


if __name__ == "__main__":
    unittest.main()
