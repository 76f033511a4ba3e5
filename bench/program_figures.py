#!/usr/bin/env python3
"""The whole program's figures, measured from outside on the real binary.

  start-up      process start to the answer of `frames 1` (headless, virtual time), median ms
  peak RSS      largest resident size of one whole game played by the demo bot: headless, and in a
                window under Xvfb with the software renderer and with the default renderer
  idle CPU      share of one core used over 20 s while nothing on screen moves, in a window under
                Xvfb on the real clock: the main menu, and a glass whose spheres have settled

Usage: bench/program_figures.py [--game build/app/mergeglass/mergeglass] [--only NAME ...]
Needs Xvfb for the windowed figures (they are skipped without it).
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")
IDLE_SECONDS = 20


def cpu_seconds(pid):
    """User plus system time of the process and all its threads so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


class Game:
    """The game reading automation commands from a pipe, one answer line per command."""

    def __init__(self, game, data, args, env=None):
        self.proc = subprocess.Popen(
            [game, "--data-dir", data, "--script", "-", *args],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True, env=env)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if '"ok":true' not in answer:
            raise RuntimeError(f"{line!r} answered {answer.strip()!r}")
        return answer

    def finish(self):
        """Quits and returns the peak resident size in MiB."""
        try:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        self.proc.stdout.read()
        _, status, usage = os.wait4(self.proc.pid, 0)
        self.proc.returncode = os.waitstatus_to_exitcode(status)
        return usage.ru_maxrss / 1024.0


def start_up(game, runs=9):
    data = tempfile.mkdtemp(prefix="mg-figures-")
    times = []
    for i in range(runs + 1):
        begin = time.perf_counter()
        g = Game(game, data, ["--headless", "--virtual-time"])
        g.send("frames 1")
        elapsed = time.perf_counter() - begin
        g.finish()
        if i > 0:  # the first run makes the data directory
            times.append(elapsed * 1000.0)
    shutil.rmtree(data, ignore_errors=True)
    return statistics.median(times), min(times), max(times)


def bot_lines():
    with open(os.path.join(ROOT, "scripts", "demo-bot.txt")) as f:
        return [l.strip() for l in f if l.strip() and not l.startswith("#")]


def whole_game_rss(game, args, env=None):
    data = tempfile.mkdtemp(prefix="mg-figures-")
    g = Game(game, data, ["--virtual-time", *args], env)
    for line in bot_lines():
        g.send(line)
    peak = g.finish()
    shutil.rmtree(data, ignore_errors=True)
    return peak


def idle_cpu(game, env, settle_lines):
    """Share of one core over IDLE_SECONDS once settle_lines have run (real clock, windowed)."""
    data = tempfile.mkdtemp(prefix="mg-figures-")
    g = Game(game, data, [], env)
    for line in settle_lines:
        g.send(line)
    g.send("wait 2000")
    before = cpu_seconds(g.proc.pid)
    wall = time.perf_counter()
    g.send(f"wait {IDLE_SECONDS * 1000}")
    share = (cpu_seconds(g.proc.pid) - before) / (time.perf_counter() - wall)
    g.finish()
    shutil.rmtree(data, ignore_errors=True)
    return share


class Xvfb:
    def __enter__(self):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()
        return self

    def env(self, renderer=None):
        env = dict(os.environ, DISPLAY=self.display)
        env.pop("WAYLAND_DISPLAY", None)
        if renderer:
            env["SDL_RENDER_DRIVER"] = renderer
        return env

    def __exit__(self, *exc):
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build/app/mergeglass/mergeglass"))
    parser.add_argument("--only", nargs="*", default=None,
                        choices=["start-up", "rss-headless", "rss-window", "idle"])
    opts = parser.parse_args()
    want = lambda name: opts.only is None or name in opts.only

    if want("start-up"):
        median, low, high = start_up(opts.game)
        print(f"start-up to first frame: {median:.0f} ms (min {low:.0f}, max {high:.0f})")
    if want("rss-headless"):
        print(f"peak RSS, whole game headless: {whole_game_rss(opts.game, ['--headless']):.0f} MiB")
    windowed = want("rss-window") or want("idle")
    if windowed and shutil.which("Xvfb") is None:
        print("Xvfb not found: windowed figures skipped")
        return 0
    if not windowed:
        return 0
    with Xvfb() as x:
        if want("rss-window"):
            for name, renderer in (("software renderer", "software"), ("default renderer", None)):
                peak = whole_game_rss(opts.game, [], x.env(renderer))
                print(f"peak RSS, whole game in a window ({name}): {peak:.0f} MiB")
        if want("idle"):
            # The bot's own first start: the age wheel and the tutorials come first.
            lines = bot_lines()
            menu_lines = lines[:lines.index("press Canvas/MainMenu/Safe/Play")]
            taps = [i for i, l in enumerate(lines) if l.startswith("tap ")]
            glass_lines = lines[:taps[4] + 2] + ["wait 6000"]
            for name, renderer in (("software renderer", "software"), ("default renderer", None)):
                menu = idle_cpu(opts.game, x.env(renderer), menu_lines)
                settled = idle_cpu(opts.game, x.env(renderer), glass_lines)
                print(f"idle CPU over {IDLE_SECONDS} s in a window ({name}): menu "
                      f"{100 * menu:.1f} % of a core, settled glass {100 * settled:.1f} %")
    return 0


if __name__ == "__main__":
    sys.exit(main())
