#pragma once

#include <vector>

#include "field/FieldBuilder.h"
#include "merge/SessionTypeData.h"

namespace eng {
class GameObject;
}
class CustomGrid;
class GameArcade;
class TutorBrain;
class RewardBeforeEnd;
class TestBlockGenerator;
class WinArcadePanel;

// The arcade's play field: a glass of its own with the block grid, the generator, the bosses
// and the chest slot, its session and aiming input, and the level counter over the glass.
class ArcadeMode {
  public:
    struct Def {
        RewardBeforeEnd* SecondChance = nullptr;
        WinArcadePanel* Win = nullptr;
        TutorBrain* Tutor = nullptr;
    };

    struct Parts {
        FieldBuilder::FieldParts Field;
        GameArcade* Session = nullptr;
        CustomGrid* Grid = nullptr;
        TestBlockGenerator* Generator = nullptr;
        // Shown only in the arcade (the session switcher's level counter).
        eng::GameObject* LvlCounter = nullptr;
        SessionTypeData Entry;
    };

    static Parts Build(eng::GameObject* worldParent, eng::GameObject* hudParent, const Def& def);
    // Adds the arcade to a switcher built for the endless game.
    static void AddTo(SessionsControl& control, const Parts& arcade);
};
