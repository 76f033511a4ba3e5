// mergeglass-board-server: the online boards, on Redis.
//
//   mergeglass-board-server [--host 127.0.0.1] [--port 8090] [--redis-host H] [--redis-port P]
//                           [--role both|server|worker] [--workers N] [--verifier game|scripted]
//                           [options, see --help]
//
// A server role prints the bound port as the first line on stdout. Logs go to stderr.
// SIGINT or SIGTERM stops it.
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "BoardHttpServer.h"
#include "BoardService.h"
#include "IsolatedReplayVerifier.h"
#include "ScriptedReplayVerifier.h"
#include "VerifierWorker.h"
#include "core/Log.h"
#if MG_HAVE_GAME_REPLAY
#include "GameReplayVerifier.h"
#endif

namespace {

using namespace BoardServer;

// Gives null for a kind it does not know, or for "game" in a build without the game's replay code.
// The --verifier option has no check of its own, so main relies on this null to refuse a bad name
// with exit code 2.
std::unique_ptr<IReplayVerifier> MakeVerifier(const std::string& kind) {
    if (kind == "scripted") {
        return std::make_unique<ScriptedReplayVerifier>();
    }
#if MG_HAVE_GAME_REPLAY
    if (kind == "game") {
        return std::make_unique<GameReplayVerifier>();
    }
#endif
    return nullptr;
}

// Follows the kernel's link to the running binary, so the verification child is this same program
// even if argv[0] was a bare name found through PATH. The error_code overload does not throw on a
// failed read; argv[0] is the fallback.
std::string ThisProgram(const char* argv0) {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : path.string();
}

std::string HostName() {
    char name[256] = {};
    // gethostname may leave a cut-off name without a terminator. The buffer starts zeroed and its
    // last byte is held back, so the name always ends.
    if (gethostname(name, sizeof name - 1) != 0) {
        return "host";
    }
    return name;
}

// Splits each pair at its first '=': "endless=Endless" gives the id "endless" and the mode
// "Endless", and a further '=' would stay in the mode. False on the first bad id or when no board
// is left; the list may then hold the pairs before the bad one.
bool ParseBoards(const std::vector<std::string>& pairs, std::vector<BoardDef>& boards) {
    boards.clear();
    for (const auto& pair : pairs) {
        const std::size_t equals = pair.find('=');
        // The position of '=' is also the length of the id, so 0 means an empty id and 32 is the
        // longest one taken.
        if (equals == std::string::npos || equals == 0 || equals > 32) {
            return false;
        }
        BoardDef board{pair.substr(0, equals), pair.substr(equals + 1)};
        for (char c : board.Id) {
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
                return false;
            }
        }
        boards.push_back(board);
    }
    return !boards.empty();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Merge Glass board service"};
    std::string host = "127.0.0.1";
    int port = 8090;
    RedisAddress redis;
    std::string role = "both";
    int workers = 1;
#if MG_HAVE_GAME_REPLAY
    std::string verifierKind = "game";
#else
    // MakeVerifier knows no "none", so this build refuses to serve until a verifier is named.
    std::string verifierKind = "none";
#endif
    std::vector<std::string> boardSpecs = {"endless=Endless"};
    ServiceConfig config;
    config.ReplayVersions = {MG_APP_VERSION};
    WorkerConfig worker;
    IsolationLimits isolation;
    int wallSeconds = 60;
    bool verifyOne = false;
    // Starts from the configured cap, so leaving the option out writes the same value back after
    // the parse.
    std::size_t maxBytes = config.Caps.MaxBytes;
    std::uint64_t maxFrames = config.Caps.MaxFrames;

    app.add_option("--host", host, "Address to bind (default 127.0.0.1)");
    app.add_option("--port", port, "Port to bind; 0 picks a free one (default 8090)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--redis-host", redis.Host, "Redis host (default 127.0.0.1)");
    app.add_option("--redis-port", redis.Port, "Redis port (default 6379)")
        ->check(CLI::Range(1, 65535));
    app.add_option("--role", role, "both, server (HTTP only) or worker (verifiers only)")
        ->check(CLI::IsMember({"both", "server", "worker"}));
    app.add_option("--workers", workers, "Verifier threads (default 1)")->check(CLI::Range(0, 256));
    app.add_option("--verifier", verifierKind,
                   "game (the game's simulation) or scripted (test replays only)");
    app.add_option("--board", boardSpecs, "A board as id=Mode (default endless=Endless)");
    app.add_option("--replay-version", config.ReplayVersions,
                   "A replay version the service plays (default this build's)");
    app.add_option("--listed", config.Listed, "Scores per board whose replays are kept (100)")
        ->check(CLI::Range(1, 10000));
    app.add_option("--rate-limit", config.RateLimit, "Submissions per player per window (20)");
    app.add_option("--rate-window", config.RateWindowSeconds, "Rate window in seconds (600)")
        ->check(CLI::Range(1, 86400));
    app.add_option("--claim-idle-ms", worker.ClaimIdleMs,
                   "Take over entries unacknowledged this long (30000)");
    app.add_option("--cpu-seconds", isolation.CpuSeconds, "CPU time per verification (30)");
    app.add_option("--memory-mb", isolation.MemoryMb, "Address space per verification (1024)");
    app.add_option("--wall-seconds", wallSeconds, "Wall-clock time per verification (60)");
    app.add_option("--max-bytes", maxBytes, "Largest replay file taken (4 MiB)");
    app.add_option("--max-frames", maxFrames, "Longest replay taken, in frames (108000)");
    app.add_flag("--verify-one", verifyOne, "Child mode: verify one replay from stdin");
    CLI11_PARSE(app, argc, argv);

