#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace BoardServer::testing {

// One mergeglass-board-server process; its log goes to a file, the port it bound is read from
// its first line of output. Stopped (SIGTERM, then waited for) when it goes out of scope.
class ServiceProcess {
  public:
    ServiceProcess(std::vector<std::string> args, std::string logPath)
        : _logPath(std::move(logPath)) {
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        _pid = ::fork();
        if (_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(out[1], STDOUT_FILENO);
            int log = ::open(_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(log, STDERR_FILENO);
            ::close(out[0]);
            std::vector<char*> argv;
            static std::string binary = BOARD_SERVER_BINARY;
            argv.push_back(binary.data());
            for (auto& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        _stdout = out[0];
    }
    ~ServiceProcess() { Stop(); }

    // The first line it printed (the bound port, for a server role); 0 when it printed none.
    int ReadPort() {
        std::string line;
        char c = 0;
        while (::read(_stdout, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line.empty() ? 0 : std::stoi(line);
    }

    pid_t Pid() const { return _pid; }
    void Signal(int sig) {
        if (_pid > 0) {
            ::kill(_pid, sig);
        }
    }
    int Stop() {
        int status = -1;
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, &status, 0);
            _pid = -1;
        }
        if (_stdout >= 0) {
            ::close(_stdout);
            _stdout = -1;
        }
        return status;
    }
    void Kill() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }

    std::string Log() const {
        std::ifstream file(_logPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

  private:
    std::string _logPath;
    pid_t _pid = -1;
    int _stdout = -1;
};

}  // namespace BoardServer::testing
