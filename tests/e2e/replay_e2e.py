#!/usr/bin/env python3
"""Replays through the real program.

- A game played through the automation driver (by taps, by the keys, and on the real clock)
  and quit is written as a replay that
  `replay --verify --json` plays back to the figures the game itself showed (score, coins, frames,
  the field's hash), exit 0.
- The same taps in windows of 216x384, 126x224, 1080x1920 and the default size record the same inputs in
  world units, the same frames and checks and the same result.
- Damaged files (cut short, a byte edited, another format version, too big, missing) make
  `replay --verify` exit non-zero with the reason, quickly and without a crash.

Usage: replay_e2e.py MERGEGLASS WORK_DIR
"""

import datetime
import glob
import json
import os
import shutil
import subprocess
import sys
import zlib

TAPS = [300, 780, 540, 200, 880, 420, 660] * 3


def fail(message):
    raise SystemExit("replay e2e: " + message)


def seed_data(data):
    os.makedirs(data)
    # Tutorials seen and today's reward taken, so nothing opens over the game.
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.0000000+00:00")
    record = {"TutorCompleted": True, "MenuTutorCompleted": True, "DailyRewardDate": now}
    with open(os.path.join(data, "prefs.json"), "w") as out:
        json.dump({"user_age": 30, "LocalData": json.dumps(record)}, out)


def script_text(keys=False):
    lines = ["wait 4000", "dump record", "press Canvas/MainMenu/Safe/Play", "expect-log Open GamePanel",
             "wait 1500"]
    if keys:
        # Aimed and dropped with the keys: held for a while each way, a drop after each.
        for hold, side, drop in [(300, "right", "space"), (500, "left", "enter"), (200, "right", "down")] * 4:
            lines += [f"key {side} down", f"wait {hold}", f"key {side} up", f"key {drop}", "wait 450"]
    for x in [] if keys else TAPS:
        lines += [f"tap {x} 700", "wait 450"]
    lines += ["wait 1000", "dump field", "dump record", "dump replay", "quit"]
    return "\n".join(lines) + "\n"


def play(program, work, name, window=None, keys=False, real_clock=False):
    data = os.path.join(work, name)
    seed_data(data)
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as out:
        out.write(script_text(keys))
    args = [program, "--headless", "--data-dir", data, "--seed", "5", "--script", script]
    if not real_clock:
        args.insert(2, "--virtual-time")
    if window:
        args += ["--window", window]
    run = subprocess.run(args, capture_output=True, text=True, timeout=600)
    answers = [json.loads(line) for line in run.stdout.splitlines() if line.strip()]
    if run.returncode != 0:
        failed = [a for a in answers if not a.get("ok")]
        fail(f"{name}: the game exited with {run.returncode}: {failed}")
    dumps = {}
    for a in answers:
        if a["cmd"] == "dump":
            dumps.setdefault(a["what"], []).append(a["data"])
    files = glob.glob(os.path.join(data, "replays", "*.mgreplay"))
    if len(files) != 1:
        fail(f"{name}: {len(files)} replays written, not one")
    return dumps, files[0]


def verify(program, path):
    run = subprocess.run([program, "replay", path, "--verify", "--json"], capture_output=True, text=True,
                         timeout=120)
    lines = run.stdout.strip().splitlines()
    return run.returncode, json.loads(lines[-1]) if lines else None, run.stderr


def varint(data, at):
    value, shift = 0, 0
    while True:
        b = data[at]
        at += 1
        value |= (b & 0x7F) << shift
        shift += 7
        if not b & 0x80:
            return value, at


def header_window(header):
    """Width and height from a header body: version, build id, mode, level, width, height."""
    at = 0
    for _ in range(2):
        n, at = varint(header, at)
        at += n
    at += 1
    values = []
    for _ in range(3):
        v, at = varint(header, at)
        values.append((v >> 1) ^ -(v & 1))
    return values[1], values[2]


def sections(path):
    """The file's sections by id (bytes of each body), read as the format documents them."""
    with open(path, "rb") as f:
        data = f.read()
    at, out = 6, {}
    while at < len(data) - 4:
        section = data[at]
        length, at = varint(data, at + 1)
        out[section] = data[at:at + length]
        at += length
    return out


def end_to_end(program, work, keys=False, real_clock=False):
    name = "real-clock" if real_clock else "keys" if keys else "played"
    dumps, path = play(program, work, name, keys=keys, real_clock=real_clock)
    field, replay = dumps["field"][-1], dumps["replay"][-1]
    coins = dumps["record"][-1]["Coins"] - dumps["record"][0]["Coins"]
    if not replay["recording"] or replay["field_hash"] is None:
        fail(f"the game was not being recorded before the quit: {replay}")
    rc, verdict, err = verify(program, path)
    if rc != 0 or not verdict or not verdict["ok"]:
        fail(f"the game's own replay does not verify (exit {rc}): {verdict} {err}")
    want = {"score": field["score"], "coins": coins, "frames": replay["frame"],
            "field_hash": replay["field_hash"]}
    got = {key: verdict[key] for key in want}
    if got != want or verdict["score"] <= 0:
        fail(f"the replay's figures {got} are not the game's own {want}")
    print(f"end to end ({name}): {got}, verified in {verdict['ms']:.0f} ms")
    return path


