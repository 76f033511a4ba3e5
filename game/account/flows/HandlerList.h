#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "core/Event.h"
#include "core/Object.h"

namespace VelmoraID {

// A state's handlers on its window's controls, detached together when the state is left. Each
// subscription remembers the component that owns its event, so a control that is already gone
// is skipped.
class HandlerList {
  public:
    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;
    ~HandlerList() { Clear(); }

    // `owner` owns `event` (a button, a field).
    template <class... Args>
    void Add(eng::Object* owner, eng::Event<Args...>& event,
             std::type_identity_t<std::function<void(Args...)>> handler) {
        if (owner == nullptr) {
            return;
        }
        auto id = event.Subscribe(std::move(handler));
        eng::Ref<eng::Object> alive(owner);
        auto* target = &event;
        _detach.push_back([alive, target, id] {
            if (alive) {
                target->Unsubscribe(id);
            }
        });
    }

    void Clear() {
        for (auto& detach : _detach) {
            detach();
        }
        _detach.clear();
    }

  private:
    std::vector<std::function<void()>> _detach;
};

}  // namespace VelmoraID
