#include "arcade/RoadmapLevelBtn.h"

#include <algorithm>
#include <string>

#include "core/GameObject.h"
#include "persistence/PlayerRecord.h"
#include "persistence/SaveData.h"
#include "ui/Image.h"
#include "ui/Text.h"

void RoadmapLevelBtn::Configure(int lvl, bool boss) {
    LvlNumber = lvl;
    IsBoss = boss;
    if (_lvlNum != nullptr) {
        _lvlNum->SetText(std::to_string(lvl + 1));
    }
    if (_bossBtn != nullptr) {
        _bossBtn->SetActive(boss);
    }
    if (_defaultBtn != nullptr) {
        _defaultBtn->SetActive(!boss);
    }
    const SaveData* record = PlayerRecord::Get();
    IsCompleted = record != nullptr &&
                  std::find(record->CompletedLevels.begin(), record->CompletedLevels.end(), lvl) !=
                      record->CompletedLevels.end();
    if (!boss && _defaultBtnImage != nullptr) {
        _defaultBtnImage->SetSprite(IsCompleted ? _completed : _default);
    }
}
