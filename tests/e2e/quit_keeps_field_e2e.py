#!/usr/bin/env python3
"""A game left mid-way survives every way of leaving the program before PLAY is pressed: from the
loading screen and from the menu, by `quit`, SIGTERM, SIGINT, a focus loss (then `quit`) and a
closed window (under Xvfb; skipped without it). Each run starts from the same stored field of
seven spheres and score 62, and must leave those stored values exactly as they were.

Usage: quit_keeps_field_e2e.py MERGEGLASS WORK_DIR
"""

import ctypes
import ctypes.util
import json
import os
import shutil
import signal
import subprocess
import sys
import time

FIELD = json.dumps([
    {"Rank": r, "PositionX": x, "PositionY": y, "QuaternionX": 0.0, "QuaternionY": 0.0,
     "QuaternionZ": qz, "QuaternionW": qw}
    for r, x, y, qz, qw in [
        (5, -1.3455508, -5.6577563, -0.023314396, 0.9997282),
        (5, 3.5442448, -6.1476593, 0.0, 1.0),
        (4, -3.25, -6.5, 0.38268343, 0.9238795),
        (3, 0.5, -6.6, 0.0, 1.0),
        (2, 2.0, -5.1, -0.70710677, 0.70710677),
        (1, -2.0, -4.7, 0.0, 1.0),
        (1, 1.0, -4.2, 0.0, 1.0),
    ]], separators=(",", ":"))
SCORE = "62"
FIELD_KEYS = {"runtime": FIELD, "ScoreRuntime": SCORE}


def seed_data(data):
    os.makedirs(data)
    record = {"TutorCompleted": True, "MenuTutorCompleted": True}
    prefs = {"user_age": 30, "LocalData": json.dumps(record), **FIELD_KEYS}
    with open(os.path.join(data, "prefs.json"), "w") as out:
        json.dump(prefs, out)


def stored_field(data):
    with open(os.path.join(data, "prefs.json")) as f:
        prefs = json.load(f)
    return {key: prefs.get(key) for key in list(FIELD_KEYS) + ["runtimeOfferOpen"]}


class Game:
    def __init__(self, program, data, log_path, display=None):
        args = [program, "--virtual-time", "--data-dir", data, "--seed", "5", "--script", "-"]
        env = dict(os.environ)
        if display is None:
            args.insert(1, "--headless")
        else:
            env["DISPLAY"] = display
            env.pop("WAYLAND_DISPLAY", None)
            # Under the leak checker: the window system's message bus library keeps a buffer
            # for the life of the process, which is none of the game's.
            suppressions = os.path.join(os.path.dirname(log_path), "lsan-window-system.supp")
            with open(suppressions, "w") as out:
                out.write("leak:libdbus-1.so\n")
            env["LSAN_OPTIONS"] = ":".join(
                filter(None, [env.get("LSAN_OPTIONS"), f"suppressions={suppressions}"]))
        self.log = open(log_path, "w")
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.log, text=True, env=env)

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def answer(self, command):
        line = self.process.stdout.readline()
        if not line:
            raise SystemExit(f"no answer to `{command}`")
        return json.loads(line)

    def run(self, command):
        self.send(command)
        answer = self.answer(command)
        if not answer.get("ok"):
            raise SystemExit(f"`{command}` failed: {json.dumps(answer)}")
        return answer

    def finish(self):
        """The exit code; every way out ends the program by itself, with its input still open."""
        try:
            return self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return "none: still running a minute later"
        finally:
            self.log.close()


class XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("message", XClientMessage), ("pad", ctypes.c_long * 24)]


