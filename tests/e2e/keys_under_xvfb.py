#!/usr/bin/env python3
"""Plays the game in a real window on a virtual X display with nothing but the keyboard.

Starts its own Xvfb, runs the game with an automation script on stdin (only for waits, dumps and
screenshots: every move is a real key sent with xdotool), walks the menus with the arrows, plays
a whole endless game by keys, then resizes the window to three sizes and goes full-screen with F11,
taking a screenshot at each step. Usage: keys_under_xvfb.py MERGEGLASS OUTDIR
Exit code 0 when every check held; the screenshots stay in OUTDIR.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

DISPLAY = ":%d" % (90 + os.getpid() % 9)


class Game:
    def __init__(self, binary, data_dir, env):
        self.proc = subprocess.Popen(
            [binary, "--data-dir", data_dir, "--seed", "5", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True, env=env)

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


def main():
    binary, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="mg-keys-")
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=DISPLAY)
    env.pop("SDL_VIDEODRIVER", None)
    failures = []

    def check(cond, what):
        print(("ok   " if cond else "FAIL ") + what, flush=True)
        if not cond:
            failures.append(what)

    try:
        time.sleep(1.0)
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
        subprocess.run([binary, "--headless", "--virtual-time", "--data-dir", data,
                        "--script", first_start],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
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
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("%d checks failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
