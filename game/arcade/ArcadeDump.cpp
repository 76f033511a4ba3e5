/*
 * Takes a read-only snapshot of the arcade level as JSON for automation. Capture starts from the
 * current GameArcade and gathers blocks, boss, window, chest and waiting sphere in turn. Parts
 * that do not apply stay null, so the set of keys is the same for each level in play.
 */
#include "arcade/ArcadeDump.h"

#include "arcade/ArcadeBlock.h"
#include "arcade/Boss.h"
#include "arcade/Chest.h"
#include "arcade/CustomGrid.h"
#include "arcade/GameArcade.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "merge/SphereView.h"

eng::Json ArcadeDump::Capture(const ToReference& toReference) {
    const GameArcade* arcade = GameArcade::Current;
    if (arcade == nullptr) {
        return eng::Json{{"level", nullptr}};
    }
    eng::Json blocks = eng::Json::array();
    for (const eng::Ref<ArcadeBlock>& ref : arcade->CurrentBlocks) {
        const ArcadeBlock* block = ref.Get();
        // Covers blocks that are gone as well as those marked as destroyed but still listed.
        if (block == nullptr || block->IsDestroyed()) {
            continue;
        }
        const eng::Vector3 p = block->GetTransform().Position();
        blocks.push_back({{"x", eng::json::FloatValue(p.x)},
                          {"y", eng::json::FloatValue(p.y)},
                          {"hp", block->CurrentHp()},
                          {"cell", {block->CurrentData().pose.x, block->CurrentData().pose.y}},
                          {"tap_x", eng::json::FloatValue(toReference(p).x)}});
    }
    eng::Json bossHp = nullptr;
    eng::Json bossTap = nullptr;
    if (arcade->IsBoss) {
        const int id = arcade->GetBossId();
        // The id is checked against the list before use; if it does not fit or the slot is empty,
        // both boss values stay null.
        if (id >= 0 && id < static_cast<int>(arcade->_bosses.size())) {
            const Boss* boss = arcade->_bosses[static_cast<std::size_t>(id)];
            if (boss != nullptr) {
                bossHp = boss->BossHP();
                bossTap = eng::json::FloatValue(toReference(boss->GetTransform().Position()).x);
            }
        }
    }
    eng::Json window = nullptr;
    if (arcade->WindowData) {
        window = {arcade->WindowData->Poses.x, arcade->WindowData->Poses.y};
    }
    bool chestTaken = false;
    if (arcade->_grid != nullptr) {
        // An entry whose object no longer exists counts as taken, just like a chest with IsGetted
        // set; one such entry is enough. An empty window gives false.
        for (const eng::Ref<eng::GameObject>& ref : arcade->_grid->Window) {
            const eng::GameObject* object = ref.Get();
            const Chest* chest = object != nullptr ? object->GetComponent<Chest>() : nullptr;
            chestTaken = chestTaken || object == nullptr || (chest != nullptr && chest->IsGetted);
        }
    }
    eng::Json waiting = nullptr;
    // Reports the rank only for a sphere that is active and static; otherwise the value stays
    // null.
    if (const SphereView* current = arcade->CurrentSphere();
        current != nullptr && current->IsActive() && current->IsStatic()) {
        waiting = current->Rank;
    }
    return eng::Json{{"level", arcade->ViewLevel},       {"boss", arcade->IsBoss},
                     {"completed", arcade->IsCompleted}, {"blocks", std::move(blocks)},
                     {"boss_hp", std::move(bossHp)},     {"boss_tap_x", std::move(bossTap)},
                     {"window", std::move(window)},      {"chest_taken", chestTaken},
                     {"waiting", std::move(waiting)}};
}
