/*
 * Plays a replay in a spawned child and turns whatever happens to that child into an outcome. The
 * parent feeds the file through one pipe and collects JSON through another in a single poll loop
 * under a deadline, then reaps the child and judges its exit status before its output. The child's
 * side limits itself before it reads anything, and reports even a failed verification as JSON with
 * exit code 0. Both sides use the same conversion functions, so the keys written and read must
 * stay in step.
 */
#include "IsolatedReplayVerifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <iostream>

extern char** environ;

namespace BoardServer {
namespace {

nlohmann::json FiguresToJson(const ReplayFigures& f) {
    return {{"version", f.Version}, {"build_id", f.BuildId}, {"mode", f.Mode},
            {"level", f.Level},     {"score", f.Score},      {"coins", f.Coins},
            {"merges", f.Merges},   {"frames", f.Frames},    {"field_hash", f.FieldHash}};
}

// A missing key takes the default given here, but a string where a number is expected, or a `j`
// that is no object, throws; OutcomeFromJson catches that.
ReplayFigures FiguresFromJson(const nlohmann::json& j) {
    ReplayFigures f;
    f.Version = j.value("version", "");
    f.BuildId = j.value("build_id", "");
    f.Mode = j.value("mode", "");
    f.Level = j.value("level", 0);
    f.Score = j.value("score", std::int64_t{0});
    f.Coins = j.value("coins", std::int64_t{0});
    f.Merges = j.value("merges", std::int64_t{0});
    f.Frames = j.value("frames", std::uint64_t{0});
    f.FieldHash = j.value("field_hash", "");
    return f;
}

ReplayOutcome Failed(std::string error) {
    ReplayOutcome outcome;
    outcome.Error = std::move(error);
    return outcome;
}

// Takes a waitpid status that was not a clean exit. SIGXCPU comes from the soft CPU limit
// RunVerifyOne sets, so it gets a message of its own.
std::string DescribeExit(int status) {
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGXCPU) {
            return "verification ran out of CPU time";
        }
        return "verification crashed (signal " + std::to_string(sig) + ")";
    }
    return "verification failed (exit " + std::to_string(WEXITSTATUS(status)) + ")";
}

}  // namespace

bool AddressSpaceIsReserved() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

std::string OutcomeToJson(const ReplayOutcome& o) {
    nlohmann::json j = {{"ok", o.Ok},
                        {"error", o.Error},
                        {"first_diverging_frame", o.FirstDivergingFrame},
                        {"recorded", FiguresToJson(o.Recorded)},
                        {"replayed", FiguresToJson(o.Replayed)},
                        {"ms", o.Ms}};
    return j.dump();
}

