#!/usr/bin/env python3
"""The layer check passes on the tree and catches an include that reaches upward."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "check_layers.py"


def run(root):
    return subprocess.run([sys.executable, str(SCRIPT), "--root", str(root)],
                          capture_output=True, text=True, check=False)


def plant(root, path, text):
    target = root / path
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(text, encoding="utf-8")


class LayerCheck(unittest.TestCase):
    def test_the_tree_passes(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_upward_includes_fail_and_downward_ones_pass(self):
        cases = [
            ("engine/core/a.cpp", '#include "services/reply.h"\n', True),
            ("services/b.cpp", '#include "foundation/boot/core.h"\n', True),
            ("foundation/boot/c.cpp", '#include "state/state_manager.h"\n', True),
            ("state/d.cpp", '#include "lobby/lobby_ui.h"\n', True),
            ("battle/e.cpp", '#include "shop/shop_page.h"\n', True),
            ("lobby/f.cpp", '#include "battle/mecha.h"\n#include "engine/core/ref.h"\n', False),
            ("services/g.cpp", '#include "engine/core/ref.h"\n#include <vector>\n', False),
        ]
        for path, text, fails in cases:
            with self.subTest(path=path), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                plant(root, path, text)
                result = run(root)
                self.assertEqual(result.returncode != 0, fails, result.stderr)
                if fails:
                    self.assertIn(f"{path}:1:", result.stderr)
                # removed again, the tree is clean
                (root / path).unlink()
                self.assertEqual(run(root).returncode, 0)


if __name__ == "__main__":
    unittest.main()
