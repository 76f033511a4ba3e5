#include "account/flows/VelmoraSignal.h"

#include <exception>

#include "account/flows/Context.h"
#include "account/flows/ReplyReader.h"
#include "account/flows/RequestClient.h"
#include "account/flows/UserProfile.h"
#include "account/flows/Context.h"
#include "account/net/WebApiConfig.h"
#include "async/Async.h"
#include "core/Log.h"

namespace VelmoraID {
namespace {

// Minutes to milliseconds: a setting of 5 would give 5 * 60 * 1000 = 300000.
constexpr int INTERVAL_MS = VelmoraSignal::TIME_PING_INTERVAL_MINUTES * 60 * 1000;

// The common reading rule of the pings; a reply without a `data` map fails the merge.
std::optional<ResponseContext<PingResult>> Read(const RequestRawResult& raw) {
    std::string failure;
    auto context = RequestWire::ReadRawResult<PingResult>(raw, failure);
    // An error reply passes through for the caller to inspect; Data is looked at only when there
    // is no error. A reply that cannot be read gives nothing.
    if (!context || (!context->IsError && !context->Data->data)) {
        return std::nullopt;
    }
    return context;
}

}  // namespace

void VelmoraSignal::Initialize(const Context& context) {
    _context = &context;
    [](VelmoraSignal signal, std::uint64_t generation) -> eng::Task<void> {
        co_await signal.PingStart();
        if (generation != _generation) {
            co_return;
        }
        signal.StartTimerPingActivity();
        _authorizationSubscription =
            UserProfile::OnAuthorizationSuccess.Subscribe([] { SendStartPing().Forget(); });
    }(*this, _generation)
                                                              .Forget();
}

eng::Task<ResponseContext<PingResult>> VelmoraSignal::PingStart() {
    return SendStartPing();
}

eng::Task<ResponseContext<PingResult>> VelmoraSignal::PingActivity(std::optional<StringMap> data) {
    return SendActivityPing(std::move(data));
}

void VelmoraSignal::StartTimerPingActivity() {
    ActivityCycle(_generation).Forget();
}

void VelmoraSignal::UpdateRemoteConfig(const StringMap& map) {
    Merge(map);
}

eng::Task<ResponseContext<PingResult>> VelmoraSignal::SendStartPing() {
    const RequestFactory* records = RunningRequests();
    if (records == nullptr) {
        co_return ReplyReader::PingFailure<PingResult>();
    }
    // Token and mail hash go together: both from the profile, or neither.
    StartPingData record = UserProfile::IsAuthorized()
                               ? records->StartPing(UserProfile::Token(), UserProfile::MailHash())
                               : records->StartPing(std::nullopt, std::nullopt);
    RequestRawResult raw = co_await RequestClient::SendAsync(WebApiConfig::PING_START, record);
    auto context = Read(raw);
    if (!context) {
        co_return ReplyReader::PingFailure<PingResult>();
    }
    if (!context->IsError) {
        // Merged before the flag and the event, so a listener of OnStartPingComplete already finds
        // the new values.
        Merge(*context->Data->data);
        _isFirstStartPingComplete = true;
        if (OnStartPingComplete.HasSubscribers()) {
            OnStartPingComplete.Raise();
        }
    }
    co_return std::move(*context);
}

eng::Task<ResponseContext<PingResult>> VelmoraSignal::SendActivityPing(
    std::optional<StringMap> data) {
    // Signed out, the caller gets a client error and nothing is sent. ActivityCycle ignores the
    // result, so its loop goes on until a user signs in.
    if (!UserProfile::IsAuthorized()) {
        co_return ResponseContext<PingResult>::SetupError(
            RequestErrorResult(ErrorCode::ClientError, "Unauthorized user!"));
    }
    const RequestFactory* records = RunningRequests();
    if (records == nullptr) {
        co_return ReplyReader::PingFailure<PingResult>();
    }
    PingData record = records->Ping(UserProfile::Token(), UserProfile::MailHash(), std::move(data));
    RequestRawResult raw = co_await RequestClient::SendAsync(WebApiConfig::PING_LIVE, record);
    auto context = Read(raw);
    if (!context) {
        co_return ReplyReader::PingFailure<PingResult>();
    }
    if (!context->IsError) {
        Merge(*context->Data->data);
    }
    co_return std::move(*context);
}

// One call makes one wait and one ping, then starts its successor with the same generation. The
// next wait begins after the ping has ended, so the spacing is the interval plus the time the
// request took.
eng::Task<void> VelmoraSignal::ActivityCycle(std::uint64_t generation) {
    co_await eng::async::Delay(INTERVAL_MS, eng::TimeKind::Scaled);
    if (generation != _generation) {
        co_return;
    }
    try {
        co_await SendActivityPing(std::nullopt);
    } catch (const std::exception& error) {
        // A failed ping never ends the loop.
        eng::Log::Error(std::string("Activity ping failed: ") + error.what());
    }
    // Tested again because Reset may also have run while the ping was under way.
    if (generation == _generation) {
        ActivityCycle(generation).Forget();
    }
}

// Adds or overwrites keys and keeps those the map lacks: {a:1, b:2} merged with {b:3} gives {a:1,
// b:3}. Listeners are told even when no value changed.
void VelmoraSignal::Merge(const StringMap& map) {
    for (const auto& [key, value] : map) {
        _remoteConfig[key] = value;
    }
    if (_onRemoteConfigUpdate.HasSubscribers()) {
        _onRemoteConfigUpdate.Raise();
    }
}

VelmoraSignal::SubscriptionId VelmoraSignal::SubscribeRemoteConfigUpdates(
    std::function<void()> callback) {
    return _onRemoteConfigUpdate.Subscribe(std::move(callback));
}

void VelmoraSignal::UnsubscribeRemoteConfigUpdates(SubscriptionId id) {
    _onRemoteConfigUpdate.Unsubscribe(id);
}

ValueResult<std::string> VelmoraSignal::GetStringValue(std::string_view name) {
    auto it = _remoteConfig.find(std::string(name));
    if (it == _remoteConfig.end()) {
        return {};
    }
    // A stored empty string still counts as found; only an unknown name gives the default result.
    return {true, it->second};
}

const RequestFactory* VelmoraSignal::RunningRequests() {
    return _context != nullptr ? _context->Requests : nullptr;
}

void VelmoraSignal::Reset() {
    // Pending delays are not cancelled here; they run out and then see that their generation is
    // old.
    ++_generation;
    _isFirstStartPingComplete = false;
    _onRemoteConfigUpdate.Clear();
    _remoteConfig.clear();
    OnStartPingComplete.Clear();
    // Zero marks that no subscription is held, as when Reset comes before the first start ping has
    // finished.
    if (_authorizationSubscription != 0) {
        UserProfile::OnAuthorizationSuccess.Unsubscribe(_authorizationSubscription);
        _authorizationSubscription = 0;
    }
}

}  // namespace VelmoraID