std::optional<ReplayOutcome> OutcomeFromJson(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        return std::nullopt;
    }
    try {
        ReplayOutcome o;
        // The verdict and both sets of figures are required: `at` throws when one is missing, and
        // the catch turns that into nullopt. The other keys have defaults, such as -1 for the
        // frame.
        o.Ok = j.at("ok").get<bool>();
        o.Error = j.value("error", "");
        o.FirstDivergingFrame = j.value("first_diverging_frame", std::int64_t{-1});
        o.Recorded = FiguresFromJson(j.at("recorded"));
        o.Replayed = FiguresFromJson(j.at("replayed"));
        o.Ms = j.value("ms", 0.0);
        return o;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

IsolatedReplayVerifier::IsolatedReplayVerifier(IReplayVerifier& summaries,
                                               std::vector<std::string> command,
                                               IsolationLimits limits)
    : _summaries(summaries), _command(std::move(command)), _limits(limits) {
    // A child that dies before it read its replay must not take this process with it.
    ::signal(SIGPIPE, SIG_IGN);
}

std::optional<ReplayFigures> IsolatedReplayVerifier::ReadSummary(std::span<const std::uint8_t> file,
                                                                 std::string& error) {
    return _summaries.ReadSummary(file, error);
}

ReplayOutcome IsolatedReplayVerifier::Verify(std::span<const std::uint8_t> file,
                                             const ReplayCaps& caps) {
    if (file.size() > caps.MaxBytes) {
        return Failed("replay file too large");
    }
    std::vector<std::string> args = _command;
    args.insert(args.end(),
                {"--cpu-seconds", std::to_string(_limits.CpuSeconds), "--memory-mb",
                 std::to_string(_limits.MemoryMb), "--max-frames", std::to_string(caps.MaxFrames),
                 "--max-bytes", std::to_string(caps.MaxBytes)});
    // These pointers lead into the strings of `args`, so they are taken only after the last
    // insert, which could move the strings, and `args` must stay untouched until the spawn.
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    // Both pipes are close-on-exec, so the child keeps only the ends duplicated onto its stdin and
    // stdout. If it also held the write end of its own stdin, it would never see end of file
    // there.
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) {
        return Failed("cannot start a verification");
    }
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return Failed("cannot start a verification");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    pid_t pid = -1;
    // posix_spawn returns its error number rather than setting errno, and takes argv[0] as a path
    // without searching PATH.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (spawned != 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return Failed("cannot start a verification");
    }
    ::fcntl(toChild[1], F_SETFL, O_NONBLOCK);

    const auto deadline = std::chrono::steady_clock::now() + _limits.Wall;
    std::size_t written = 0;
    int writeFd = toChild[1];
    // With nothing to write, the pipe is closed at once so that the child sees end of file.
    if (file.empty()) {
        ::close(writeFd);
        writeFd = -1;
    }
    std::string output;
    bool timedOut = false;
    while (true) {
        // Worked out anew each round, so interruptions and partial writes do not extend the
        // deadline. Less than a whole millisecond truncates to 0 and counts as timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        // Once the replay is written, only the first entry is polled. Both revents start at 0, so
        // an interrupted poll passes the two checks below and goes round again.
        pollfd fds[2] = {{fromChild[0], POLLIN, 0}, {writeFd, POLLOUT, 0}};
        const int ready = ::poll(fds, writeFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (writeFd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            // The pipe is non-blocking, since a replay larger than its buffer could otherwise hold
            // this call past the deadline while the child's output went unread.
            const ssize_t n = ::write(writeFd, file.data() + written, file.size() - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                written = file.size();  // the child went away; its exit says why
            }
            // Closing the pipe tells the child that the replay is complete, because it reads until
            // end of file.
            if (written >= file.size()) {
                ::close(writeFd);
                writeFd = -1;
            }
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buffer[4096];
            const ssize_t n = ::read(fromChild[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;  // end of the child's output
            }
            // The outcome is one short line; a child that writes more is not to be believed.
            if (output.size() < 64 * 1024) {
                // Output past the cap is still read but dropped, so the child does not block on a
                // full pipe. The size is tested before the append, so the text can reach 65535 +
                // 4096 bytes.
                output.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    if (writeFd >= 0) {
        ::close(writeFd);
    }
    ::close(fromChild[0]);
    if (timedOut) {
        ::kill(pid, SIGKILL);
    }
    // The child is reaped whether it finished or was killed, or it would remain a zombie; the loop
    // retries a wait that a signal interrupted.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the status, which would otherwise report the kill above as a crash with signal
    // 9.
    if (timedOut) {
        return Failed("verification timed out");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return Failed(DescribeExit(status));
    }
    auto outcome = OutcomeFromJson(output);
    if (!outcome) {
        return Failed("verification gave no readable result");
    }
    return *outcome;
}

int RunVerifyOne(IReplayVerifier& verifier, const ReplayCaps& caps, const IsolationLimits& limits) {
    const rlim_t cpu = static_cast<rlim_t>(limits.CpuSeconds);
    // The soft limit sends SIGXCPU and the hard one SIGKILL: with 30, at 30 and 31 seconds of CPU
    // time.
    rlimit cpuLimit{cpu, cpu + 1};
    ::setrlimit(RLIMIT_CPU, &cpuLimit);
    if (!AddressSpaceIsReserved()) {
        // Shifting by 20 turns megabytes into bytes, 1024 into 1073741824; the cast comes first so
        // that the shift is not done in int.
        const rlim_t bytes = static_cast<rlim_t>(limits.MemoryMb) << 20;
        rlimit memoryLimit{bytes, bytes};
        ::setrlimit(RLIMIT_AS, &memoryLimit);
    }
    // A crash leaves no core file behind on a verifier machine.
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);

    std::vector<std::uint8_t> file;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        file.insert(file.end(), buffer, buffer + n);
        // Checked after each chunk, so the file held in memory exceeds the cap by at most one
        // buffer.
        if (file.size() > caps.MaxBytes) {
            std::cout << OutcomeToJson(Failed("replay file too large")) << std::endl;
            return 0;
        }
    }
    ReplayOutcome outcome;
    try {
        outcome = verifier.Verify(file, caps);
    } catch (const std::bad_alloc&) {
        // Under the address-space limit a failed allocation arrives here. This handler must
        // precede the next one, which would catch it as well.
        outcome = Failed("verification ran out of memory");
    } catch (const std::exception& e) {
        outcome = Failed(std::string("verification failed: ") + e.what());
    }
    std::cout << OutcomeToJson(outcome) << std::endl;
    return 0;
}

}  // namespace BoardServer
