#!/usr/bin/env python3
"""The network gate through the real program: with the gate switched on and the check host a
loopback port where nothing listens, start-up holds behind the no-internet view; once something
listens there the game goes on to the menu; when it goes away again the view comes back over the
game, and goes once it is back.

Usage: network_gate_e2e.py MERGEGLASS WORK_DIR
"""

import json
import os
import shutil
import socket
import subprocess
import sys
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Game:
    def __init__(self, program, work, config):
        data = os.path.join(work, "data")
        os.makedirs(data, exist_ok=True)
        with open(os.path.join(data, "prefs.json"), "w") as prefs:
            # Past the menu tutorial, which would hold the menu's buttons under it.
            prefs.write('{"user_age": 30, "LocalData": "{\\"MenuTutorCompleted\\":true}"}')
        self.log = open(os.path.join(work, "game.log"), "w")
        self.process = subprocess.Popen(
            [program, "--headless", "--virtual-time", "--data-dir", data, "--config", config,
             "--seed", "3", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log, text=True)

    def run(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise SystemExit(f"no answer to `{command}`")
        answer = json.loads(line)
        if not answer.get("ok"):
            raise SystemExit(f"`{command}` failed: {line.strip()}")
        return answer

    def close(self):
        try:
            self.run("quit")
        finally:
            self.process.wait(timeout=60)
            self.log.close()


def listening(port):
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", port))
    server.listen(8)
    return server


def main():
    program, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    shots = os.path.join(work, "shots")
    os.makedirs(shots)
    port = free_port()
    config = os.path.join(work, "deployment.json")
    with open(config, "w") as out:
        json.dump({"startup.network_gate": "true", "network.check_host": f"127.0.0.1:{port}"}, out)

    game = Game(program, work, config)
    try:
        game.run("expect-log 10000 [RemoteConfig] needInternet: True")
        game.run("expect-log 10000 Internet connection is down")
        game.run("wait 3000")
        game.run(f"screenshot {os.path.join(shots, 'no-internet.png')}")
        ui = game.run("dump ui")["data"]
        if ui["current"] is not None:
            raise SystemExit(f"the game went on while offline: {ui}")

        server = listening(port)
        # The monitor checks in real time; the gate rechecks every few virtual seconds.
        deadline = time.monotonic() + 30
        while True:
            try:
                game.run("expect-log 3000 Open MainMenu")
                break
            except SystemExit:
                if time.monotonic() > deadline:
                    raise
        game.run("press Canvas/MainMenu/Safe/Play")
        game.run("expect-log 3000 Open GamePanel")

        server.close()
        deadline = time.monotonic() + 30
        lost = game.run("dump ui")
        while True:
            try:
                game.run("expect-log 2000 Internet connection lost")
                break
            except SystemExit:
                if time.monotonic() > deadline:
                    raise
        game.run("wait 500")
        game.run(f"screenshot {os.path.join(shots, 'connection-lost.png')}")
        server = listening(port)
        deadline = time.monotonic() + 30
        while True:
            try:
                game.run("expect-log 3000 Internet connection is back")
                break
            except SystemExit:
                if time.monotonic() > deadline:
                    raise
        server.close()
        del lost
    finally:
        game.close()
    print("network gate: held offline, opened once the host answered, watched the connection")


if __name__ == "__main__":
    main()
