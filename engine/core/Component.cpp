/*
 * Turns enabling and disabling into lifecycle calls and keeps the world's list of live components
 * in step with them. The _live flag records that membership, and the resting calls pass to the
 * world only while it is set.
 */
#include "core/Component.h"

#include "core/GameObject.h"
#include "core/World.h"

namespace eng {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // On an inactive or dying object only the flag changes; no handler runs.
    if (!_gameObject->ActiveInHierarchy() || _gameObject->_destroying) {
        return;
    }
    World& world = *_gameObject->_world;
    if (enabled) {
        if (!_awoken) {
            _awoken = true;
            Awake();
        }
        // Awake may have disabled the component, deactivated its object or made it live already,
        // so all three are checked again.
        if (_enabled && !_live && _gameObject->ActiveInHierarchy()) {
            _live = true;
            world.RegisterLive(this);
            OnEnable();
        }
    } else if (_live) {
        _live = false;
        world.UnregisterLive(this);
        OnDisable();
    }
}

void Component::SetLateUpdateResting(bool resting, bool counted) {
    if (_live) {
        _gameObject->_world->SetLateUpdateResting(*this, resting, counted);
    }
}

bool Component::IsLateUpdateResting() const {
    return _live && _gameObject->_world->IsLateUpdateResting(*this);
}

float Component::LateUpdateRestedSeconds(bool unscaled) const {
    return _live ? _gameObject->_world->LateUpdateRestedSeconds(*this, unscaled) : 0.0f;
}

}  // namespace eng
