#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Json.h"

extern char** environ;

namespace eng::testing {

// The game's program running an automation script from a pipe: one command written, one JSON
// answer line read back. Killed and reaped when destroyed if it has not ended by itself.
class ScriptedProgram {
  public:
    // `args` follow the program; stderr (the game's log) goes to `logFile`.
    ScriptedProgram(const std::string& binary, std::vector<std::string> args,
                    const std::string& logFile) {
        // A game that died must fail the test, not kill it on the next write.
        signal(SIGPIPE, SIG_IGN);
        int in[2];
        int out[2];
        if (pipe(in) != 0) {
            return;
        }
        if (pipe(out) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        args.insert(args.begin(), binary);
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        _toGame = in[1];
        _fromGame = out[0];
    }
    ~ScriptedProgram() {
        CloseInput();
        if (_fromGame >= 0) {
            close(_fromGame);
        }
        if (_pid > 0 && !Reap(std::chrono::seconds(5))) {
            kill(_pid, SIGKILL);
            int status = 0;
            waitpid(_pid, &status, 0);
        }
    }
    ScriptedProgram(const ScriptedProgram&) = delete;
    ScriptedProgram& operator=(const ScriptedProgram&) = delete;

    bool Started() const { return _pid > 0; }

    // Runs one command; nothing when the game did not answer with a JSON line within `limit`
    // of real time (a hang or a crash).
    std::optional<eng::Json> Send(const std::string& command,
                                  std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        std::string line = command + "\n";
        if (_toGame < 0 ||
            write(_toGame, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            return std::nullopt;
        }
        auto answer = ReadLine(limit);
        if (!answer) {
            return std::nullopt;
        }
        return eng::json::Parse(*answer);
    }

    // The exit status once the program ended by itself within `limit`; -1 otherwise.
    int ExitCode(std::chrono::milliseconds limit) {
        CloseInput();
        if (_pid <= 0 || !Reap(limit)) {
            return -1;
        }
        return WIFEXITED(_status) ? WEXITSTATUS(_status) : -1;
    }

  private:
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (true) {
            std::size_t end = _pending.find('\n');
            if (end != std::string::npos) {
                std::string line = _pending.substr(0, end);
                _pending.erase(0, end + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return std::nullopt;
            }
            pollfd p{_fromGame, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char buffer[4096];
            ssize_t got = read(_fromGame, buffer, sizeof buffer);
            if (got <= 0) {
                return std::nullopt;
            }
            _pending.append(buffer, static_cast<std::size_t>(got));
        }
    }

    void CloseInput() {
        if (_toGame >= 0) {
            close(_toGame);
            _toGame = -1;
        }
    }

    bool Reap(std::chrono::milliseconds limit) {
        if (_reaped) {
            return true;
        }
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (true) {
            if (waitpid(_pid, &_status, WNOHANG) == _pid) {
                _reaped = true;
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    pid_t _pid = -1;
    int _toGame = -1;
    int _fromGame = -1;
    int _status = 0;
    bool _reaped = false;
    std::string _pending;
};

}  // namespace eng::testing
