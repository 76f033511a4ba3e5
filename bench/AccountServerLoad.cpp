// Load test of the development account service on loopback: many clients sending start pings
// over kept-alive connections while other connections sit idle, as phones that went quiet do,
// and, when asked, slow clients trickle request heads (a header line every half second).
// Prints requests per second and the latencies.
//   bench_account_server [clients=200] [requests per client=50] [idle connections=50]
//                        [slow clients=0]
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "account/net/AccountSettings.h"
#include "platform/HttpRequest.h"
#include "account/net/RequestFactory.h"
#include "account/net/RequestWire.h"
#include "account/net/SecurityClient.h"
#include "account/net/VelmoraGame.h"
#include "account/net/WebApiConfig.h"
#include "core/DeploymentSettings.h"
#include "game/account/DevAccountServer.h"
#include "game/account/SlowClients.h"

namespace {

using Clock = std::chrono::steady_clock;

// Idle connections: connected, never sending. Whenever the service closes one, another is opened,
// so `count` stay open for the whole run.
class IdleConnections {
  public:
    // Each slot starts at -1, which Hold takes as "not open", so its first pass makes the
    // connections. The thread starts in the body, once all members are initialised.
    IdleConnections(int port, int count) : _port(port), _sockets(count, -1) {
        _thread = std::thread([this] { Hold(); });
    }
    ~IdleConnections() {
        // The join must come before the closing loop: until Hold has returned, it may still be
        // replacing descriptors in _sockets, which has no lock.
        _stop = true;
        _thread.join();
        for (int fd : _sockets) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    int Reopened() const { return _reopened; }

  private:
    int Open() const {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connect leaves -1 in the slot, so Hold tries again on its next pass, about 20
        // ms later.
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }
    void Hold() {
        while (!_stop) {
            for (int& fd : _sockets) {
                char byte = 0;
                // Closed by the service (or never opened): open another.
                if (fd < 0 || recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0) {
                    if (fd >= 0) {
                        close(fd);
                        // Counts only connections that had been open and were closed by the
                        // service, not first openings or retries after a failed connect.
                        ++_reopened;
                    }
                    fd = Open();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    int _port;
    std::vector<int> _sockets;
    // Atomic because the main thread sets the flag and reads the counter while Hold runs on its
    // own thread.
    std::atomic<bool> _stop{false};
    std::atomic<int> _reopened{0};
    std::thread _thread;
};

// Gives at least 1, even for 0 or text that is no number, so there is always one client and one
// request, and the latency list is never empty when it is indexed.
int Arg(int argc, char** argv, int index, int fallback) {
    return argc > index ? std::max(1, std::atoi(argv[index])) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int clients = Arg(argc, argv, 1, 200);
    const int perClient = Arg(argc, argv, 2, 50);
    // Zero is a valid choice for idle and slow connections, so these two are clamped at 0 instead
    // of going through Arg.
    const int idle = argc > 3 ? std::max(0, std::atoi(argv[3])) : 50;
    const int slow = argc > 4 ? std::max(0, std::atoi(argv[4])) : 0;

    namespace fs = std::filesystem;
    // The process id keeps runs going on at the same time out of each other's folder.
    const fs::path directory =
        fs::temp_directory_path() / ("mg-account-load-" + std::to_string(getpid()));
    fs::create_directories(directory);
    {
        // Lives in an inner block so that the server, and the connections declared after it, are
        // destroyed before the folder is removed. Those connections go first, in reverse order of
        // declaration.
        VelmoraID::testing::DevAccountServer server(ACCOUNT_SERVER_BINARY, ACCOUNT_TEST_CONFIG,
                                                    directory, {});
        if (server.Port() <= 0) {
            std::fprintf(stderr, "the account service did not start\n");
            return 1;
        }
        eng::DeploymentSettings deployment;
        deployment.LoadFile(ACCOUNT_TEST_CONFIG);
        // Set after LoadFile so that it replaces any address from the file; the port is known only
        // once the server has started.
        deployment.Set(VelmoraID::AccountSettings::BASE_URL,
                       "http://127.0.0.1:" + std::to_string(server.Port()));
        std::string error;
        auto settings = VelmoraID::AccountSettings::Load(
            deployment, VelmoraID::AccountSettings::Use::Client, error);
        const std::string version(VelmoraID::VelmoraGame::Version());
        // Missing settings also end up as an empty security client, so the one check below covers
        // both failures and settings can be dereferenced after it.
        auto security = settings ? settings->CreateSecurityClient(version, error) : std::nullopt;
        if (!security) {
            std::fprintf(stderr, "settings: %s\n", error.c_str());
            return 1;
        }
        const VelmoraID::RequestFactory factory(*security, settings->GameId, version);
        // Built once: every client posts this same body each time, so the cost of making a request
        // stays out of the measured time.
        const eng::HttpRequest ping =
            VelmoraID::RequestWire::Build(settings->BaseUrl, VelmoraID::WebApiConfig::PING_START,
                                          factory.StartPing(std::nullopt, std::nullopt));
        const std::string path(VelmoraID::WebApiConfig::PING_START);

        IdleConnections idleConnections(server.Port(), idle);
        std::unique_ptr<VelmoraID::testing::SlowClients> slowClients;
        if (slow > 0) {
            slowClients = std::make_unique<VelmoraID::testing::SlowClients>(
                server.Port(), slow, std::chrono::milliseconds(500));
            // Bounded: the run goes on with those that got a connection.
            for (int wait = 0; wait < 100 && !slowClients->AllConnected(); ++wait) {
                // At most 100 waits of 50 ms, so 5 seconds in all.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        // Lets the idle connections open before the clock starts; Hold runs on its own thread and
        // does not report when its first pass is done.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));

        std::mutex mutex;
        std::vector<double> latencies;
        latencies.reserve(static_cast<std::size_t>(clients) * perClient);
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        const Clock::time_point start = Clock::now();
        for (int c = 0; c < clients; ++c) {
            // Capturing by reference works because the threads are joined before any of these
            // locals goes out of scope.
            threads.emplace_back([&] {
                httplib::Client client("127.0.0.1", server.Port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);  // as the game's HTTP client does
                // Gathered per thread and merged once at the end, so clients do not wait on the
                // mutex between requests.
                std::vector<double> own;
                for (int r = 0; r < perClient; ++r) {
                    const Clock::time_point sent = Clock::now();
                    auto reply = client.Post(path, ping.Body, "application/x-www-form-urlencoded");
                    // Recorded before the reply is checked, so failed requests count in the
                    // latencies and in the requests per second too.
                    own.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                    if (!reply || reply->status != 200) {
                        // The atomic increment gives each failure its own number, so no more than
                        // five are printed however many threads fail at once.
                        if (++failures <= 5) {
                            std::fprintf(stderr, "failed at %d: %s\n", r,
                                         reply ? std::to_string(reply->status).c_str()
                                               : httplib::to_string(reply.error()).c_str());
                        }
                    }
                }
                std::lock_guard lock(mutex);
                latencies.insert(latencies.end(), own.begin(), own.end());
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        // Covers starting the threads and connecting as well as the requests themselves.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::sort(latencies.begin(), latencies.end());
        // With the default 200 clients of 50 requests there are 10000 entries and this reads index
        // 9900; with a single entry it reads index 0.
        const double p99 = latencies[latencies.size() * 99 / 100];
        std::printf("clients %d, requests %zu, idle connections %d (reopened %d)\n", clients,
                    latencies.size(), idle, idleConnections.Reopened());
        if (slowClients) {
            std::printf(
                "slow clients %d (all connected: %s; connections opened %d, cut off with "
                "408: %d)\n",
                slow, slowClients->AllConnected() ? "yes" : "no", slowClients->Opened(),
                slowClients->TimedOut());
        }
        std::printf("requests per second: %.0f\n", static_cast<double>(latencies.size()) / seconds);
        std::printf("latency ms: median %.2f, p99 %.2f, worst %.2f\n",
                    latencies[latencies.size() / 2], p99, latencies.back());
        std::printf("failed requests: %d\n", failures.load());
        // One failed request is enough for a non-zero exit code, after all the figures have been
        // printed.
        if (failures > 0) {
            return 1;
        }
    }
    fs::remove_all(directory);
    return 0;
}
