#pragma once

#include <functional>
#include <vector>

#include "arcade/CellGrid.h"
#include "core/Component.h"
#include "core/Object.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class RectTransform;
class Toggle;
}  // namespace ui
}  // namespace eng
class PatternPreviewGenerator;

// The authoring mode's pattern editor: a grid of toggles, one per cell, laid out like the level
// grid (row 0 at the bottom). Apply appends the drawn pattern to the designer's pattern file.
class PatternGenerator : public eng::Component {
  public:
    using ToggleFactory = std::function<eng::ui::Toggle*(eng::GameObject* parent)>;

    Vector2Int _gridSize{8, 6};
    // Canvas units between cell centres, and where cell (0, 0) sits in the field.
    eng::Vector2 _cellStep{110.0f, 110.0f};
    eng::Vector2 _origin{};
    eng::ui::RectTransform* _field = nullptr;
    // The toggle template.
    ToggleFactory _toggle;
    eng::ui::Button* _clear = nullptr;
    eng::ui::Button* _apply = nullptr;
    PatternPreviewGenerator* _preview = nullptr;
    std::vector<eng::Ref<eng::ui::Toggle>> Toggles;

    // Removes old toggles and creates X × Y new ones, all off.
    void CreateField();
    // Appends the drawn pattern to "/patterns.json" and refreshes the preview list.
    void CreatePattern();
    // Clears the preview list and shows data on the toggles.
    void ShowPreview(const CellGrid& data);
    CellGrid Read() const;
    eng::ui::Toggle* ToggleAt(int x, int y) const;

    void Start() override;
};
