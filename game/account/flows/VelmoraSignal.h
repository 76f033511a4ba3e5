#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "account/net/ReplyRecords.h"
#include "account/net/ResponseContext.h"
#include "account/net/ValueResult.h"
#include "async/Task.h"
#include "core/Event.h"

namespace VelmoraID {

struct Context;
class RequestFactory;

// Tells the account service that the app runs and who plays: a start ping when the module has
// started and after every sign-in, and an activity ping every 5 minutes of scaled game time while
// a user is signed in (the wait stands still while the time scale is 0). Ping replies may push
// text values, which are merged into this run's remote values. A failed ping is not shown and
// never stops the loop. Its data is static; the instance only starts it.
class VelmoraSignal {
  public:
    static constexpr int TIME_PING_INTERVAL_MINUTES = 5;
    using SubscriptionId = eng::Event<>::SubscriptionId;

    // Raised after each start ping whose reply was read and merged.
    inline static eng::Event<> OnStartPingComplete;
    static bool IsFirstStartPingComplete() { return _isFirstStartPingComplete; }

    // The start ping, then the activity loop, then a start ping after every sign-in, with the
    // request builders of the running module's context (kept until ForgetContext). Returns at
    // once; once per process.
    void Initialize(const Context& context);
    eng::Task<ResponseContext<PingResult>> PingStart();
    // Sends nothing while nobody is signed in. `data` without a value is sent as JSON null.
    eng::Task<ResponseContext<PingResult>> PingActivity(std::optional<StringMap> data);
    // One cycle of the activity loop: wait, ping, start the next cycle. Not awaited.
    void StartTimerPingActivity();
    // Adds or replaces each pair, then tells the subscribers (once, also for an empty map).
    void UpdateRemoteConfig(const StringMap& map);

    static SubscriptionId SubscribeRemoteConfigUpdates(std::function<void()> callback);
    static void UnsubscribeRemoteConfigUpdates(SubscriptionId id);
    static ValueResult<std::string> GetStringValue(std::string_view name);

    // Stops running loops and forgets every value and listener (tests).
    static void Reset();
    // The module's context is going: pings from now on send nothing.
    static void ForgetContext() { _context = nullptr; }

  private:
    static eng::Task<ResponseContext<PingResult>> SendStartPing();
    static eng::Task<ResponseContext<PingResult>> SendActivityPing(std::optional<StringMap> data);
    static eng::Task<void> ActivityCycle(std::uint64_t generation);
    static void Merge(const StringMap& map);

    // The running module's request builders; null before start-up and after ForgetContext.
    static const RequestFactory* RunningRequests();

    inline static const Context* _context = nullptr;
    inline static bool _isFirstStartPingComplete = false;
    inline static eng::Event<> _onRemoteConfigUpdate;
    inline static StringMap _remoteConfig;
    inline static std::uint64_t _generation = 0;
    inline static eng::Event<>::SubscriptionId _authorizationSubscription = 0;
};

}  // namespace VelmoraID