class X11:
    """Just enough of Xlib to ask a window to close as a window manager's close button does."""

    def __init__(self, display):
        x = ctypes.CDLL(ctypes.util.find_library("X11"))
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.c_void_p]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise SystemExit(f"cannot open display {display}")

    def atom(self, name):
        return self.x.XInternAtom(self.dpy, name.encode(), 0)

    def window_of(self, pid):
        pid_atom = self.atom("_NET_WM_PID")
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.x.XQueryTree(self.dpy, self.x.XDefaultRootWindow(self.dpy), ctypes.byref(root),
                          ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
        found = None
        for i in range(count.value):
            kind, fmt = ctypes.c_ulong(), ctypes.c_int()
            items, after, value = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
            self.x.XGetWindowProperty(self.dpy, children[i], pid_atom, 0, 1, 0, 6,
                                      ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(items),
                                      ctypes.byref(after), ctypes.byref(value))
            if value.value:
                if items.value == 1 and ctypes.cast(value, ctypes.POINTER(ctypes.c_long))[0] == pid:
                    found = children[i]
                self.x.XFree(value)
        if children:
            self.x.XFree(children)
        return found

    def close(self, window):
        event = XEvent()
        event.message.type = 33  # ClientMessage
        event.message.window = window
        event.message.message_type = self.atom("WM_PROTOCOLS")
        event.message.format = 32
        event.message.data[0] = self.atom("WM_DELETE_WINDOW")
        event.message.data[1] = 0  # CurrentTime
        self.x.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.dpy)

    def shut(self):
        self.x.XCloseDisplay(self.dpy)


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

    def __exit__(self, *exc):
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait()


def reach(game, where):
    if where == "menu":
        game.run("expect-log 10000 Open MainMenu")
        return
    # A few frames in, the loading screen is up and the menu is seconds away.
    game.run("frames 10")
    ui = game.run("dump ui")["data"]
    if "LoadingScreen" not in ui["open"] or ui["current"] is not None:
        raise SystemExit(f"not on the loading screen: open {ui['open']}, current {ui['current']}")


def leave(game, where, how, x11):
    """Leaves the program the given way; returns the exit code it should end with."""
    if how == "quit":
        game.run("quit")
        return 0
    if how in ("SIGTERM", "SIGINT"):
        number = getattr(signal, how)
        if where == "menu":
            # In the middle of a running command: it is cut short and says so.
            game.send("wait 600000")
            time.sleep(0.3)
            game.process.send_signal(number)
            answer = game.answer("wait")
            if answer.get("ok") or how not in answer.get("error", ""):
                raise SystemExit(f"the cut wait answered {json.dumps(answer)}")
        else:
            # While the driver waits for its next line.
            time.sleep(0.3)
            game.process.send_signal(number)
        return 128 + number
    if how == "focus loss":
        game.run("focus off")
        game.run("focus on")
        game.run("quit")
        return 0
    if how == "window close":
        window = None
        for _ in range(50):
            window = x11.window_of(game.process.pid)
            if window:
                break
            time.sleep(0.1)
        if not window:
            raise SystemExit("the game's window was not found")
        x11.close(window)
        # The close is an event of the next frame.
        game.send("frames 600")
        game.answer("frames")
        return 0
    raise SystemExit(f"unknown way out {how}")


def main():
    program, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    expected = dict(FIELD_KEYS, runtimeOfferOpen=None)
    ways = ["quit", "SIGTERM", "SIGINT", "focus loss"]
    failures = []
    display = None
    xvfb = None
    if shutil.which("Xvfb") and ctypes.util.find_library("X11"):
        xvfb = Xvfb().__enter__()
        display = xvfb.display
        ways.append("window close")
    else:
        print("Xvfb or libX11 missing: the window-close rows are skipped")
    x11 = X11(display) if display else None
    try:
        for where in ("loading", "menu"):
            for how in ways:
                name = f"{where}-{how.replace(' ', '-')}"
                data = os.path.join(work, name)
                seed_data(data)
                windowed = how == "window close"
                game = Game(program, data, os.path.join(work, name + ".log"),
                            display if windowed else None)
                reach(game, where)
                code = leave(game, where, how, x11)
                got = game.finish()
                left = stored_field(data)
                if got != code or left != expected:
                    failures.append(f"{where}, {how}: exit {got} (expected {code}); stored "
                                    f"runtime {left['runtime']!r}, ScoreRuntime "
                                    f"{left['ScoreRuntime']!r}, offer {left['runtimeOfferOpen']!r}")
                else:
                    print(f"{where}, {how}: exit {got}, stored field kept")
    finally:
        if x11:
            x11.shut()
        if xvfb:
            xvfb.__exit__(None, None, None)
    if failures:
        raise SystemExit("the stored field did not survive:\n  " + "\n  ".join(failures))


if __name__ == "__main__":
    main()
