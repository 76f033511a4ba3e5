/*
 * Rations sphere extensions by kind. Boot stamps each configured kind with the current time in
 * _timers; GetRandomEx picks one template, compares its kind's stamp with the cool-down and, when
 * due, builds an instance from the template's prefab and renews the stamp. Timers and
 * RestoreTimers carry the stamps out and back in as a plain list in the order of the map's keys.
 */
#include "boosters/ExtentionsController.h"

#include <set>
#include <string>

#include "boosters/SphereExtentions.h"
#include "core/Clock.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Random.h"
#include "core/Resources.h"
#include "core/Transform.h"

namespace {
constexpr double TICKS_PER_SECOND = 1e7;
}  // namespace

eng::Task<void> ExtentionsController::Boot() {
    eng::Ref<ExtentionsController> self(this);
    // Set before the wait, so the controller can be found while it is still booting; on a first
    // boot _timers is empty until then and GetRandomEx returns null.
    Current = this;
    co_await BaseBoot::Boot();
    if (!self) {
        co_return;
    }
    _timers.clear();
    if (_extxentions.empty()) {
        eng::Log::Error("No sphere extension templates are configured");
    }
    std::set<SphereExtentionsType> seen;
    const eng::DateTime now = eng::Clock::UtcNow();
    for (const SphereExtentions* ex : _extxentions) {
        if (ex == nullptr) {
            continue;
        }
        // Templates of one kind share a single stamp, and so one cool-down. The duplicate is
        // logged but stays in the draw.
        if (!seen.insert(ex->_type).second) {
            eng::Log::Error(std::string("Sphere extension kind ") +
                            SphereExtentionsTypeName(ex->_type) + " is configured twice");
        }
        _timers[ex->_type] = now;
    }
}

ISphereExtention* ExtentionsController::GetRandomEx() {
    if (_extxentions.empty()) {
        return nullptr;
    }
    // A single template is no choice: the shared random sequence is spent only on real ones.
    const int count = static_cast<int>(_extxentions.size());
    const int pick = count == 1 ? 0 : eng::Random::Range(0, count);
    const SphereExtentions* ex = _extxentions[static_cast<std::size_t>(pick)];
    if (ex == nullptr) {
        return nullptr;
    }
    auto timer = _timers.find(ex->_type);
    if (timer == _timers.end()) {
        return nullptr;
    }
    const eng::DateTime now = eng::Clock::UtcNow();
    const double seconds =
        static_cast<double>(now.Ticks() - timer->second.Ticks()) / TICKS_PER_SECOND;
    // A difference of 600,000,000 ticks is 60 seconds, which a delay of 60 still refuses: the
    // delay must be exceeded. A clock that was set back gives a negative value and is refused too.
    if (seconds <= static_cast<double>(ex->_secondsDelay)) {
        return nullptr;
    }
    eng::GameObject* object = eng::Resources::Instantiate(ex->_prefab);
    auto* instance = object != nullptr ? object->GetComponent<SphereExtentions>() : nullptr;
    if (instance == nullptr) {
        eng::Log::Error("The extension prefab \"" + ex->_prefab + "\" has no extension");
        if (object != nullptr) {
            eng::GameObject::Destroy(object);
        }
        return nullptr;
    }
    // Renewed only once an instance exists, so a prefab that fails does not use up the cool-down.
    timer->second = now;
    object->GetTransform().SetPosition(ex->GetTransform().Position());
    return instance;
}

std::vector<eng::DateTime> ExtentionsController::Timers() const {
    std::vector<eng::DateTime> out;
    for (const auto& entry : _timers) {
        out.push_back(entry.second);
    }
    return out;
}

void ExtentionsController::RestoreTimers(const std::vector<eng::DateTime>& timers) {
    std::size_t i = 0;
    for (auto& entry : _timers) {
        // The list carries no kinds, so it fits only the same set of kinds it was taken from. A
        // shorter list leaves the remaining stamps as they are, and surplus entries are ignored.
        if (i < timers.size()) {
            entry.second = timers[i++];
        }
    }
}

void ExtentionsController::OnDestroy() {
    // A controller that booted later may already have taken Current, and its entry must survive
    // this one's end.
    if (Current == this) {
        Current = nullptr;
    }
}
