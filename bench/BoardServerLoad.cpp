// Load test of the board service on loopback: a Redis of its own, one server process and one
// verifier process of one thread. Prints submissions accepted per second (clients at once over
// HTTP), submissions verified per second by that one verifier (each in its own child process,
// as in production) and board reads per second with their median and 99th-percentile latency.
// Then, in a build with the game's verifier, real games (the recorded endless games of
// tests/fixtures/replays that start fresh, each sent by many players) verified by verifier
// processes of one thread each with the game's simulation: games and game frames per second per
// worker core.
//   bench_board_server [players=200] [games=2000] [clients=8] [reads=20000] [hold seconds=0]
//                      [real games=200] [real workers=2]
// With a hold time the service stays up that long after the run (its page on the port printed).
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BoardKeys.h"
#include "ScriptedReplayVerifier.h"
#include "app/board-server/RedisTestServer.h"
#include "app/board-server/ServiceProcess.h"
#include "app/board-server/TestPlayer.h"
#include "support/TempDir.h"
#if MG_HAVE_GAME_REPLAY
#include <fstream>
#include <iterator>

#include "verify/ReplayVerifier.h"
#endif

namespace {

using namespace BoardServer;
using namespace BoardServer::testing;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Runs `count` jobs over `clients` threads, each with a connection of its own.
template <typename Job>
double RunClients(int port, int clients, int count, Job job) {
    // The shared ticket counter: each index from 0 to count - 1 is handed out once, to whichever
    // thread asks next, so a slow request holds up its own thread and not the others. All threads
    // call the same job at once, so whatever it changes must be atomic or locked.
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            // A POST goes out as head and body: without this each waits for a delayed ACK.
            client.set_tcp_nodelay(true);
            // Each thread takes one ticket past the end before it stops: 8 clients and 2000 jobs
            // leave the counter at 2008. A count of 0 runs no job.
            for (int i = next++; i < count; i = next++) {
                job(client, i);
            }
        });
    }
    // The threads hold references to this function's locals and to the caller's job, so they have
    // to end before it returns. The time therefore runs until the slowest client is done, and
    // includes starting the threads.
    for (auto& thread : threads) {
        thread.join();
    }
    return Seconds(Clock::now() - start);
}

#if MG_HAVE_GAME_REPLAY
struct RealGame {
    std::string File;
    std::int64_t Score = 0;
    std::uint64_t Frames = 0;
    std::string Version;
};

// Score, frames and version come from each recording's own summary, so what is submitted later
// agrees with the file. A recording whose summary can't be read is reported and left out, so the
// result may be shorter than the list of names, or empty.
std::vector<RealGame> RecordedGames() {
    std::vector<RealGame> games;
    for (const char* name : {"endless-first", "endless-boosters", "endless-quit"}) {
        std::ifstream in(std::string(MG_REPLAY_FIXTURES) + "/" + name + ".mgreplay",
                         std::ios::binary);
        RealGame game;
        game.File = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string error;
        auto summary = ReadReplaySummary(
            std::span(reinterpret_cast<const std::uint8_t*>(game.File.data()), game.File.size()),
            error);
        if (!summary) {
            std::fprintf(stderr, "fixture %s: %s\n", name, error.c_str());
            continue;
        }
        game.Score = summary->Score;
        game.Frames = summary->Frames;
        game.Version = summary->Version;
        games.push_back(std::move(game));
    }
    return games;
}

