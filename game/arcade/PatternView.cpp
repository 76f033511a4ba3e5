/*
 * Draws one pattern as markers and passes presses of the delete button to the callback given to
 * SetPattern.
 */
#include "arcade/PatternView.h"

#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"

#include <utility>

void PatternView::SetPattern(const PatternData& data, DeleteRequest onDelete) {
    Data = data;
    _onDelete = std::move(onDelete);
    if (_marker && _cells != nullptr) {
        for (int x = 0; x < data.Pattern.X(); ++x) {
            for (int y = 0; y < data.Pattern.Y(); ++y) {
                // Empty cells get a marker too, with filled false. At a step of 26, cell (2, 1)
                // sits at (52, 26).
                eng::GameObject* marker =
                    _marker(&_cells->GetGameObject(), data.Pattern.At(x, y) == 1);
                if (auto* rect = marker != nullptr ? marker->GetComponent<eng::ui::RectTransform>()
                                                   : nullptr) {
                    rect->SetAnchoredPosition(
                        {_cellStep * static_cast<float>(x), _cellStep * static_cast<float>(y)});
                }
            }
        }
    }
    // A second SetPattern must not subscribe again, or one press would call Delete twice.
    if (_delete != nullptr && !_connected) {
        _delete->OnClick.Subscribe(this, &PatternView::Delete);
        _connected = true;
    }
}

void PatternView::Delete() {
    if (_onDelete) {
        _onDelete(Data.Id);
    }
}
