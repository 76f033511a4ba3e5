#pragma once

#include <functional>
#include <vector>

#include "common/Booster.h"
#include "common/GameType.h"
#include "core/Component.h"

namespace eng::ui {
class Text;
}
class PoolHolder;
class SphereView;

// One booster kind on the game field. The inventory sets Type to the running mode just before a
// use; true from ExecuteBooster means the booster acted and one is consumed.
class BaseBooster : public eng::Component {
  public:
    GameType Type = GameType::Default;
    Booster CurrentBooster = Booster::Destroy;
    // Shows the count; may be null.
    eng::ui::Text* CountText = nullptr;

    void SetCurrentGameMode(GameType type) { Type = type; }
    virtual bool ExecuteBooster() = 0;
    // Only the slime acts through this form (it finishes when dropped); the others refuse.
    virtual bool ExecuteBooster(std::function<void()> OnExecuteCompleted);

  protected:
    // arcade when Type is Arcade, else pool.
    PoolHolder* PoolFor(PoolHolder* pool, PoolHolder* arcade) const;
    // The spheres of the pool in play, in pool order (the waiting sphere, being static, is never
    // one). Empty for a null pool.
    static std::vector<SphereView*> Candidates(PoolHolder* pool);
    // The error line of a booster with nothing to act on.
    static void LogNothingToBoost();
};
