/*
 * Gets configuration values as a JSON object from a file or an HTTP address, with a cache file in
 * front. Fetch posts the cache check and any file read to a worker and picks up the result through
 * DeliverLater; an HTTP address the cache did not answer goes on to FetchHttp. While the object
 * lives, the outcome ends in Finish, which sets the status, stores the values, renews the cache
 * and calls back. Activate is a separate step that Finish does not take.
 */
#include "services/ConfiguredRemoteConfig.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "async/Task.h"
#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/DeploymentSettings.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "platform/HttpClient.h"
#include "services/internal/FrameDelivery.h"
#include "services/internal/SerialWorker.h"

namespace eng {
namespace {

// Applies to the configuration file and the cache file alike.
constexpr std::size_t MAX_CONFIG_BYTES = 256 * 1024;

std::string FilePathOf(const std::string& address) {
    if (address.rfind("file://", 0) == 0) {
        return address.substr(7);
    }
    if (address.rfind("file:", 0) == 0) {
        return address.substr(5);
    }
    return address;
}

// On failure returns nothing and sets problem; on success problem keeps its old text. The size is
// checked before opening so that an oversized file is never loaded, and the error code keeps a
// missing file from throwing.
std::optional<std::string> ReadSmallFile(const std::string& path, std::string& problem) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        problem = "cannot read " + path;
        return std::nullopt;
    }
    if (size > MAX_CONFIG_BYTES) {
        problem = path + " is larger than a remote configuration can be";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ConfiguredRemoteConfig::ConfiguredRemoteConfig(std::string address, std::string cachePath)
    : _address(std::move(address)),
      _cachePath(std::move(cachePath)),
      _worker(std::make_unique<SerialWorker>()) {}

// Finishes the posted file jobs first (the worker's own rule).
ConfiguredRemoteConfig::~ConfiguredRemoteConfig() = default;

std::unique_ptr<ConfiguredRemoteConfig> ConfiguredRemoteConfig::FromSettings() {
    std::string cache;
    // Without a data directory the cache path stays empty, which turns caching off.
    if (!Paths::DataDir().empty()) {
        cache = (std::filesystem::path(Paths::DataDir()) / CACHE_FILE).string();
    }
    return std::make_unique<ConfiguredRemoteConfig>(
        DeploymentSettings::Instance().GetString(ADDRESS_SETTING), cache);
}

// Whatever lacks these two prefixes is treated as a file path.
bool ConfiguredRemoteConfig::IsHttp() const {
    return _address.rfind("http://", 0) == 0 || _address.rfind("https://", 0) == 0;
}

void ConfiguredRemoteConfig::CheckAndFixDependencies(
    std::function<void(RemoteDependencyStatus)> done) {
    services::DeliverLater(1, _alive, [done = std::move(done)] {
        if (done) {
            done(RemoteDependencyStatus::Available);
        }
    });
}

void ConfiguredRemoteConfig::SetDefaults(RemoteValues defaults, std::function<void()> done) {
    // The defaults are handed over at once; only the notice goes through DeliverLater.
    _values.SetDefaults(std::move(defaults));
    services::DeliverLater(1, _alive, [done = std::move(done)] {
        if (done) {
            done();
        }
    });
}

void ConfiguredRemoteConfig::Fetch(double cacheExpirationSeconds, std::function<void()> done) {
    // Stays Pending until Finish replaces it with Success or Failure.
    _status = RemoteFetchStatus::Pending;
    if (_address.empty()) {
        Log::Info("No remote configuration address is set; the defaults apply");
        Outcome none;
        none.Problem = "no address";
        services::DeliverLater(1, _alive,
                               [this, none, done = std::move(done)] { Finish(none, done); });
        return;
    }
    // Everything the worker needs, by value: it must not read the clock or the settings.
    const DateTime now = Clock::UtcNow();
    const std::string cachePath = _cachePath;
    const std::string address = _address;
    const bool http = IsHttp();
    // Shared by the worker job, which fills it, and the delivery, which reads it; the job's future
    // is passed to DeliverLater to tie the two together.
    auto outcome = std::make_shared<Outcome>();
    std::shared_future<void> read =
        _worker->Post([outcome, cachePath, address, now, cacheExpirationSeconds, http] {
            std::string problem;
            if (!cachePath.empty() && std::filesystem::exists(cachePath)) {
                if (std::optional<std::string> text = ReadSmallFile(cachePath, problem)) {
                    std::optional<Json> root = json::Parse(*text);
                    std::string cachedAddress;
                    DateTime fetched;
                    // The cache answers only for the same address, with a fetch time that is not
                    // in the future and has not expired. With an expiration of 3600 s, values
                    // fetched at 12:00 serve until just before 13:00; an expiration of 0 always
                    // goes out.
                    if (root && root->is_object() && json::Read(*root, "address", cachedAddress) &&
                        json::Read(*root, "fetch_time", fetched) && root->contains("values") &&
                        cachedAddress == address && fetched <= now &&
                        fetched.AddSeconds(cacheExpirationSeconds) > now) {
                        outcome->Values =
                            RemoteConfigValues::FromJsonObject((*root)["values"], cachePath);
                        // A cache whose values cannot be used falls through to a real fetch.
                        if (outcome->Values) {
                            outcome->Fresh = true;
                            outcome->FetchTime = fetched;
                            return;
                        }
                    }
                }
            }
            if (http) {
                return;  // fetched on the frame loop
            }
            const std::string path = FilePathOf(address);
            // A failure here overwrites any problem left from reading the cache, so the one
            // reported concerns the configuration file.
            if (std::optional<std::string> text = ReadSmallFile(path, problem)) {
                outcome->Values = RemoteConfigValues::FromJson(*text, path);
                if (!outcome->Values) {
                    outcome->Problem = path + " holds no configuration object";
                }
                outcome->FetchTime = now;
            } else {
                outcome->Problem = problem;
            }
        });
    services::DeliverLater(
        1, _alive,
        [this, outcome, http, now, done = std::move(done)]() mutable {
            // Not being Fresh is how the worker says that the cache had no answer. The lambda is
            // mutable so that done can be moved onwards.
            if (http && !outcome->Fresh) {
                FetchHttp(std::move(done), now);
                return;
            }
            Finish(*outcome, done);
        },
        read);
}

// now is the moment Fetch was called, not when the reply came, so the cache's age counts from the
// request.
void ConfiguredRemoteConfig::FetchHttp(std::function<void()> done, DateTime now) {
    if (!HttpClient::HasCurrent()) {
        Outcome failed;
        failed.Problem = "no HTTP client runs";
        Finish(failed, done);
        return;
    }
    HttpRequest request;
    request.Url = _address;
    request.Get = true;
    request.TimeoutMs = HTTP_TIMEOUT_MS;
    std::weak_ptr<int> alive = _alive;
    // The coroutine takes everything as parameters and captures nothing: its frame keeps its own
    // copies of parameters, while captures would die with this temporary lambda at the end of the
    // statement.
    [](ConfiguredRemoteConfig* self, std::weak_ptr<int> alive, HttpRequest request,
       std::function<void()> done, DateTime now) -> Task<void> {
        HttpResponse reply = co_await HttpClient::Current().Send(std::move(request));
        // The object may have been destroyed while the request ran. self must not be touched
        // before this check, and done is not called in that case.
        if (alive.expired()) {
            co_return;
        }
        Outcome outcome;
        outcome.FetchTime = now;
        if (!reply.IsSuccess()) {
            // A failed connection is reported by its error name, a reply such as 404 as "status
            // 404".
            outcome.Problem = reply.IsTransportError()
                                  ? std::string(HttpErrorName(reply.Error))
                                  : "status " + std::to_string(reply.StatusCode);
        } else {
            outcome.Values = RemoteConfigValues::FromJson(reply.Body, self->_address);
            if (!outcome.Values) {
                outcome.Problem = "the reply holds no configuration object";
            }
        }
        self->Finish(outcome, done);
    }(this, alive, std::move(request), std::move(done), now)
                                                        .Forget();
}

void ConfiguredRemoteConfig::Finish(const Outcome& outcome, const std::function<void()>& done) {
    if (outcome.Values) {
        _values.SetFetched(*outcome.Values);
        _fetchTime = outcome.FetchTime;
        _status = RemoteFetchStatus::Success;
        // Values that came from the cache are not written back to it.
        if (!outcome.Fresh && !_cachePath.empty()) {
            Json cache = Json::object();
            cache["address"] = _address;
            cache["fetch_time"] = json::Write(outcome.FetchTime);
            cache["values"] = RemoteConfigValues::ToJson(*outcome.Values);
            const std::string path = _cachePath;
            // The text is made here, so the job holds only two strings and never touches this
            // object.
            const std::string text = json::Dump(cache);
            // A cache that cannot be written only means the next start fetches again.
            _worker->Post([path, text] { (void)AtomicFile::Write(path, text); });
        }
    } else {
        // A failed fetch leaves the earlier values and _fetchTime as they were.
        _status = RemoteFetchStatus::Failure;
        // A missing address was already logged by Fetch.
        if (!_address.empty()) {
            Log::Warning("Remote configuration fetch from " + _address +
                         " failed: " + outcome.Problem);
        }
    }
    // Called last, so the callback sees the new status and fetch time.
    if (done) {
        done();
    }
}

void ConfiguredRemoteConfig::Activate(std::function<void(bool)> done) {
    // The switch happens during this call; only the report of whether it changed anything is
    // delivered later.
    const bool changed = _values.Activate();
    services::DeliverLater(1, _alive, [changed, done = std::move(done)] {
        if (done) {
            done(changed);
        }
    });
}

}  // namespace eng
