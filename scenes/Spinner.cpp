/*
 * Adds each frame's share of the turn to the local Z angle, kept within one turn.
 */
#include "Spinner.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Time.h"

void Spinner::Update() {
    eng::Transform& transform = GetGameObject().GetTransform();
    const float angle =
        transform.LocalRotationZ() + DegreesPerSecond * eng::Time::UnscaledDeltaTime();
    transform.SetLocalRotationZ(std::fmod(angle, 360.0f));
}