// Real games through a service of their own: each player sends each recorded game once (the
// same game from the same player is one submission), then `workers` verifier processes play them.
bool RealVerification(int count, int workers, int clients) {
    // Everything below divides by or takes a remainder of the number of recordings, so an empty
    // list has to end the run here.
    const std::vector<RealGame> recorded = RecordedGames();
    if (recorded.empty()) {
        return false;
    }
    eng::testing::TempDir dir;
    RedisTestServer redis(dir.Path());
    if (!redis.Start()) {
        std::fprintf(stderr, "redis-server did not start\n");
        return false;
    }
    // Shared by the server and the verifiers, so that both use the same Redis, kind of verifier
    // and replay version.
    const std::vector<std::string> common = {
        "--redis-port",     std::to_string(redis.Port()), "--verifier",   "game",
        "--replay-version", recorded[0].Version,          "--rate-limit", "1000000"};
    std::vector<std::string> serverArgs = {"--role", "server", "--port", "0"};
    serverArgs.insert(serverArgs.end(), common.begin(), common.end());
    ServiceProcess server(serverArgs, dir.Path() + "/server.log");
    // The server was asked for port 0, so the number to connect to is known only once the process
    // reports it.
    const int port = server.ReadPort();
    if (port <= 0) {
        std::fprintf(stderr, "the board service did not start:\n%s\n", server.Log().c_str());
        return false;
    }
    // Rounded up, so the last player may send fewer games than the others: 200 games of 3
    // recordings need (200 + 2) / 3 = 67 players, and the 67th sends only two.
    const int players =
        (count + static_cast<int>(recorded.size()) - 1) / static_cast<int>(recorded.size());
    std::vector<TestPlayer> roster;
    for (int p = 0; p < players; ++p) {
        roster.push_back(TestPlayer{"Real " + std::to_string(p)});
    }
    std::atomic<int> failures{0};
    RunClients(port, clients, players, [&](httplib::Client& client, int p) {
        auto reply = client.Post("/api/players", roster[p].RegisterBody(), "application/json");
        // A request without a reply counts as one failure, and the short circuit keeps the status
        // from being read from a missing response.
        failures += !reply || reply->status != 200;
    });
    std::vector<std::string> bodies;
    std::uint64_t frames = 0;
    for (int g = 0; g < count; ++g) {
        // The remainder picks the recording and the quotient the player, so no pair comes twice:
        // with 3 recordings, game 7 is recording 1 from player 2. A repeated pair would be one
        // submission, and the settled count would not reach `count`.
        const RealGame& game = recorded[g % recorded.size()];
        bodies.push_back(roster[g / recorded.size()].SubmitJson("endless", game.Score, game.File));
        frames += game.Frames;
    }
    RunClients(port, clients, count, [&](httplib::Client& client, int g) {
        auto reply = client.Post("/api/submissions", bodies[g], "application/json");
        // 202 says only that the submission was taken in; its verification is awaited below
        // through the settled count.
        failures += !reply || reply->status != 202;
    });

    std::vector<std::string> workerArgs = {"--role", "worker", "--workers", "1"};
    workerArgs.insert(workerArgs.end(), common.begin(), common.end());
    RedisClient probe(redis.Address());
    const BoardKeys keys{"endless"};
    // Progress is read straight from Redis, which puts no load on the server. A reply that holds
    // no integer, as before the first game is settled, counts as 0.
    auto settled = [&] {
        return probe.Command({"GET", keys.SettledCount()}).AsInteger().value_or(0);
    };
    // The verifiers start only now, with every submission already sent, so they don't wait on the
    // clients. The clock starts before the processes do, so their start-up is part of the measured
    // time.
    const auto start = Clock::now();
    std::vector<std::unique_ptr<ServiceProcess>> verifiers;
    for (int w = 0; w < workers; ++w) {
        verifiers.push_back(std::make_unique<ServiceProcess>(
            workerArgs, dir.Path() + "/worker" + std::to_string(w) + ".log"));
    }
    // Polling every 10 ms can add about that much to the result. After 600 seconds the wait gives
    // up, and the shortfall makes the function return false.
    while (settled() < count && Seconds(Clock::now() - start) < 600) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double seconds = Seconds(Clock::now() - start);
    const std::int64_t verified = settled();
    auto board = httplib::Client("127.0.0.1", port).Get("/api/boards/endless?scope=alltime&top=1");
    const bool ranked = board && board->status == 200 &&
                        nlohmann::json::parse(board->body)["players"].get<int>() == players;
    std::printf(
        "real games (%zu recorded endless games, %.0f frames each on average): %lld verified"
        " by %d verifier processes in %.2f s\n",
        recorded.size(), static_cast<double>(frames) / count, static_cast<long long>(verified),
        workers, seconds);
    // Wall time is multiplied by the number of workers to get the cost per core: 200 games by 2
    // workers in 50 s are 2 games/s and 500 ms a game. The lower bound of 1 avoids a division by
    // zero when nothing was verified.
    std::printf(
        "real games verified per worker core: %.2f/s (%.0f game frames/s, %.0f ms a game)\n",
        verified / seconds / workers, static_cast<double>(frames) / seconds / workers,
        seconds * workers * 1000.0 / std::max<std::int64_t>(verified, 1));
    std::printf("real games failed requests: %d, every player ranked: %s\n", failures.load(),
                ranked ? "yes" : "no");
    for (auto& verifier : verifiers) {
        verifier->Stop();
    }
    server.Stop();
    return failures.load() == 0 && verified == count && ranked;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const int players = argc > 1 ? std::atoi(argv[1]) : 200;
    const int games = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int clients = argc > 3 ? std::atoi(argv[3]) : 8;
    const int reads = argc > 4 ? std::atoi(argv[4]) : 20000;
    const int hold = argc > 5 ? std::atoi(argv[5]) : 0;
    const int realGames = argc > 6 ? std::atoi(argv[6]) : 200;
    // At least one worker, because the real games' rates are divided by this number and without a
    // verifier nothing would be settled before the timeout.
    const int realWorkers = argc > 7 ? std::max(1, std::atoi(argv[7])) : 2;

    // Declared first so that it is destroyed last: Redis and the service processes below keep
    // their files in this directory.
    eng::testing::TempDir dir;
    RedisTestServer redis(dir.Path());
    if (!redis.Start()) {
        std::fprintf(stderr, "redis-server did not start\n");
        return 1;
    }
    const std::vector<std::string> common = {"--redis-port",     std::to_string(redis.Port()),
                                             "--verifier",       "scripted",
                                             "--replay-version", "1.0.0",
                                             "--rate-limit",     "1000000"};
    std::vector<std::string> serverArgs = {"--role", "server", "--port", "0"};
    serverArgs.insert(serverArgs.end(), common.begin(), common.end());
    ServiceProcess server(serverArgs, dir.Path() + "/server.log");
    const int port = server.ReadPort();
    if (port <= 0) {
        std::fprintf(stderr, "the board service did not start:\n%s\n", server.Log().c_str());
        return 1;
    }

    std::vector<TestPlayer> roster;
    for (int p = 0; p < players; ++p) {
        roster.push_back(TestPlayer{"Player " + std::to_string(p)});
    }
    std::atomic<int> failures{0};
    // Players are registered before any of their submissions is sent.
    RunClients(port, clients, players, [&](httplib::Client& client, int p) {
        auto reply = client.Post("/api/players", roster[p].RegisterBody(), "application/json");
        failures += !reply || reply->status != 200;
    });

    // Bodies made before the clock starts: signing is the client's cost, not the service's.
    std::vector<std::string> bodies;
    for (int g = 0; g < games; ++g) {
        // Spreads the scores over 1000 to 100999 in a fixed order that is the same on each run:
        // game 0 gets 1000, game 1 gets 8919, game 13 gets 3947. As 7919 shares no factor with
        // 100000, no score repeats within the first 100000 games.
        const std::int64_t score = 1000 + (g * 7919) % 100000;
        // Games go round the roster, so with 200 players game 205 belongs to player 5. The game's
        // number is passed as the last argument, so no two replays are made from the same values.
        bodies.push_back(roster[g % players].SubmitJson(
            "endless", score,
            ScriptedReplayVerifier::Make("1.0.0", "Endless", score, 18000, score, {},
                                         std::to_string(g))));
    }
    const double submitSeconds =
        RunClients(port, clients, games, [&](httplib::Client& client, int g) {
            auto reply = client.Post("/api/submissions", bodies[g], "application/json");
            failures += !reply || reply->status != 202;
        });

    std::vector<std::string> workerArgs = {"--role", "worker", "--workers", "1"};
    workerArgs.insert(workerArgs.end(), common.begin(), common.end());
    RedisClient probe(redis.Address());
    const BoardKeys keys{"endless"};
    auto settled = [&] {
        return probe.Command({"GET", keys.SettledCount()}).AsInteger().value_or(0);
    };
    const auto verifyStart = Clock::now();
    ServiceProcess worker(workerArgs, dir.Path() + "/worker.log");
    // The same wait as for the real games, but with a limit of 300 seconds; a run cut short still
    // prints its figures and then exits with 1.
    while (settled() < games && Seconds(Clock::now() - verifyStart) < 300) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double verifySeconds = Seconds(Clock::now() - verifyStart);
    const std::int64_t verified = settled();

    std::mutex mutex;
    std::vector<double> latencies;
    latencies.reserve(reads);
    const double readSeconds =
        RunClients(port, clients, reads, [&](httplib::Client& client, int r) {
            const auto start = Clock::now();
            auto reply =
                client.Get("/api/boards/endless?scope=" + std::string(r % 2 ? "daily" : "alltime") +
                           "&top=10&player=" + roster[r % players].Id());
            // Taken before the lock, so waiting for another thread to store its value isn't
            // counted as latency. Failed reads are timed as well.
            const double ms = Seconds(Clock::now() - start) * 1000;
            failures += !reply || reply->status != 200;
            std::lock_guard lock(mutex);
            latencies.push_back(ms);
        });
    std::sort(latencies.begin(), latencies.end());
    // Needs the sorted list. The position is rounded down: for 20000 reads the median is element
    // 9999 and the 99th percentile element 19799. The empty case comes first because size() - 1
    // would wrap around.
    auto percentile = [&](double p) {
        return latencies.empty() ? 0.0
                                 : latencies[static_cast<std::size_t>(p * (latencies.size() - 1))];
    };

    std::printf("players %d, games %d, clients %d, reads %d\n", players, games, clients, reads);
    std::printf("submissions accepted: %.0f/s (%d in %.2f s)\n", games / submitSeconds, games,
                submitSeconds);
    std::printf("submissions verified by one verifier thread: %.0f/s (%lld in %.2f s)\n",
                verified / verifySeconds, static_cast<long long>(verified), verifySeconds);
    std::printf("board reads (top 10 + own row): %.0f/s, p50 %.2f ms, p99 %.2f ms\n",
                reads / readSeconds, percentile(0.5), percentile(0.99));
    std::printf("failed requests: %d\n", failures.load());
    if (hold > 0) {
        std::printf("page: http://127.0.0.1:%d/ for %d s\n", port, hold);
        // Without the flush, output sent to a pipe or file could stay buffered until the hold is
        // over, and the port would be shown too late to use.
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(hold));
    }
    // This service is stopped before the real games start, so its processes don't take processor
    // time from the verifiers measured there.
    worker.Stop();
    server.Stop();
    // Stays true when the real games are skipped, so the exit code then depends on the scripted
    // run alone.
    bool realOk = true;
#if MG_HAVE_GAME_REPLAY
    if (realGames > 0) {
        realOk = RealVerification(realGames, realWorkers, clients);
    }
#else
    (void)realGames;
    (void)realWorkers;
    std::printf("real games: this build has no game verifier\n");
#endif
    return failures.load() == 0 && verified == games && realOk ? 0 : 1;
}
