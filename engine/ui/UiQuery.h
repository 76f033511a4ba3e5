#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace eng::ui {

class Button;

// What the automation driver reads and presses: the live interface, canvases in drawing order,
// objects in hierarchy order. Positions in reference pixels (origin top-left, y down).
class UiQuery {
  public:
    struct ButtonInfo {
        std::string Path;
        std::string Label;  // text of the first active label at or below the button, or empty
        bool Interactable = false;
        Vector2 Center;
    };
    struct LabelInfo {
        std::string Path;
        std::string Text;
        float Alpha = 1.0f;  // the label's alpha times its canvas groups'
    };
    // Covered: a tap at the button's centre would reach another object (or none), so a player
    // could not press it there.
    enum class PressResult { Pressed, NotFound, Inactive, NotInteractable, Covered };

    // Buttons that are active and enabled.
    static std::vector<ButtonInfo> ActiveButtons();
    // Labels that are active and enabled and have text.
    static std::vector<LabelInfo> ActiveLabels();
    // The button of the object at path ("Canvas/MainMenu/Play"), active or not; null when none.
    static Button* FindButton(std::string_view path);
    // Presses the button at path as a tap at its centre would, and only when such a tap would
    // reach it (with an event system to ask). When covered, `coveredBy` gets the path of what
    // the tap reaches instead (empty when nothing takes it).
    static PressResult PressButton(std::string_view path, std::string* coveredBy = nullptr);
    static const char* PressResultName(PressResult result);
};

}  // namespace eng::ui
