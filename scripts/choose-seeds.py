#!/usr/bin/env python3
"""Chooses the authored arcade seeds with the level tools.

Tries seeds in a fixed pseudo-random order and keeps, for each normal level in play order, the
first one whose wall fits that level's band: the number of blocks grows slowly with the level,
every fourth level (the second, sixth, ...) is a small wall of strong blocks for a change of pace,
most levels have a window for the chest, and no two levels share a wall. Each kept seed is saved with `levels save-seed` into the data folder given,
whose persistent/seeds.json then becomes assets/arcade/seeds.json.

usage: scripts/choose-seeds.py MERGEGLASS DATA_DIR [COUNT]
"""
import json
import random
import subprocess
import sys


def band(level):
    if level % 4 == 1:
        return 6, 7
    low = 14 + level // 4
    high = min(22 + level // 2, 44)
    return low, high


def main():
    program, data_dir = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 60
    rng = random.Random(2026)
    seen = set()
    chosen = []
    while len(chosen) < count:
        level = len(chosen)
        seed = rng.randint(1, 2**31 - 2)
        out = subprocess.run([program, "levels", "generate", "--seed", str(seed), "--hp", "100",
                              "--json"], check=True, capture_output=True, text=True).stdout
        wall = json.loads(out)
        blocks = len(wall["blocks"])
        key = json.dumps(wall["cells"])
        low, high = band(level)
        wants_window = level % 4 != 3
        if key in seen or not low <= blocks <= high:
            continue
        if wants_window and wall["window"] is None:
            continue
        seen.add(key)
        chosen.append(seed)
        subprocess.run([program, "levels", "--data-dir", data_dir, "save-seed", str(seed)],
                       check=True, capture_output=True)
        print(f"level {level}: seed {seed}, {blocks} blocks", file=sys.stderr)


if __name__ == "__main__":
    main()
