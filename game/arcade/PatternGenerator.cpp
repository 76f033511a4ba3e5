/*
 * Lets a designer draw a wall on a grid of toggles and save it. CreateField fills Toggles column
 * by column, and ToggleAt relies on that order to find a cell for Read and ShowPreview. Saving
 * reads the toggles into a grid, hands it to LevelAuthoringFiles and then has the preview list
 * reload from the file.
 */
#include "arcade/PatternGenerator.h"

#include <string>

#include "arcade/LevelAuthoringFiles.h"
#include "arcade/PatternPreviewGenerator.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"
#include "ui/Toggle.h"

void PatternGenerator::Start() {
    if (_clear != nullptr) {
        _clear->OnClick.Subscribe(this, &PatternGenerator::CreateField);
    }
    if (_apply != nullptr) {
        _apply->OnClick.Subscribe(this, &PatternGenerator::CreatePattern);
    }
    CreateField();
}

void PatternGenerator::CreateField() {
    for (const eng::Ref<eng::ui::Toggle>& ref : Toggles) {
        if (eng::ui::Toggle* toggle = ref.Get()) {
            // Destroyed at once rather than at the end of the frame, so the old toggles are gone
            // before new ones are made under the same parent.
            eng::GameObject::DestroyImmediate(&toggle->GetGameObject());
        }
    }
    Toggles.clear();
    if (!_toggle || _field == nullptr) {
        return;
    }
    for (int x = 0; x < _gridSize.x; ++x) {
        for (int y = 0; y < _gridSize.y; ++y) {
            eng::ui::Toggle* toggle = _toggle(&_field->GetGameObject());
            if (toggle == nullptr) {
                continue;
            }
            toggle->GetGameObject().SetName("Cell" + std::to_string(x) + "_" + std::to_string(y));
            if (auto* rect = toggle->GetGameObject().GetComponent<eng::ui::RectTransform>()) {
                // With the default steps and origin, cell (2, 1) sits at (220, 110).
                rect->SetAnchoredPosition({_origin.x + _cellStep.x * static_cast<float>(x),
                                           _origin.y + _cellStep.y * static_cast<float>(y)});
            }
            toggle->SetIsOnWithoutNotify(false);
            Toggles.emplace_back(toggle);
        }
    }
}

eng::ui::Toggle* PatternGenerator::ToggleAt(int x, int y) const {
    // Must match the loop order in CreateField: in an 8 by 6 grid, cell (2, 3) is at 2 * 6 + 3 =
    // 15.
    const std::size_t index = static_cast<std::size_t>(x * _gridSize.y + y);
    return index < Toggles.size() ? Toggles[index].Get() : nullptr;
}

CellGrid PatternGenerator::Read() const {
    CellGrid grid(_gridSize.x, _gridSize.y);
    for (int x = 0; x < _gridSize.x; ++x) {
        for (int y = 0; y < _gridSize.y; ++y) {
            const eng::ui::Toggle* toggle = ToggleAt(x, y);
            // A cell whose toggle is gone reads as 0.
            grid.At(x, y) = toggle != nullptr && toggle->IsOn() ? 1 : 0;
        }
    }
    return grid;
}

void PatternGenerator::CreatePattern() {
    std::string error;
    std::optional<int> id = LevelAuthoringFiles::AddPattern(Read(), error);
    // A failed save leaves the toggles as drawn, so the designer can try again.
    if (!id) {
        eng::Log::Error("Pattern not saved: " + error);
        return;
    }
    eng::Log::Info("Pattern " + std::to_string(*id) + " saved");
    if (_preview != nullptr) {
        _preview->UpdateCurrentPatterns();
    }
}

void PatternGenerator::ShowPreview(const CellGrid& data) {
    if (_preview != nullptr) {
        _preview->ClearViews();
    }
    for (int x = 0; x < _gridSize.x; ++x) {
        for (int y = 0; y < _gridSize.y; ++y) {
            if (eng::ui::Toggle* toggle = ToggleAt(x, y)) {
                // The bounds are tested before At, so data may differ in size from the grid: cells
                // outside data turn off, and data beyond the grid is not shown.
                const bool on = x < data.X() && y < data.Y() && data.At(x, y) == 1;
                toggle->SetIsOnWithoutNotify(on);
            }
        }
    }
}
