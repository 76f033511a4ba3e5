#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; it hands the child the test's own environment.
extern char** environ;

namespace VelmoraID::testing {

namespace fs = std::filesystem;

// The development service as a child process; stopped (SIGTERM, then reaped) when destroyed.
class DevAccountServer {
  public:
    // `binary` is the service's program; `config` the deployment settings it shares with the
    // game; the database and the log go to `directory`.
    DevAccountServer(const std::string& binary, const std::string& config,
                     const fs::path& directory, std::vector<std::string> extraArgs)
        : _log(directory / "server.log") {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        std::vector<std::string> args = {
            binary,     "--port", "0", "--db", (directory / "accounts.db").string(),
            "--config", config};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, _log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        _port = ReadPort(out[0]);
        close(out[0]);
    }
    ~DevAccountServer() { Stop(SIGTERM); }
    DevAccountServer(const DevAccountServer&) = delete;
    DevAccountServer& operator=(const DevAccountServer&) = delete;

    int Port() const { return _port; }
    const fs::path& LogPath() const { return _log; }

    // Sends `signal` and reaps the service; its wait status, or -1 when it is not running.
    int Stop(int signal) {
        if (_pid <= 0) {
            return -1;
        }
        kill(_pid, signal);
        int status = 0;
        const pid_t reaped = waitpid(_pid, &status, 0);
        _pid = -1;
        return reaped > 0 ? status : -1;
    }

    // The last code the service logged after `prefix`, waiting for the line to appear.
    std::string LoggedCode(const std::string& prefix) const {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::ifstream in(_log);
            std::stringstream text;
            text << in.rdbuf();
            std::string log = text.str();
            // The search runs from the end, so a newer code wins over older ones for the same
            // prefix.
            std::size_t at = log.rfind(prefix);
            // All five characters must be there; a line still being written is read again after 20
            // ms, for about two seconds in total.
            if (at != std::string::npos && at + prefix.size() + 5 <= log.size()) {
                return log.substr(at + prefix.size(), 5);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }

  private:
    // The first stdout line is the bound port.
    static int ReadPort(int fd) {
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // The short poll lets the loop check its deadline while the child stays silent.
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) {
                continue;
            }
            char c = 0;
            if (read(fd, &c, 1) != 1) {
                break;
            }
            if (c == '\n') {
                return std::atoi(line.c_str());
            }
            line += c;
        }
        return -1;
    }

    fs::path _log;
    pid_t _pid = -1;
    int _port = -1;
};

}  // namespace VelmoraID::testing
