#pragma once

#include "common/GameType.h"
#include "core/Component.h"
#include "core/Object.h"
#include "merge/ISession.h"
#include "ui/IDragHandler.h"
#include "ui/IKeyCapture.h"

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
// Keys and pads play the same field while a tap could reach it: left/right (A/D, the pad's cross)
// move the spawn point, faster the longer they are held, the left stick as far as it leans;
// Space, Enter, Down or the pad's bottom button drop through the same path as a tap.
class InputController : public eng::Component,
                        public ISession,
                        public eng::ui::IDragHandler,
                        public eng::ui::IKeyCapture {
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

    // Aiming speed, in glass widths a second: a fresh key press starts slow for fine aim and
    // speeds up to the top within ACCELERATION_SECONDS; the stick goes up to the top speed.
    static constexpr float KEY_START_SPEED = 0.3f;
    static constexpr float KEY_TOP_SPEED = 1.5f;
    static constexpr float ACCELERATION_SECONDS = 0.6f;
    // A stick leaning less than this is resting.
    static constexpr float STICK_DEAD_ZONE = 0.25f;
    // Steps of an aim taken from the screen, a world unit's fraction (about a tenth of a pixel).
    static constexpr float AIM_GRID = 1024.0f;
    static float SnapToAimGrid(float worldX);

    // The field is the top-most thing under the player's tap and a game runs: the keys are ours.
    bool CapturesKeys() const override;
    // Moves the spawn point sideways by dx world units, within the clamps.
    void MoveSpawnPoint(float dx);
    // Seconds the aiming keys have been held (0 when none is).
    float HeldSeconds() const { return _heldSeconds; }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnTap();
    // direction: -1, 0 or 1 from the held keys; stick: the lean past its dead zone, else 0.
    void AimWithKeys(int direction, float stick, float dt);

    SphereView* _view = nullptr;
    bool _isBlocked = false;
    bool _capturing = false;
    float _heldSeconds = 0.0f;
    eng::Ref<eng::ui::Button> _listened;
};
