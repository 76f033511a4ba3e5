#pragma once

#include <functional>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class RectTransform;
}  // namespace ui
}  // namespace eng
class PatternView;

// The authoring mode's list of the designer's patterns, each with a delete button.
class PatternPreviewGenerator : public eng::Component {
  public:
    using ViewFactory = std::function<PatternView*(eng::GameObject* parent)>;

    eng::ui::Button* _show = nullptr;
    eng::ui::Button* _hide = nullptr;
    // Where the views go, laid out in a row from the left.
    eng::ui::RectTransform* _content = nullptr;
    float _viewStep = 260.0f;
    // Views per row, and the distance between rows (downward).
    int _perRow = 4;
    float _rowStep = 260.0f;
    ViewFactory _view;
    std::vector<eng::Ref<PatternView>> Views;

    // Clears the views and shows one per pattern of the file.
    void UpdateCurrentPatterns();
    void ClearViews();
    // Only clears the views.
    void ShowPreview();
    // Removes the first pattern with that id from the file and refreshes the list.
    void DeleteElement(int id);

    void Start() override;
};
