/*
 * Shows the stored patterns as rows of views and rebuilds them after a deletion. Start ties the
 * two buttons to UpdateCurrentPatterns and ClearViews. Each view gets a callback into
 * DeleteElement, which changes the file and then loads the list again, so the views follow the
 * file.
 */
#include "arcade/PatternPreviewGenerator.h"

#include <string>

#include "arcade/LevelAuthoringFiles.h"
#include "arcade/PatternView.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"

void PatternPreviewGenerator::Start() {
    if (_show != nullptr) {
        _show->OnClick.Subscribe(this, &PatternPreviewGenerator::UpdateCurrentPatterns);
    }
    if (_hide != nullptr) {
        _hide->OnClick.Subscribe(this, &PatternPreviewGenerator::ClearViews);
    }
}

void PatternPreviewGenerator::ClearViews() {
    // At the end of the frame: a view's own delete button may be what asked for this.
    for (const eng::Ref<PatternView>& ref : Views) {
        if (PatternView* view = ref.Get()) {
            // Destruction waits for the end of the frame, so the view is hidden now; otherwise it
            // would overlap the rebuilt list until then.
            view->GetGameObject().SetActive(false);
            eng::GameObject::Destroy(&view->GetGameObject());
        }
    }
    Views.clear();
}

void PatternPreviewGenerator::ShowPreview() {
    ClearViews();
}

void PatternPreviewGenerator::UpdateCurrentPatterns() {
    // Clearing comes before loading, so a failed load leaves the list empty.
    ClearViews();
    std::string error;
    std::optional<std::vector<PatternData>> patterns = LevelAuthoringFiles::LoadPatterns(error);
    if (!patterns) {
        eng::Log::Error(error);
        return;
    }
    if (!_view || _content == nullptr) {
        return;
    }
    int index = 0;
    for (const PatternData& pattern : *patterns) {
        // Keeps the remainder and division below from dividing by zero.
        const int perRow = _perRow > 0 ? _perRow : 1;
        // With 4 per row and both steps 260, index 5 lands in column 1 of row 1, at (260, -260).
        const float x = _viewStep * static_cast<float>(index % perRow);
        const float y = -_rowStep * static_cast<float>(index / perRow);
        ++index;
        PatternView* view = _view(&_content->GetGameObject());
        if (view == nullptr) {
            continue;
        }
        if (auto* rect = view->GetGameObject().GetComponent<eng::ui::RectTransform>()) {
            rect->SetAnchoredPosition({x, y});
        }
        view->SetPattern(pattern, [this](int id) { DeleteElement(id); });
        Views.emplace_back(view);
    }
}

void PatternPreviewGenerator::DeleteElement(int id) {
    std::string error;
    if (!LevelAuthoringFiles::DeletePattern(id, error)) {
        eng::Log::Error("Pattern not deleted: " + error);
        return;
    }
    UpdateCurrentPatterns();
}
