#pragma once

#include "common/GameType.h"
#include "core/Component.h"
#include "core/Object.h"
#include "merge/ISession.h"
#include "ui/IDragHandler.h"

namespace eng {
class Camera;
class Transform;
namespace ui {
class Button;
}
}  // namespace eng
class BaseSession;
class SphereView;

// Aiming and dropping: while a finger drags across the field the spawn point follows it sideways
// between the two clamps, and lifting the finger drops the waiting sphere; a plain tap moves the
// spawn point under the finger and drops. Positions come from touch 0. The drop rate is limited
// by the session.
class InputController : public eng::Component, public ISession, public eng::ui::IDragHandler {
  public:
    // The spawn point (the session's _tempSpawnPoint).
    eng::Transform* _startPose = nullptr;
    BaseSession* _gameSession = nullptr;
    // The full-field tap area.
    eng::ui::Button* _btn = nullptr;
    eng::Transform* _leftClamp = nullptr;
    eng::Transform* _rightClamp = nullptr;
    bool IsDragging = false;
    bool IsPlaying = false;
    GameType gameType = GameType::Default;
    // Taken when the controller starts.
    eng::Camera* mainCamera = nullptr;
    bool IsEnded = false;

    // Moves the spawn point under touch 0, within the clamps; nothing while not playing or with
    // no touch.
    void SetPosition();
    // A replay's recorded aim (world x, already within the clamps) and drop.
    void ApplyAim(float worldX);
    void ApplyDrop();
    // Blocks every drag (taps still drop).
    void SetBlockInputState(bool isBlock);
    bool IsBlocked() const { return _isBlocked; }

    void OnBeginDrag(const eng::ui::PointerEventData& data) override;
    void OnDrag(const eng::ui::PointerEventData& data) override;
    void OnEndDrag(const eng::ui::PointerEventData& data) override;

    GameType GetGameType() const override { return gameType; }
    void SetGameType(GameType type) override { gameType = type; }
    bool GetIsEnded() const override { return IsEnded; }
    void SetIsEnded(bool isEnded) override { IsEnded = isEnded; }
    void StartSession() override;
    // Back to playing, the spawn point in the middle.
    void Restart() override;
    void EndSession() override;
    void Pause(bool pause) override {}

    void Start() override;
    void OnDestroy() override;

  private:
    void OnTap();

    SphereView* _view = nullptr;
    bool _isBlocked = false;
    eng::Ref<eng::ui::Button> _listened;
};
