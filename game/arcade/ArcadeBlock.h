#pragma once

#include <vector>

#include "arcade/BlockData.h"
#include "async/Task.h"
#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "merge/IDamageableBlock.h"

namespace eng {
class Collider2D;
class GameObject;
class SpriteRenderer;
class TextRenderer;
}  // namespace eng

// A brick of the arcade wall (or a boss's body) with hit points. Merges nearby hit it; at zero
// it breaks and tells the arcade session. Cracks show how far it is gone.
class ArcadeBlock : public eng::Component, public IDamageableBlock {
  public:
    static constexpr int LABEL_RESET_MS = 100;

    eng::TextRenderer* _hpText = nullptr;
    eng::Collider2D* _collider = nullptr;
    // Tints to choose from (the engine's general random source, not the level seed).
    std::vector<eng::Color> _colors;
    // Crack overlays, switched on one after another as the block loses hit points.
    std::vector<eng::GameObject*> _cracks;
    // The brick's picture; the chosen tint is its own.
    eng::SpriteRenderer* _ibage = nullptr;
    bool IsBossesBlock = false;
    // On every hit, before the hit points drop.
    eng::Event<> OnDamaget;

    int CurrentHp() const { return _currentHp; }
    const BlockData& CurrentData() const { return _currentData; }
    bool IsDestroyed() const { return _isDestroyed; }

    // Full hit points and cell; tints the brick and shuffles the cracks.
    void SetData(const BlockData& data);
    // Revives the block as a boss's body with HP hit points; its stored full value stays.
    void SetBossData(int HP);
    // One hit: the label turns red, OnDamaget, the rounded damage (halves to even) is taken; at
    // zero or below the block breaks, otherwise the label shows the new value 100 ms later.
    void GetDamage(float damage) override;
    // The label (white) and the cracks for the current hit points; cracks are only added.
    void UpdateHpText();
    // A boss's block is only hidden; any other breaks for good. Either way the session hears of
    // it and the break effect plays.
    void DestroyBlock();

  private:
    eng::Task<void> DamageAsync(float damage);

    BlockData _currentData;
    int _currentHp = 0;
    bool _isDestroyed = false;
};
