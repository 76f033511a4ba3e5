// mergeglass-account-server: the development account service.
//
//   mergeglass-account-server [--host 127.0.0.1] [--port 8080] [--db account-server.db]
//                             [--config FILE] [--maintenance] [--retry-after UNIX]
//                             [--ping-data JSON]
//
// Prints the bound port as the first line on stdout; logs (e-mail codes included) go to stderr.
// SIGINT or SIGTERM stops it: it logs that it stopped, writes out every log line and exits 0.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "AccountDatabase.h"
#include "AccountHttpServer.h"
#include "AccountService.h"
#include "LogText.h"
#include "account/net/AccountSettings.h"
#include "core/DeploymentSettings.h"
#include "core/Log.h"

namespace {

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Parsing is told not to throw, so bad JSON arrives as a discarded value. When a later value is
// not a string, the entries before it are already in `out`, so the map is only meaningful after
// true is returned.
bool ParsePingData(const std::string& text, std::map<std::string, std::string>& out) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            return false;
        }
        out[key] = value.get<std::string>();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Blocked before any thread starts (the log's writer is one), so every thread inherits the
    // mask and only the stopper below ever takes these signals; otherwise the default action
    // kills the process with log lines still queued.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    CLI::App app{"Merge Glass development account service (Velmora ID)"};
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string dbPath = "account-server.db";
    std::string configPath;
    bool maintenance = false;
    std::int64_t retryAfter = -1;
    std::string pingData = "{}";
    app.add_option("--host", host, "Address to bind (default 127.0.0.1)");
    app.add_option("--port", port, "Port to bind; 0 picks a free one (default 8080)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--db", dbPath, "SQLite database file, or :memory:");
    app.add_option("--config", configPath, "Deployment settings file (JSON)");
    app.add_flag("--maintenance", maintenance, "Answer every request with the maintenance refusal");
    app.add_option("--retry-after", retryAfter,
                   "End of maintenance, seconds since 1970 (default: one hour from start)");
    app.add_option("--ping-data", pingData, "JSON object of strings sent as every ping's data");
    CLI11_PARSE(app, argc, argv);

    eng::Log::Configure({}, true);
    auto& deployment = eng::DeploymentSettings::Instance();
    if (!configPath.empty() && !deployment.LoadFile(configPath)) {
        return 2;
    }
    std::string error;
    auto settings = VelmoraID::AccountSettings::Load(
        deployment, VelmoraID::AccountSettings::Use::Service, error);
    if (!settings) {
        // One line per problem: every line of this log is one event.
        eng::Log::Error("The account settings are not usable:");
        std::size_t from = 0;
        while (from < error.size()) {
            std::size_t end = error.find('\n', from);
            AccountServer::LogText::Error(error.substr(from, end - from));
            from = end == std::string::npos ? error.size() : end + 1;
        }
        return 2;
    }

    AccountServer::AccountService::Options options;
    options.Maintenance = maintenance;
    options.RetryAfter = retryAfter >= 0 ? retryAfter : NowSeconds() + 3600;
    if (!ParsePingData(pingData, options.PingData)) {
        eng::Log::Error("--ping-data must be a JSON object of strings");
        return 2;
    }

    auto database = AccountServer::AccountDatabase::Open(dbPath, error);
    if (!database) {
        eng::Log::Error(error);
        return 2;
    }
    AccountServer::AccountService service(std::move(*settings), *database, std::move(options),
                                          NowSeconds);
    AccountServer::AccountHttpServer server(service);

    // Each client costs a descriptor and nothing more: allow as many as the system lets us.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    int bound = server.Bind(host, port);
    if (bound <= 0) {
        eng::Log::Error("Cannot bind " + host + ":" + std::to_string(port));
        return 1;
    }
    std::cout << bound << std::endl;
    eng::Log::Info("Account service on http://" + host + ":" + std::to_string(bound) +
                   (maintenance ? " (maintenance)" : ""));

    // Signals are taken by one thread with sigwait, so stopping never runs in a signal handler.
    // A signal that came before serving began is taken here too: Stop() holds until Serve().
    std::atomic<bool> serving{true};
    std::thread stopper([&server, &signals, &serving] {
        int received = 0;
        sigwait(&signals, &received);
        if (serving) {
            eng::Log::Info(std::string("Account service stopping on ") +
                           (received == SIGINT ? "SIGINT" : "SIGTERM"));
        }
        server.Stop();
    });
    bool served = server.Serve();
    serving = false;
    // Serving ended by itself (or by the signal): wake the stopper if it still waits.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    eng::Log::Info("Account service stopped");
    eng::Log::Shutdown();
    return served ? 0 : 1;
}
