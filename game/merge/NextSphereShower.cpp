/*
 * Moves the marker to the slot for the next rank, reparenting it first and then sliding it.
 */
#include "merge/NextSphereShower.h"

#include "core/Log.h"
#include "core/Transform.h"
#include "tween/Tweens.h"
#include "ui/RectTransform.h"
#include "ui/UiTweens.h"

void NextSphereShower::SetPoseFromRank(std::optional<int> rank) {
    if (!rank || _hendler == nullptr) {
        return;
    }
    // Drawn ranks start at -1, hence the shift: -1 picks slot 0 and 3 picks slot 4, so the full
    // range needs five entries.
    const int slot = *rank + 1;
    if (slot < 0 || static_cast<std::size_t>(slot) >= _positions.size() ||
        _positions[static_cast<std::size_t>(slot)] == nullptr) {
        eng::Log::Error("No next-sphere slot " + std::to_string(slot));
        return;
    }
    eng::ui::RectTransform& target = *_positions[static_cast<std::size_t>(slot)];
    _hendler->GetTransform().SetParent(&target.GetTransform(), true);
    eng::uitweens::AnchorPos(*_hendler, target.AnchoredPosition(), eng::tweens::Def(MOVE_SECONDS));
}
