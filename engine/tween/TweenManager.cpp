/*
 * Advances tweens once per frame and tells their listeners when they end. Start builds a shared
 * record that both the manager's list and the Tween handle hold, so a handle stays valid after the
 * manager drops the tween. An ended tween is just marked inactive and leaves the list after an
 * update pass. Natural ends, kills and lost targets go through Finish.
 */
#include "tween/TweenManager.h"

#include <algorithm>
#include <cassert>

#include "core/Time.h"

namespace eng {
namespace {
TweenManager* g_tweens = nullptr;
}

void detail::TweenData::Finish(bool fireComplete) {
    if (!active) {
        return;
    }
    // Cleared before the callbacks, so a Kill from inside one returns at once and completion
    // cannot fire twice.
    active = false;
    if (fireComplete && onComplete) {
        // Moved to a local so that the function stays alive while it runs, even if it sets a new
        // OnComplete.
        auto callback = std::move(onComplete);
        onComplete = nullptr;
        callback();
    }
    if (done) {
        auto source = done;
        source->SetResult();
    }
}

bool Tween::IsActive() const {
    return _data && _data->active;
}

void Tween::Kill(bool complete) {
    if (!_data || !_data->active) {
        return;
    }
    if (complete && !_data->TargetGone()) {
        // A tween killed during its delay has no start value yet, so it is captured before the end
        // value is applied.
        if (!_data->started && _data->begin) {
            _data->begin();
            _data->started = true;
        }
        if (_data->apply) {
            _data->apply(1.0f);
        }
    }
    _data->Finish(complete);
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_data) {
        _data->onComplete = std::move(callback);
    }
    return *this;
}

Task<void> Tween::AsTask() const {
    if (!_data || !_data->active) {
        return CompletedTask();
    }
    // Created on the first request and shared by later ones; a tween nobody awaits goes without
    // it.
    if (!_data->done) {
        _data->done = std::make_shared<TaskCompletionSource<void>>();
    }
    return _data->done->GetTask();
}

// The new manager becomes current and remembers the one it displaced, for its destructor to put
// back.
TweenManager::TweenManager() : _previous(g_tweens) {
    g_tweens = this;
    _tweens.reserve(256);
}

TweenManager::~TweenManager() {
    _tweens.clear();
    _added.clear();
    if (g_tweens == this) {
        g_tweens = _previous;
    }
}

TweenManager& TweenManager::Current() {
    assert(g_tweens != nullptr && "add an eng::TweenManager to the World before starting tweens");
    return *g_tweens;
}

bool TweenManager::HasCurrent() {
    return g_tweens != nullptr;
}

Tween TweenManager::Start(const TweenDef& def, const void* targetId, std::weak_ptr<int> aliveToken,
                          std::function<void()> begin, std::function<void(float)> apply) {
    auto data = std::make_shared<detail::TweenData>();
    data->def = def;
    data->targetId = targetId;
    // An empty weak_ptr also reads as expired, so this flag tells a tween without a token from one
    // whose target died.
    data->hasTargetToken = !aliveToken.expired();
    data->targetAlive = std::move(aliveToken);
    data->begin = std::move(begin);
    data->apply = std::move(apply);
    (_updating ? _added : _tweens).push_back(data);
    return Tween(data);
}

int TweenManager::KillTweensOf(const void* targetId, bool complete) {
    int n = 0;
    for (auto* list : {&_tweens, &_added}) {
        for (auto& t : *list) {
            if (t->active && t->targetId == targetId) {
                Tween(t).Kill(complete);
                ++n;
            }
        }
    }
    return n;
}

void TweenManager::KillAll() {
    for (auto* list : {&_tweens, &_added}) {
        for (auto& t : *list) {
            Tween(t).Kill(false);
        }
    }
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    for (const auto* list : {&_tweens, &_added}) {
        for (const auto& t : *list) {
            n += t->active ? 1 : 0;
        }
    }
    return n;
}

void TweenManager::OnAfterUpdate() {
    // From here Start fills _added, so _tweens does not grow during the loop and a tween started
    // by a callback first advances next frame.
    _updating = true;
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        // Hold a reference: a callback may kill or start tweens.
        std::shared_ptr<detail::TweenData> t = _tweens[i];
        if (!t->active) {
            continue;
        }
        if (t->TargetGone()) {
            // The completion callback is skipped, but awaiters still resume.
            t->Finish(false);
            continue;
        }
        t->elapsed += t->def.Time == TimeKind::Scaled ? scaled : unscaled;
        float local = t->elapsed - t->def.Delay;
        if (local < 0.0f) {
            continue;
        }
        if (!t->started) {
            t->started = true;
            if (t->begin) {
                t->begin();
            }
        }
        float duration = t->def.Duration;
        // A zero duration finishes on its first step and avoids the division.
        float progress = duration <= 0.0f ? 1.0f : std::min(1.0f, local / duration);
        // Odd passes of a yoyo run back, so one with two loops ends at its start value.
        bool backwards = t->def.Loop == LoopType::Yoyo && (t->loopsDone % 2) == 1;
        float eased = Evaluate(t->def.Easing, progress);
        t->apply(backwards ? 1.0f - eased : eased);
        if (progress >= 1.0f) {
            ++t->loopsDone;
            // Time beyond the end carries into the next loop: with delay 0.5, duration 1 and
            // elapsed 1.6, local is 1.1 and elapsed becomes 0.6, past the delay and 0.1 into the
            // loop.
            if (t->def.Loops < 0 || t->loopsDone < t->def.Loops) {
                // The start value stays captured: a restart replays from it.
                t->elapsed = t->def.Delay + (local - duration);
            } else {
                t->Finish(true);
            }
        }
    }
    _updating = false;
    std::erase_if(_tweens, [](const auto& t) { return !t->active; });
    for (auto& t : _added) {
        _tweens.push_back(std::move(t));
    }
    _added.clear();
}

}  // namespace eng
