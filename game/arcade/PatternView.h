#pragma once

#include <functional>
#include <vector>

#include "arcade/PatternData.h"
#include "core/Component.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class RectTransform;
}  // namespace ui
}  // namespace eng
class PatternPreviewGenerator;

// One pattern of the authoring mode's list: a marker per cell and a delete button.
class PatternView : public eng::Component {
  public:
    using MarkerFactory = std::function<eng::GameObject*(eng::GameObject* parent, bool filled)>;

    eng::ui::RectTransform* _cells = nullptr;
    float _cellStep = 26.0f;
    MarkerFactory _marker;
    eng::ui::Button* _delete = nullptr;
    PatternData Data;

    void SetPattern(const PatternData& data, PatternPreviewGenerator* generator);
    // Asks the list to delete this pattern by its id.
    void Delete();

  private:
    PatternPreviewGenerator* _generator = nullptr;
    bool _connected = false;
};
