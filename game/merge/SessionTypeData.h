#pragma once

#include <vector>

#include "common/GameType.h"

namespace eng {
class GameObject;
}
class InputController;

// The objects of one play mode: each of SessionObjects carries one ISession; the mode's aiming
// input is started with them.
struct SessionTypeData {
    ::GameType GameType = ::GameType::Default;
    std::vector<eng::GameObject*> SessionObjects;
    ::InputController* InputController = nullptr;
};
