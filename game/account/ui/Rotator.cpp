/*
 * Advances an object's z rotation a little on each update, doing nothing once the object is gone.
 */
#include "account/ui/Rotator.h"

#include "core/GameObject.h"
#include "core/Time.h"

namespace VelmoraID {

Rotator::Rotator(const Def& def)
    : _rotable(def.Rotable), _direction(def.Direction), _speed(def.Speed) {}

void Rotator::Update() {
    if (auto* rotable = _rotable.Get()) {
        auto& transform = rotable->GetTransform();
        // With the defaults, a 0.02 s frame adds -1 × 270 × 0.02 = -5.4 degrees.
        transform.SetLocalRotationZ(transform.LocalRotationZ() +
                                    _direction.z * _speed * eng::Time::DeltaTime());
    }
}

}  // namespace VelmoraID
