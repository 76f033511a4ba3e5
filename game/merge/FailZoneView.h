#pragma once

#include <vector>

#include "common/GameType.h"
#include "core/Component.h"
#include "core/Math.h"

namespace eng {
class Collider2D;
class SpriteRenderer;
}  // namespace eng

// The fail zone's warning colour: danger while a sphere put in play more than `_delay` seconds
// ago stays inside the zone's trigger, normal once one leaves and when a game starts.
class FailZoneView : public eng::Component {
  public:
    // The pictures of the fail line that are tinted.
    std::vector<eng::SpriteRenderer*> _renderers;
    eng::Color _normalColor = eng::Color::White();
    eng::Color _dangerColor{1.0f, 0.25f, 0.25f, 1.0f};
    // Seconds.
    float _delay = 0.1f;
    bool _colliderEnabled = true;
    eng::Collider2D* _collider = nullptr;
    GameType _gameType = GameType::Default;

    void StartSession(GameType type);
    void Restart();
    void ResetColor();
    void SetColor(eng::Color color);

    void Start() override;
    void OnDestroy() override;
    void OnTriggerStay2D(eng::Collider2D& other) override;
    void OnTriggerExit2D(eng::Collider2D& other) override;

  private:
    bool _subscribed = false;
};
