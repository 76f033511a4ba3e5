#pragma once

#include <memory>
#include <string>
#include <vector>

#include "async/Task.h"
#include "core/Event.h"
#include "core/Object.h"

namespace eng {
struct AuthResult;
class IGameServices;
}  // namespace eng
class BaseBoot;
class LocalSave;

// What the start-up orchestrator leaves running once its own object is gone: boots the save
// module and the audio controller, signs the player in, has the record restored, then boots the
// other modules on every restore. Keeps the focus rule (time scale 1 with focus, 0 without) for
// as long as the save module lives. Made and started by CustomStart; keeps itself alive through
// its subscriptions.
class StartupFlow : public std::enable_shared_from_this<StartupFlow> {
  public:
    StartupFlow(LocalSave* saves, BaseBoot* audio, const std::vector<BaseBoot*>& booters);
    ~StartupFlow();
    StartupFlow(const StartupFlow&) = delete;
    StartupFlow& operator=(const StartupFlow&) = delete;

    // The sign-in flow; runs to its end on its own.
    eng::Task<void> Run();
    // Starts, without waiting, every listed module not booted yet; then drops the blocker.
    void BootAll();
    // Focus: time scale 1 when gained, 0 when lost.
    static void ApplyFocus(bool hasFocus);
    // From now on follows the application's focus changes.
    void FollowFocus();

  private:
    void TryAuth();
    void OnAuthStatusChange(const eng::AuthResult& result, const std::string& error);
    void Restore();

    eng::Ref<LocalSave> _saves;
    eng::Ref<BaseBoot> _audio;
    std::vector<eng::Ref<BaseBoot>> _booters;
    eng::IGameServices* _authServices = nullptr;
    eng::Event<const eng::AuthResult&, const std::string&>::SubscriptionId _authSubscription = 0;
    eng::Event<bool>::SubscriptionId _focusSubscription = 0;
};
