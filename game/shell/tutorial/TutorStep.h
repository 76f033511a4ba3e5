#pragma once

#include <string>

#include "core/Component.h"
#include "shell/tutorial/TutorType.h"

namespace eng::ui {
class RectTransform;
}

// One step of a tutorial script, set with the scene.
class TutorStep : public eng::Component {
  public:
    // The screen rectangle to highlight (a rect beside the highlight frame, whose anchors,
    // position and size the frame takes on); none: the step is shown over the dimmed screen.
    eng::ui::RectTransform* _zone = nullptr;
    // The localization term of the step's text.
    std::string _name;
    // The text's own words for a player on keys or a pad (empty: the same text).
    std::string _keysName;
    std::string _padName;
    TutorType _type = TutorType::TextOnly;
    // Advances the step takes: taps on the next button, or sphere drops in an interactive zone.
    int _interactiveCount = 2;
    // Index of the mascot picture and its speech bubble.
    int _catType = 0;

    TutorType Type() const { return _type; }
    eng::ui::RectTransform* Zone() const { return _zone; }
    const std::string& Name() const { return _name; }
    int CattType() const { return _catType; }
    int InteractiveCount() const { return _interactiveCount; }
};