def window_independence(program, work, default_file):
    files = {"default": default_file}
    for window in ["216x384", "126x224", "1080x1920"]:
        files[window] = play(program, work, "window-" + window, window)[1]
    parts = {name: sections(path) for name, path in files.items()}
    windows = {name: header_window(p[1]) for name, p in parts.items()}
    if windows["216x384"] != (216, 384) or windows["1080x1920"] != (1080, 1920) or \
            windows["default"] in (windows["216x384"], windows["1080x1920"]):
        fail(f"the games were not played in the windows asked for: {windows}")
    for section, what in [(3, "frames"), (4, "inputs"), (5, "checks"), (6, "result")]:
        seen = {name: p[section] for name, p in parts.items()}
        if len(set(seen.values())) != 1:
            fail(f"the {what} differ between windows: " +
                 ", ".join(f"{n} {len(v)} bytes crc {zlib.crc32(v):08x}" for n, v in seen.items()))
    for name, path in files.items():
        rc, verdict, err = verify(program, path)
        if rc != 0:
            fail(f"the {name} window's replay does not verify: {verdict} {err}")
    print("windows: " + ", ".join(files) + " record the same game")


def bad_files(program, work, good):
    with open(good, "rb") as f:
        whole = f.read()

    def sealed(body):
        return body + zlib.crc32(body).to_bytes(4, "little")

    cases = {
        "cut": (whole[:len(whole) // 2], "checksum"),
        "edited": (whole[:40] + bytes([whole[40] ^ 1]) + whole[41:], "checksum"),
        "future": (sealed(whole[:4] + (2).to_bytes(2, "little") + whole[6:-4]), "format version is 2"),
        "empty": (b"", "not a replay"),
        "text": (b"MGRP this is not one\n", "format version is"),
    }
    for name, (content, reason) in cases.items():
        path = os.path.join(work, f"bad-{name}.mgreplay")
        with open(path, "wb") as out:
            out.write(content)
        rc, verdict, err = verify(program, path)
        if rc == 0 or rc < 0 or not verdict or verdict["ok"] or reason not in verdict.get("error", ""):
            fail(f"a {name} file: exit {rc}, {verdict}, {err}")
    # Over the cap: refused on its size, before it is read.
    big = os.path.join(work, "bad-big.mgreplay")
    with open(big, "wb") as out:
        out.write(whole + bytes(5 << 20))
    rc, verdict, err = verify(program, big)
    if rc == 0 or rc < 0 or "cannot read" not in err:
        fail(f"an oversized file: exit {rc}, {verdict}, {err}")
    rc, verdict, err = verify(program, os.path.join(work, "no-such.mgreplay"))
    if rc == 0 or rc < 0 or "cannot read" not in err:
        fail(f"a missing file: exit {rc}, {err}")
    print("damaged files: each refused with its reason")


def viewer(program, work, good):
    """The window player, headless: plays to its end, or a given number of frames at 4x."""
    for extra in [[], ["--speed", "4", "--frames", "120"]]:
        run = subprocess.run([program, "replay", good, "--headless"] + extra, capture_output=True, text=True,
                             timeout=120)
        if run.returncode != 0:
            fail(f"the viewer {extra}: exit {run.returncode}: {run.stderr}")
    bad = os.path.join(work, "bad-cut.mgreplay")
    run = subprocess.run([program, "replay", bad, "--headless"], capture_output=True, text=True, timeout=60)
    if run.returncode != 2 or "checksum" not in run.stderr:
        fail(f"the viewer on a damaged file: exit {run.returncode}: {run.stderr}")
    for usage in [["--verify", "--speed", "2"], ["--json"], ["--speed", "3"]]:
        run = subprocess.run([program, "replay", good] + usage, capture_output=True, text=True, timeout=60)
        if run.returncode != 2 or "usage" not in run.stderr:
            fail(f"replay {usage}: exit {run.returncode}: {run.stderr}")
    print("viewer: plays headless, refuses a damaged file and a bad command line")


def main():
    program, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    path = end_to_end(program, work)
    end_to_end(program, work, keys=True)
    # Frames of whatever length the machine gave, on the wall clock: played back the same.
    end_to_end(program, work, real_clock=True)
    window_independence(program, work, path)
    bad_files(program, work, path)
    viewer(program, work, path)


if __name__ == "__main__":
    main()
