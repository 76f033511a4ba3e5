#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/FrameSystem.h"
#include "tween/Tween.h"

namespace eng {

namespace detail {
struct TweenData {
    TweenDef def;
    const void* targetId = nullptr;
    std::weak_ptr<int> targetAlive;
    bool hasTargetToken = false;
    // Called once when the tween starts (after its delay) to capture the start value.
    std::function<void()> begin;
    // Applies eased progress p (0..1, may overshoot for back easings).
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    std::shared_ptr<TaskCompletionSource<void>> done;
    float elapsed = 0.0f;
    int loopsDone = 0;
    bool started = false;
    bool active = true;

    bool TargetGone() const { return hasTargetToken && targetAlive.expired(); }
    void Finish(bool fireComplete);
};
}  // namespace detail

// Runs every tween once per frame after the components' Update. Add it to the World as a system;
// the latest created is current. Tweens on a destroyed target stop silently.
class TweenManager : public FrameSystem {
  public:
    TweenManager();
    ~TweenManager() override;
    static TweenManager& Current();
    static bool HasCurrent();

    // Starts a tween; begin captures the start value when the tween starts, apply writes the value
    // for eased progress. targetId identifies the target for KillTweensOf; aliveToken (optional)
    // stops the tween once the target object is destroyed.
    Tween Start(const TweenDef& def, const void* targetId, std::weak_ptr<int> aliveToken,
                std::function<void()> begin, std::function<void(float)> apply);
    // Kills every tween started with this target id.
    int KillTweensOf(const void* targetId, bool complete = false);
    void KillAll();
    std::size_t ActiveCount() const;

    void OnAfterUpdate() override;

  private:
    std::vector<std::shared_ptr<detail::TweenData>> _tweens;
    std::vector<std::shared_ptr<detail::TweenData>> _added;
    bool _updating = false;
    TweenManager* _previous = nullptr;
};

}  // namespace eng