    config.Caps.MaxBytes = maxBytes;
    config.Caps.MaxFrames = maxFrames;
    isolation.Wall = std::chrono::seconds(wallSeconds);

    auto verifier = MakeVerifier(verifierKind);
    // The child's path: it plays one replay in this process and returns before signals are
    // blocked, the log is set up or Redis is used.
    if (verifyOne) {
        if (!verifier) {
            return 2;
        }
        return RunVerifyOne(*verifier, config.Caps, isolation);
    }

    // Before any thread starts (the log's own included), so the signals reach only sigwait.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so the workers and the stopper
    // hold these signals blocked too. A blocked signal stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    eng::Log::Configure({}, true);
    if (!verifier) {
        eng::Log::Error("No replay verifier \"" + verifierKind +
                        "\" in this build: the service cannot prove scores");
        return 2;
    }
    if (verifierKind == "scripted") {
        eng::Log::Warning("Scripted verifier: test replays only, no real game is proven");
    }
    if (!ParseBoards(boardSpecs, config.Boards)) {
        eng::Log::Error("--board is id=Mode with an id of [a-z0-9_]{1,32}");
        return 2;
    }

    // One instance serves all the worker threads, which hold it by reference. It must outlive
    // them, so each way out of main after this point joins them first.
    IsolatedReplayVerifier isolated(
        *verifier, {ThisProgram(argv[0]), "--verify-one", "--verifier", verifierKind}, isolation);
    std::atomic<bool> stop{false};
    std::vector<std::thread> verifierThreads;
    if (role != "server") {
        const std::string prefix = HostName() + "-" + std::to_string(::getpid());
        for (int i = 0; i < workers; ++i) {
            // Each thread gets its own consumer name within the group: on host "box" with process
            // id 4321, the second thread is "box-4321-1". The copy is captured by value because it
            // ends with the loop pass, while the other captures live until main returns.
            WorkerConfig mine = worker;
            mine.Consumer = prefix + "-" + std::to_string(i);
            verifierThreads.emplace_back([mine, &config, &redis, &isolated, &stop] {
                VerifierWorker(mine, config, redis, isolated).Run(stop);
            });
        }
    }

    RedisPool pool(redis);
    auto now = [] {
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
    };
    BoardService service(config, pool, *verifier, now);
    std::unique_ptr<BoardHttpServer> server;
    if (role != "worker") {
        server = std::make_unique<BoardHttpServer>(service);
        // Gives the port really bound, which differs from the request when that was 0; zero or
        // less means failure.
        const int bound = server->Bind(host, port);
        if (bound <= 0) {
            eng::Log::Error("Cannot bind " + host + ":" + std::to_string(port));
            stop = true;
            // Destroying a thread that is still joinable ends the process through std::terminate,
            // so the workers are stopped and joined before this return.
            for (auto& thread : verifierThreads) {
                thread.join();
            }
            return 1;
        }
        // endl flushes, so a parent reading through a pipe gets the port before Serve blocks.
        std::cout << bound << std::endl;
        eng::Log::Info("Board service on http://" + host + ":" + std::to_string(bound) +
                       " over Redis " + redis.Host + ":" + std::to_string(redis.Port));
    }

    // Turns a signal into an orderly stop: the flag ends the workers' loops, and Stop makes Serve
    // return in the main thread.
    std::thread stopper([&] {
        int received = 0;
        sigwait(&signals, &received);
        stop = true;
        if (server) {
            server->Stop();
        }
    });
    // Stays true in the worker role, which has no server to fail, so that role exits with 0.
    bool served = true;
    if (server) {
        served = server->Serve();
        // Serve can also return without a signal, and the stopper would then wait in sigwait
        // forever; this wakes it. If it has already woken, its handle is still valid because it is
        // not joined yet, and the signal is blocked there.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    // In the worker role the main thread waits here until a signal arrives.
    stopper.join();
    stop = true;
    for (auto& thread : verifierThreads) {
        thread.join();
    }
    eng::Log::Info("Board service stopped");
    eng::Log::Shutdown();
    return served ? 0 : 1;
}
