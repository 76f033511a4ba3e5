#!/usr/bin/env python3
"""The layer check passes on the tree and fails, naming the fault, on a copy with an arrow up
(a lower floor linking the merge play) and on one with an include circle (a block that includes
its session again)."""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CHECK = ROOT / "scripts" / "check-layers.py"
TOPS = ["engine", "game", "scenes", "app", "tests", "bench", "fuzz"]
KEEP = {".h", ".hpp", ".cpp", ".txt"}


def copy_tree(to):
    for top in TOPS:
        for path in (ROOT / top).rglob("*"):
            if path.is_file() and path.suffix in KEEP:
                target = to / path.relative_to(ROOT)
                target.parent.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(path, target)


def run(tree):
    done = subprocess.run([sys.executable, str(CHECK), str(tree)], capture_output=True, text=True)
    return done.returncode, done.stdout


def edit(path, old, new):
    text = path.read_text()
    assert old in text, f"{path}: fixture text not found: {old!r}"
    path.write_text(text.replace(old, new, 1))


def main():
    failures = []
    code, out = run(ROOT)
    if code != 0:
        failures.append(f"the tree itself fails:\n{out}")
    cases = [
        ("an arrow up", "game/shell/panels/CMakeLists.txt",
         "target_link_libraries(game_shell_panels PUBLIC", "target_link_libraries(game_shell_panels PUBLIC game_merge",
         "links game_merge (floor 5, game/merge): an arrow up"),
        ("an arrow across a floor", "game/menus/CMakeLists.txt",
         "target_link_libraries(game_menus PUBLIC", "target_link_libraries(game_menus PUBLIC game_rewards",
         "an arrow across its floor"),
        ("an include circle", "game/arcade/ArcadeBlock.cpp",
         '#include "arcade/ArcadeEvents.h"', '#include "arcade/ArcadeEvents.h"\n#include "arcade/GameArcade.h"',
         "include circle among game/arcade/ArcadeBlock"),
    ]
    for name, file, old, new, expected in cases:
        with tempfile.TemporaryDirectory() as folder:
            tree = Path(folder)
            copy_tree(tree)
            edit(tree / file, old, new)
            code, out = run(tree)
            if code == 0 or expected not in out:
                failures.append(f"{name}: exit {code}, expected a line with {expected!r}, got:\n{out}")
    for failure in failures:
        print(failure)
    if not failures:
        print("the layer check passes on the tree and names each planted fault")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
