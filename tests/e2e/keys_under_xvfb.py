#!/usr/bin/env python3
"""Plays the game in a real window on a virtual X display with nothing but the keyboard.

Starts its own Xvfb, runs the game with an automation script on stdin (only for waits, dumps and
screenshots: every move is a real key sent with xdotool), walks the menus with the arrows, plays
a whole endless game by keys, then resizes the window to three sizes and goes full-screen with F11,
taking a screenshot at each step. It runs in real time, about three and a half minutes.
With --quick (the test suite's run, well under a minute): Enter on Play, a few drops by keys, one
resize and F11 there and back.

Usage: keys_under_xvfb.py [--quick] MERGEGLASS OUTDIR
Exit code 0 when every check held (the screenshots stay in OUTDIR), 77 when Xvfb or xdotool is
not installed.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
# Every game started, so a failed check leaves none running.
STARTED = []


def start_xvfb():
    """An Xvfb on a display number nobody uses, and that number."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number


class Game:
    def __init__(self, binary, data_dir, env):
        self.proc = subprocess.Popen(
            [binary, "--data-dir", data_dir, "--seed", "5", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True, env=env)
        STARTED.append(self.proc)

    def cmd(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise RuntimeError("the game ended during: " + line)
        return json.loads(answer)

    def send_while_waiting(self, ms, keys_fn):
        """Runs frames for ms while keys_fn sends real keys."""
        self.proc.stdin.write("wait %d\n" % ms)
        self.proc.stdin.flush()
        keys_fn()
        answer = self.proc.stdout.readline()
        if not answer:
            raise RuntimeError("the game ended while waiting")
        return json.loads(answer)

    def ui(self):
        return self.cmd("dump ui")["data"]

    def field(self):
        return self.cmd("dump field")["data"]


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, check=False,
                          capture_output=True, text=True).stdout.strip()


def waiting_and_moved(game):
    """The waiting sphere's x, and how many spheres are in play and the score."""
    field = game.field()
    waiting = [s["x"] for s in field["spheres"] if not s["dynamic"]]
    return (waiting[0] if waiting else None,
            sum(1 for s in field["spheres"] if s["dynamic"]), field["score"])


def quick_run(game, window, env, keys, hold, check, out):
    """Enter on Play, a drop by each drop key after aiming, one resize and F11 there and back."""
    game.send_while_waiting(600, keys("Down"))  # the first key shows the focus, on Play
    game.send_while_waiting(2500, keys("Return"))
    check(game.ui()["current"] == "Game", "Enter on Play starts a game")
    game.cmd("wait 800")  # the first sphere comes to wait
    for side, drop in [("Left", "space"), ("Right", "Return"), ("d", "Down")]:
        x, in_play, score = waiting_and_moved(game)
        game.send_while_waiting(400, hold(side, 0.15))
        aimed, _, _ = waiting_and_moved(game)
        check(x is not None and aimed is not None and aimed != x,
              "%s aims the waiting sphere (%s to %s)" % (side, x, aimed))
        game.send_while_waiting(900, keys(drop))
        _, now_in_play, now_score = waiting_and_moved(game)
        # A merge may take a sphere off the glass, and then pays points.
        check(now_in_play > in_play or now_score > score, "%s drops the sphere" % drop)
    game.cmd("screenshot " + os.path.join(out, "quick-game.png"))

    xdotool(env, "windowsize", "--sync", window, "800", "600")
    game.cmd("wait 800")
    game.cmd("screenshot " + os.path.join(out, "quick-window-800x600.png"))
    prefs = game.cmd("dump prefs")["data"]
    check(prefs.get("window.width") == 800 and prefs.get("window.height") == 600,
          "the store keeps the window's new size: %sx%s" % (prefs.get("window.width"),
                                                           prefs.get("window.height")))
    game.send_while_waiting(1200, keys("F11"))
    prefs = game.cmd("dump prefs")["data"]
    check(prefs.get("window.fullscreen") == 1, "F11 goes full-screen")
    game.send_while_waiting(1200, keys("F11"))
    prefs = game.cmd("dump prefs")["data"]
    check(prefs.get("window.fullscreen") == 0 and prefs.get("window.width") == 800,
          "F11 again comes back to the 800x600 window")
    game.cmd("quit")
    game.proc.wait(timeout=20)


def whole_run(game, binary, data, window, env, keys, hold, check, out):
    """The menus walked, a whole game by keys, three sizes, full-screen, and the next start."""
    game.send_while_waiting(600, keys("Down", "Down"))
    game.cmd("screenshot " + os.path.join(out, "menu-focus.png"))
    game.send_while_waiting(600, keys("Up"))
    game.send_while_waiting(2500, keys("Return"))
    check(game.ui()["current"] == "Game", "Enter on Play starts a game")

    # A whole game by keys: aim left and right, drop with Space, Enter and Down.
    drops = 0
    for turn in range(400):
        state = game.ui()
        if state["current"] != "Game" or "SecondChance" in state["open"] or \
                "EndGame" in state["open"]:
            break
        side = "Left" if turn % 3 == 0 else ("Right" if turn % 3 == 1 else "d")
        game.send_while_waiting(350, hold(side, 0.08 + 0.05 * (turn % 4)))
        game.send_while_waiting(650, keys(["space", "Return", "Down"][turn % 3]))
        drops += 1
        if turn == 6:
            game.cmd("screenshot " + os.path.join(out, "game-keys.png"))
    check(drops > 10, "dropped %d spheres by keys" % drops)
    game.cmd("wait 2500")
    state = game.ui()
    if "SecondChance" in state["open"]:
        game.cmd("screenshot " + os.path.join(out, "second-chance.png"))
        game.send_while_waiting(2500, keys("Escape"))  # declines
    game.cmd("wait 3000")
    state = game.ui()
    check("EndGame" in state["open"], "the game ended on the end screen")
    game.cmd("screenshot " + os.path.join(out, "end-screen.png"))
    game.send_while_waiting(3000, keys("Escape"))  # back to the menu
    check(game.ui()["current"] == "Menu", "Esc goes from the end screen to the menu")

    # The window: three sizes, then full-screen and back.
    for width, height in [(800, 600), (400, 700), (1200, 900)]:
        xdotool(env, "windowsize", "--sync", window, str(width), str(height))
        game.cmd("wait 800")
        game.cmd("screenshot " + os.path.join(out, "window-%dx%d.png" % (width, height)))
    game.send_while_waiting(1200, keys("F11"))
    game.cmd("screenshot " + os.path.join(out, "fullscreen.png"))
    prefs = game.cmd("dump prefs")["data"]
    check(prefs.get("window.fullscreen") == 1, "F11 went full-screen and the store keeps it")
    game.send_while_waiting(1200, keys("F11"))
    prefs = game.cmd("dump prefs")["data"]
    check(prefs.get("window.fullscreen") == 0, "F11 again leaves full-screen")
    check(prefs.get("window.width") == 1200 and prefs.get("window.height") == 900,
          "the store keeps the window's size: %sx%s" % (prefs.get("window.width"),
                                                        prefs.get("window.height")))
    game.cmd("quit")
    game.proc.wait(timeout=20)

    # The next start opens the window as the last one left it.
    game = Game(binary, data, env)
    game.cmd("wait 1500")
    window = xdotool(env, "search", "--name", "Merge Glass").split("\n")[0]
    geometry = xdotool(env, "getwindowgeometry", window)
    check("1200x900" in geometry, "the next start opens at 1200x900 (" +
          geometry.replace("\n", "; ") + ")")
    game.cmd("quit")
    game.proc.wait(timeout=20)


def main():
    args = sys.argv[1:]
    quick = "--quick" in args
    args = [a for a in args if a != "--quick"]
    if len(args) != 2:
        print(__doc__)
        return 2
    binary, out = args
    missing = [tool for tool in ("Xvfb", "xdotool") if shutil.which(tool) is None]
    if missing:
        print("skipped: %s not installed (scripts/install-deps.sh installs them)" %
              " and ".join(missing))
        return SKIPPED
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="mg-keys-")
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    env.pop("SDL_VIDEODRIVER", None)
    failures = []

    def check(cond, what):
        print(("ok   " if cond else "FAIL ") + what, flush=True)
        if not cond:
            failures.append(what)

    try:
        data = os.path.join(work, "data")
        # A returning player: the age asked and the tours taken once, headless, as the demo's
        # bot does on a first start.
        bot = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                           "demo-bot.txt")
        first_start = os.path.join(work, "first-start.txt")
        with open(bot) as src, open(first_start, "w") as dst:
            for line in src:
                if line.startswith("# The first start is over"):
                    break
                dst.write(line)
            dst.write("wait 3000\nquit\n")
        # No display for it: what a desktop library leaks at exit fails a sanitizer build.
        headless_env = {k: v for k, v in env.items() if k != "DISPLAY"}
        prepared = subprocess.run([binary, "--headless", "--virtual-time", "--data-dir", data,
                                   "--script", first_start],
                                  env=headless_env, capture_output=True, text=True)
        if prepared.returncode != 0:
            failed = [line for line in prepared.stdout.splitlines() if '"ok":true' not in line]
            raise RuntimeError("the headless first start failed (%d):\n%s\n%s" % (
                prepared.returncode, "\n".join(failed[-10:]), prepared.stderr[-3000:]))
        game = Game(binary, data, env)
        game.cmd("wait 2500")
        window = ""
        for _ in range(20):
            window = xdotool(env, "search", "--name", "Merge Glass").split("\n")[0]
            if window:
                break
            time.sleep(0.2)
        check(bool(window), "the window is on the display")
        xdotool(env, "windowfocus", "--sync", window)

        def keys(*names, delay=120):
            def send():
                for name in names:
                    xdotool(env, "key", "--delay", str(delay), name)
            return send

        def hold(name, seconds):
            def send():
                xdotool(env, "keydown", name)
                time.sleep(seconds)
                xdotool(env, "keyup", name)
            return send

        # The day's gift, if it comes, and the menu: arrows and Enter only.
        game.cmd("wait 2500")
        if "DailyReward" in game.ui()["open"]:
            game.cmd("wait 1500")  # its fade-in over: a tap could reach its button
            game.send_while_waiting(2000, keys("Return", "Return"))
        check("DailyReward" not in game.ui()["open"], "Enter takes the day's gift")
        if quick:
            quick_run(game, window, env, keys, hold, check, out)
        else:
            whole_run(game, binary, data, window, env, keys, hold, check, out)
    finally:
        for proc in STARTED:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("%d checks failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
