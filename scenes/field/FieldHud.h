#pragma once

namespace eng {
class GameObject;
class Transform;
namespace ui {
class Text;
}
}  // namespace eng
class InputController;
class NextSphereShower;
class ScoreListner;
class UiHider;

// The interface over the glass, in reference pixels, on a rectangle stretched over hudParent
// (itself stretched over the canvas): the full-field tap and drag area (first, so the game panel's
// buttons added after the field sit on top of it), the score pill, the next-sphere marker with its
// five slots, the combo label and the stamp that only the end-of-game picture shows.
class FieldHud {
  public:
    struct Parts {
        // "FieldHud", stretched over hudParent; carries the hider.
        eng::GameObject* Root = nullptr;
        InputController* Input = nullptr;
        eng::GameObject* ScorePanel = nullptr;
        ScoreListner* Score = nullptr;
        eng::ui::Text* ScoreLabel = nullptr;
        eng::ui::Text* StampScoreLabel = nullptr;
        eng::ui::Text* ComboLabel = nullptr;
        NextSphereShower* NextSphere = nullptr;
        UiHider* Hider = nullptr;
        // Where the arcade's chest picture flies to.
        eng::Transform* ChestSlot = nullptr;
    };

    static constexpr int SLOTS = 5;

    static Parts Build(eng::GameObject* hudParent);
};
