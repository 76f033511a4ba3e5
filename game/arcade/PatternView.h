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

// One pattern of the authoring mode's list: a marker per cell and a delete button.
class PatternView : public eng::Component {
  public:
    using MarkerFactory = std::function<eng::GameObject*(eng::GameObject* parent, bool filled)>;

    eng::ui::RectTransform* _cells = nullptr;
    float _cellStep = 26.0f;
    MarkerFactory _marker;
    eng::ui::Button* _delete = nullptr;
    PatternData Data;

    // Asks the list that shows it to delete a pattern by its id.
    using DeleteRequest = std::function<void(int id)>;

    void SetPattern(const PatternData& data, DeleteRequest onDelete);
    // Asks the list to delete this pattern by its id.
    void Delete();

  private:
    DeleteRequest _onDelete;
    bool _connected = false;
};
