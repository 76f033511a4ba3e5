/*
 * Reads the mouth value every frame and switches the mouth objects only when the rounded number
 * changes.
 */
#include "merge/LeapSingHelper.h"

#include "core/GameObject.h"
#include "core/Math.h"
#include "render/Animator.h"

void LeapSingHelper::Update() {
    if (_animator != nullptr) {
        // A value of 1.6 selects mouth 2.
        CurrentStatess = eng::math::RoundToInt(
            _animator->GetValue(mouthValue, static_cast<float>(CurrentStatess)));
    }
    if (CurrentStatess != _currentMouth) {
        _currentMouth = CurrentStatess;
        SetMouth(CurrentStatess);
    }
}

void LeapSingHelper::OnValidate() {
    if (_editMode) {
        SetMouth(CurrentStatess);
    }
}

void LeapSingHelper::SetMouth(int i) {
    // An index outside the list, such as -1, leaves every mouth inactive.
    for (std::size_t m = 0; m < _mouths.size(); ++m) {
        if (_mouths[m] != nullptr) {
            _mouths[m]->SetActive(static_cast<int>(m) == i);
        }
    }
}
