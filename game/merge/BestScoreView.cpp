/*
 * Polls the saved record and the live score on every update, and keeps the last number and
 * language drawn to decide whether the label must be rebuilt.
 */
#include "merge/BestScoreView.h"

#include <algorithm>

#include "persistence/PlayerRecord.h"
#include "persistence/SaveData.h"
#include "merge/ScoreListner.h"
#include "services/ILocalization.h"
#include "services/Services.h"
#include "shell/panels/LocalizedLabel.h"
#include "ui/Text.h"

void BestScoreView::Update() {
    if (_text == nullptr) {
        return;
    }
    const SaveData* record = PlayerRecord::Get();
    // A missing record or score keeper counts as 0; a record of 120 and a running score of 150
    // give 150.
    const int best =
        std::max(record != nullptr ? record->Record : 0, _score != nullptr ? _score->Score() : 0);
    const std::string& language = eng::Services::Localization().CurrentLanguage();
    // _shown starts at -1, so a best of 0 is still written the first time.
    if (best == _shown && language == _language) {
        return;
    }
    _shown = best;
    _language = language;
    _text->SetText(
        LocalizedLabel::Format(LocalizedLabel::Translate("best_header"), std::to_string(best)));
}
