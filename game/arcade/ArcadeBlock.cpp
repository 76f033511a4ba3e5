/*
 * Keeps a block's hit points and shows them as a number and as cracks. SetData or SetBossData
 * fills the points, each hit goes through DamageAsync, and the label is refreshed after a short
 * wait or the block breaks. Breaking is reported through ArcadeEvents, so the block needs no link
 * to the session.
 */
#include "arcade/ArcadeBlock.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <string>

#include "arcade/ArcadeEvents.h"
#include "async/Async.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Random.h"
#include "merge/ListShuffler.h"
#include "merge/ParticleHandler.h"
#include "physics/Collider2D.h"
#include "render/SpriteRenderer.h"
#include "render/TextRenderer.h"

namespace {

constexpr eng::Color HIT_COLOR = eng::Color::Hex(0xFF3B30);
// The break effect's size, a block's width in world units.
constexpr float BREAK_EFFECT_SCALE = 0.6f;

// Gives the shortest text that reads back as the same value, such as 2.5. to_chars writes no
// terminating zero, so the end pointer sets the length.
std::string FloatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// The label comes before the shuffle; at full points no crack is switched on, so the order is
// settled before the first one shows.
void ArcadeBlock::SetData(const BlockData& data) {
    _currentData = data;
    _currentHp = data.Hp;
    UpdateHpText();
    if (_ibage != nullptr && !_colors.empty()) {
        const int pick = eng::Random::Range(0, static_cast<int>(_colors.size()));
        _ibage->SetColor(_colors[static_cast<std::size_t>(pick)]);
    }
    ListShuffler::Shuffle(_cracks);
}

void ArcadeBlock::SetBossData(int HP) {
    IsBossesBlock = true;
    GetGameObject().SetActive(true);
    _currentHp = HP;
    UpdateHpText();
}

void ArcadeBlock::UpdateHpText() {
    if (_hpText != nullptr) {
        _hpText->SetText(std::to_string(_currentHp));
        _hpText->SetColor(eng::Color::White());
    }
    const int n = static_cast<int>(_cracks.size());
    if (n == 0 || _currentData.Hp == 0) {
        return;
    }
    const float share = 1.0f - static_cast<float>(_currentHp) / static_cast<float>(_currentData.Hp);
    // With 10 full points, 4 left and 5 cracks, the share is 0.6 and 0.6 * 4 = 2.4 rounds to 2
    // cracks.
    const int k = static_cast<int>(std::nearbyint(share * static_cast<float>(n - 1)));
    // An empty slot ends the loop with a warning; cracks before it stay on and the game goes on.
    try {
        for (int i = 0; i < k && i < n; ++i) {
            eng::GameObject* crack = _cracks[static_cast<std::size_t>(i)];
            if (crack == nullptr) {
                throw std::runtime_error("crack " + std::to_string(i) + " is missing");
            }
            crack->SetActive(true);
        }
    } catch (const std::exception& e) {
        eng::FlowLog::Warning(std::string("Catched exception: ") + e.what());
    }
}

void ArcadeBlock::GetDamage(float damage) {
    DamageAsync(damage).Forget();
}

eng::Task<void> ArcadeBlock::DamageAsync(float damage) {
    eng::Ref<ArcadeBlock> self(this);
    eng::FlowLog::Warning("Damage " + FloatText(damage));
    if (_hpText != nullptr) {
        _hpText->SetColor(HIT_COLOR);
    }
    if (OnDamaget.HasSubscribers()) {
        OnDamaget.Raise();
    }
    _currentHp -= static_cast<int>(std::nearbyint(damage));
    if (_currentHp <= 0) {
        DestroyBlock();
        co_return;
    }
    co_await eng::async::Delay(LABEL_RESET_MS, eng::TimeKind::Scaled);
    // Another hit may have broken the block during the wait.
    if (!self || _isDestroyed) {
        co_return;
    }
    UpdateHpText();
}

void ArcadeBlock::DestroyBlock() {
    if (IsBossesBlock) {
        GetGameObject().SetActive(false);
    } else {
        _isDestroyed = true;
        if (_collider != nullptr) {
            _collider->SetEnabled(false);
        }
        eng::GameObject::Destroy(&GetGameObject());
    }
    // Raised after the state change, so listeners already see the block as destroyed or hidden.
    if (ArcadeEvents::OnBlockDestroy.HasSubscribers()) {
        ArcadeEvents::OnBlockDestroy.Raise();
    }
    if (ParticleHandler* particles = ArcadeEvents::particleHandler) {
        particles->playParticle(GetTransform(), 2, BREAK_EFFECT_SCALE);
    }
}
