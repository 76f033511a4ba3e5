#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/AdvertisementEvents.h"
#include "common/GameType.h"
#include "common/UIState.h"
#include "core/Event.h"
#include "core/Math.h"
#include "field/FieldBuilder.h"

namespace eng {
class AudioSystem;
class Camera;
class FakeCloudStore;
class FakeGameServices;
class InputEvents;
class InputSystem;
class PhysicsWorld;
class RecordingRenderer2D;
class RenderSystem;
class Scheduler;
class TweenManager;
class World;
namespace ui {
class EventSystem;
}
}  // namespace eng
class AudioController;
class BaseGameConfig;
class EndGame;
class GameSession;
class InputController;
class LocalSave;
class RewardBeforeEnd;
class SaveData;
class ScoreListner;
class SessionsControl;
class SphereView;
class TimeManager;

namespace field_testing {

// Rewarded ads that answer at once with a chosen status.
class ScriptedAds : public IRewardedAds {
  public:
    AdvertisementStatus Answer = AdvertisementStatus::Completed;
    int Requests = 0;
    void ShowRewardedAsync(const std::string&, Callback callback) override {
        ++Requests;
        if (callback) {
            callback(Answer);
        }
    }
};

struct FieldHarnessDef {
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;
    // Raise OnStartSession(Default) once everything booted, and let the waiting sphere grow.
    bool StartGame = true;
    // The catalogue; the shipped one when null.
    const BaseGameConfig* Config = nullptr;
    // Stored string settings to start from (a field saved by an earlier run, a record).
    std::vector<std::pair<std::string, std::string>> StoredStrings;
};

// The endless game's real field on a headless World: scheduler, tweens, Box2D, the interface's
// event system, silent audio and a null renderer, on the virtual clock (2026-12-22 12:00 UTC,
// local offset pinned to UTC). The save module, game clock, audio controller and mode switcher
// are booted; the record is a new one. Fake cloud and game services; rewarded ads scripted.
// Not a test fixture itself, so benchmarks can use it too. One at a time.
class FieldHarness {
  public:
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr double FIXED = 0.02;

    explicit FieldHarness(const FieldHarnessDef& def = {});
    ~FieldHarness();
    FieldHarness(const FieldHarness&) = delete;
    FieldHarness& operator=(const FieldHarness&) = delete;

    // Takes the renderer out of the frame loop (benchmarks of the game logic alone).
    void StopDrawing();

    // Frames of 1/60 s.
    void Frames(int n);
    void Advance(double seconds);
    // Frames of exactly one physics step each.
    void PhysicsSteps(int n);

    // A sphere of `rank` at a local position of the sphere container, full size at once, in play
    // (dynamic, put in play now) unless told otherwise.
    SphereView* Place(int rank, eng::Vector2 at, bool dynamic = true);
    // Moves the spawn point to world x and drops the waiting sphere.
    void DropAt(float x);
    // Active spheres with a dynamic body.
    std::vector<SphereView*> InPlay() const;
    SphereView* Waiting() const;

    // Touch 0 at a world point, through the platform events and the interface alike.
    void TouchDown(eng::Vector2 world);
    void TouchMove(eng::Vector2 world);
    void TouchUp(eng::Vector2 world);
    eng::Vector2 ScreenOf(eng::Vector2 world) const;

    eng::World& World() { return *_world; }
    eng::PhysicsWorld& Physics() { return *_physics; }
    FieldBuilder::DefaultMode& Mode() { return _mode; }
    GameSession& Session() { return *_mode.Session; }
    ScoreListner& Score() { return *_mode.Field.Hud.Score; }
    InputController& Aim() { return *_mode.Field.Hud.Input; }
    SessionsControl& Control() { return *_control; }
    AudioController& Audio() { return *_audio; }
    LocalSave& Saves() { return *_saves; }
    SaveData& Record();
    RewardBeforeEnd& SecondChance() { return *_secondChance; }
    EndGame& End() { return *_end; }
    eng::FakeGameServices& GameServices() { return *_games; }
    ScriptedAds& Ads() { return _ads; }
    eng::Camera& Camera() { return *_camera; }

    int Vibrations() const { return *_vibrations; }
    const std::vector<GameType>& GameOvers() const { return _gameOvers; }
    const std::vector<std::pair<UIState, bool>>& OpenedPanels() const { return _openedPanels; }
    // Every string setting as stored now (to start a later harness from).
    std::vector<std::pair<std::string, std::string>> StoredStrings() const;
    // Points raised by spheres (OnAddPoints), in order.
    const std::vector<int>& PointsRaised() const { return _points; }

  private:
    void RunUntil(bool (*done)(FieldHarness&), double maxSeconds);

    std::unique_ptr<eng::World> _world;
    std::unique_ptr<eng::InputEvents> _input;
    std::unique_ptr<eng::InputSystem> _inputSystem;
    std::unique_ptr<eng::ui::EventSystem> _events;
    std::unique_ptr<eng::Scheduler> _scheduler;
    std::unique_ptr<eng::TweenManager> _tweens;
    std::unique_ptr<eng::PhysicsWorld> _physics;
    std::unique_ptr<eng::AudioSystem> _audioSystem;
    std::unique_ptr<eng::RecordingRenderer2D> _device;
    std::unique_ptr<eng::RenderSystem> _render;
    std::shared_ptr<int> _vibrations = std::make_shared<int>(0);
    ScriptedAds _ads;
    eng::FakeCloudStore* _cloud = nullptr;
    eng::FakeGameServices* _games = nullptr;
    LocalSave* _saves = nullptr;
    TimeManager* _clock = nullptr;
    AudioController* _audio = nullptr;
    eng::Camera* _camera = nullptr;
    RewardBeforeEnd* _secondChance = nullptr;
    EndGame* _end = nullptr;
    FieldBuilder::DefaultMode _mode;
    SessionsControl* _control = nullptr;
    std::vector<GameType> _gameOvers;
    std::vector<std::pair<UIState, bool>> _openedPanels;
    std::vector<int> _points;
    eng::Event<GameType>::SubscriptionId _gameOverSubscription = 0;
    eng::Event<UIState, bool>::SubscriptionId _panelSubscription = 0;
    eng::Event<int>::SubscriptionId _pointsSubscription = 0;
};

}  // namespace field_testing
