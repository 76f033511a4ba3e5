/*
 * Works out a dot's state from the player's record and then sets its number, look and size.
 * Completion is decided first and rules out both current and locked. Configure sets all the state
 * flags anew, so the visuals must be chosen after them.
 */
#include "arcade/RoadmapLevelBtn.h"

#include <algorithm>
#include <string>

#include "core/GameObject.h"
#include "core/Transform.h"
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
    // Without a record nothing is completed and level 0 is the current one.
    const int reached = record != nullptr ? record->CurrentLevel : 0;
    // With CurrentLevel 4 and levels 0, 1 and 3 completed, 4 is current, 5 is locked, and 2 has
    // none of the three flags.
    IsCurrent = !IsCompleted && lvl == reached;
    IsLocked = !IsCompleted && lvl > reached;
    if (!boss && _defaultBtnImage != nullptr) {
        // A level passed over without being completed stays open, in the current level's colour.
        _defaultBtnImage->SetSprite(IsCompleted ? _completed : (IsLocked ? _default : _current));
    }
    if (_bossBtnImage != nullptr) {
        _bossBtnImage->SetColor(IsLocked ? eng::Color::Hex(0x8E8AA6) : eng::Color::White());
    }
    if (_lockBadge != nullptr) {
        _lockBadge->SetActive(boss && IsLocked);
    }
    if (_lvlNum != nullptr) {
        // The locked look's padlock says it better than the number.
        _lvlNum->GetGameObject().SetActive(!IsLocked || boss);
    }
    // Written in both cases, so a dot that is no longer current returns to normal size.
    const float scale = IsCurrent ? CURRENT_SCALE : 1.0f;
    GetTransform().SetLocalScale({scale, scale, 1.0f});
}
