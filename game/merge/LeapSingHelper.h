#pragma once

#include <string>
#include <vector>

#include "core/Component.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

// Shows one mouth shape of a face at a time, following the mouth value its face animation drives.
class LeapSingHelper : public eng::Component {
  public:
    std::vector<eng::GameObject*> _mouths;
    int _currentMouth = 0;
    bool _editMode = false;
    // The mouth to show; the animator's value `mouthValue` drives it when an animator is set.
    int CurrentStatess = 0;
    eng::Animator* _animator = nullptr;
    std::string mouthValue = "mouth";

    // Activates exactly mouth i.
    void SetMouth(int i);
    // Authoring: applies CurrentStatess at once when _editMode is set.
    void OnValidate();

    void Update() override;
};
