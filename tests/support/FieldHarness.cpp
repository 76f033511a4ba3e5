/*
 * Builds a whole playable field with a recording renderer, silent audio and fake services, which
 * tests drive by frames, touches and direct placement. The constructor resets global state,
 * installs the fakes, registers the engine systems, boots saves, clock and audio, and then
 * assembles camera, canvas, panels and the default mode. Subscriptions collect game overs, opened
 * panels and points as they happen. Much of this state is global, so the destructor has to undo it
 * before the next harness is made.
 */
#include "support/FieldHarness.h"

#include "async/Async.h"
#include "audio/AudioClip.h"
#include "audio/AudioSystem.h"
#include "boot/TimeManager.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/GameObject.h"
#include "core/Json.h"
#include "core/Random.h"
#include "core/SettingsStore.h"
#include "core/Time.h"
#include "core/World.h"
#include "field/AudioPrefab.h"
#include "field/FieldPhysics.h"
#include "input/InputEvents.h"
#include "input/InputSystem.h"
#include "merge/GameSession.h"
#include "merge/InputController.h"
#include "merge/PoolHolder.h"
#include "merge/ScoreListner.h"
#include "merge/SessionsControl.h"
#include "merge/SphereView.h"
#include "persistence/LocalSave.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "platform/Vibration.h"
#include "render/Camera.h"
#include "render/RecordingRenderer2D.h"
#include "render/RenderSystem.h"
#include "services/FakeCloudStore.h"
#include "services/FakeGameServices.h"
#include "services/Services.h"
#include "shell/audio/AudioController.h"
#include "shell/panels/EndGame.h"
#include "shell/panels/RewardBeforeEnd.h"
#include "shell/panels/UIStateMachine.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"
#include "ui/RectTransform.h"
#include "ui/UiScreen.h"

namespace field_testing {

namespace {

// Makes a stretched panel that starts closed. The canvas group is added before T, so it is already
// there when T is created.
template <class T>
T* Panel(const char* name, eng::GameObject* parent) {
    eng::ui::RectTransform& rect = eng::ui::RectTransform::Create(name, parent);
    rect.Stretch();
    rect.GetGameObject().AddComponent<eng::ui::CanvasGroup>();
    T* panel = rect.GetGameObject().AddComponent<T>();
    rect.GetGameObject().SetActive(false);
    return panel;
}

}  // namespace

FieldHarness::FieldHarness(const FieldHarnessDef& def) {
    eng::Time::Reset();
    eng::Time::SetTimeScale(1.0f);
    eng::Clock::UseVirtual(
        eng::DateTime::FromParts(2026, 12, 22, 12, 0, 0, eng::DateTimeKind::Utc));
    // Local time equals UTC, so results do not depend on the time zone of the machine.
    eng::DateTime::OverrideLocalOffset(0);
    eng::Random::Seed(1234);
    eng::SettingsStore::Instance().Open({});
    eng::SettingsStore::Instance().DeleteAll();
    // Stored values go in after the wipe and before the save component exists, so a test can begin
    // with an existing record.
    for (const auto& [key, value] : def.StoredStrings) {
        eng::SettingsStore::Instance().SetString(key, value);
    }
    // The service registry takes ownership and returns the base type. The cast is valid because
    // the object was made as a FakeCloudStore right here, and the pointer is good until
    // Services::Reset.
    _cloud = &static_cast<eng::FakeCloudStore&>(
        eng::Services::SetCloudStore(std::make_unique<eng::FakeCloudStore>()));
    _games = &static_cast<eng::FakeGameServices&>(
        eng::Services::SetGameServices(std::make_unique<eng::FakeGameServices>()));
    // The backend is global and can outlive the harness. The weak pointer lets a late vibration do
    // nothing instead of writing to a freed counter.
    std::weak_ptr<int> counter = _vibrations;
    eng::Vibration::SetBackend([counter] {
        if (auto count = counter.lock()) {
            ++*count;
        }
    });
    IRewardedAds::Install(&_ads);

    _world = std::make_unique<eng::World>();
    _input = std::make_unique<eng::InputEvents>();
    _inputSystem = std::make_unique<eng::InputSystem>(*_input);
    _events = std::make_unique<eng::ui::EventSystem>();
    _scheduler = std::make_unique<eng::Scheduler>();
    _tweens = std::make_unique<eng::TweenManager>();
    _physics = std::make_unique<eng::PhysicsWorld>(FieldPhysics::WorldDef());
    _audioSystem = std::make_unique<eng::AudioSystem>(eng::AudioSystemDef{.Silent = true});
    _device = std::make_unique<eng::RecordingRenderer2D>(def.ScreenWidth, def.ScreenHeight, false);
    _render = std::make_unique<eng::RenderSystem>(*_device);
    for (eng::FrameSystem* system : std::initializer_list<eng::FrameSystem*>{
             _inputSystem.get(), _events.get(), _scheduler.get(), _tweens.get(), _physics.get(),
             _audioSystem.get(), _render.get()}) {
        _world->AddSystem(system);
    }
    // The UI and the camera each keep a screen size. Both must match the device, or a touch at one
    // screen point would mean different places to the two.
    eng::ui::UiScreen::SetSize(static_cast<float>(def.ScreenWidth),
                               static_cast<float>(def.ScreenHeight));
    eng::Camera::SetScreenSize(def.ScreenWidth, def.ScreenHeight);

    // Subscribed before any game object is made, so events raised while the field is being built
    // are recorded too.
    _gameOverSubscription = SessionsControl::OnGameOver.Subscribe(
        [this](GameType type) { _gameOvers.push_back(type); });
    _panelSubscription = UIStateMachine::OnOpenPanel.Subscribe(
        [this](UIState state, bool extra) { _openedPanels.emplace_back(state, extra); });
    _pointsSubscription =
        ScoreListner::OnAddPoints.Subscribe([this](int points) { _points.push_back(points); });

    _saves = eng::GameObject::Create("Saves")->AddComponent<LocalSave>();
    _clock = eng::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    _audio = AudioPrefab::Build(nullptr);
    // Without generated assets the clips have no length and would never keep a source busy.
    for (SoundData& sound : _audio->_soundData) {
        // Clips with a real length are kept. The rest become silence under the same name, 0.5 s
        // for effects and 30 s for music.
        if (sound.Clip->Length() <= 0.0) {
            sound.Clip = eng::AudioClip::Silent(sound.Clip->Name(), 0.5);
        }
    }
    for (auto& track : _audio->_musicClips) {
        if (track->Length() <= 0.0) {
            track = eng::AudioClip::Silent(track->Name(), 30.0);
        }
    }
    // The boots are started without being awaited, and the frames run by RunUntil below carry them
    // to their end.
    _saves->Boot().Forget();
    _clock->Boot().Forget();
    _audio->Boot().Forget();
    _saves->RestoreData();
    RunUntil(
        [](FieldHarness& h) {
            return h._saves->saveData.has_value() && AudioController::instance != nullptr &&
                   TimeManager::Instance != nullptr;
        },
        5.0);

    _camera = FieldBuilder::BuildCamera(nullptr);
    eng::ui::RectTransform& canvasRoot = eng::ui::RectTransform::Create("Canvas", nullptr);
    canvasRoot.GetGameObject().AddComponent<eng::ui::Canvas>();
    eng::ui::RectTransform& gamePanel =
        eng::ui::RectTransform::Create("GamePanel", &canvasRoot.GetGameObject());
    gamePanel.Stretch();
    // The panels come before the mode because its definition takes pointers to both of them.
    _secondChance = Panel<RewardBeforeEnd>("RewardBeforeEnd", &canvasRoot.GetGameObject());
    _end = Panel<EndGame>("EndGame", &canvasRoot.GetGameObject());

    FieldBuilder::DefaultModeDef modeDef;
    modeDef.End = _end;
    modeDef.SecondChance = _secondChance;
    modeDef.Config = def.Config;
    _mode = FieldBuilder::BuildDefaultMode(nullptr, &gamePanel.GetGameObject(), modeDef);
    _control = FieldBuilder::BuildSessionsControl(nullptr, _mode);
    _control->Boot().Forget();
    // The start event is raised only after the control has booted, as an event sent earlier could
    // find nobody listening.
    RunUntil([](FieldHarness& h) { return h._control->IsBooted; }, 2.0);
    if (def.StartGame) {
        SessionsControl::OnStartSession.Raise(GameType::Default);
        Advance(0.3);
    }
}

FieldHarness::~FieldHarness() {
    // The handlers capture this harness, so they go first and do not hear events raised while the
    // world is cleared.
    SessionsControl::OnGameOver.Unsubscribe(_gameOverSubscription);
    UIStateMachine::OnOpenPanel.Unsubscribe(_panelSubscription);
    ScoreListner::OnAddPoints.Unsubscribe(_pointsSubscription);
    _world->Clear();
    // Coroutines still waiting are destroyed while the scheduler exists, and after the objects
    // they worked for are gone.
    eng::async::DestroyAllSuspended();
    for (eng::FrameSystem* system : std::initializer_list<eng::FrameSystem*>{
             _render.get(), _audioSystem.get(), _physics.get(), _tweens.get(), _scheduler.get(),
             _events.get(), _inputSystem.get()}) {
        _world->RemoveSystem(system);
    }
    // Freed in reverse order of creation: the render system refers to the device and the input
    // system to the input events, so each goes before what it uses.
    _render.reset();
    _device.reset();
    _audioSystem.reset();
    _physics.reset();
    _tweens.reset();
    _scheduler.reset();
    _events.reset();
    _inputSystem.reset();
    _input.reset();
    _world.reset();
    // The installed pointer leads to a member of this harness and must be gone before that member
    // is.
    IRewardedAds::Install(nullptr);
    eng::Vibration::Reset();
    eng::Services::Reset();
    eng::SettingsStore::Instance().DeleteAll();
    eng::DateTime::OverrideLocalOffset(std::nullopt);
    eng::Time::SetTimeScale(1.0f);
}

// The condition is tested before each frame, so one that already holds costs no frame. On a
// timeout it simply returns. As done is a plain function pointer, lambdas passed here cannot
// capture anything and get the harness as an argument.
void FieldHarness::RunUntil(bool (*done)(FieldHarness&), double maxSeconds) {
    for (double t = 0.0; t < maxSeconds && !done(*this); t += FRAME) {
        _world->Step(FRAME);
    }
}

// Only takes the render system off the world, and the object itself lives on until the destructor.
void FieldHarness::StopDrawing() {
    _world->RemoveSystem(_render.get());
}

void FieldHarness::Frames(int n) {
    _world->RunFrames(n, FRAME);
}

void FieldHarness::Advance(double seconds) {
    _world->Run(seconds, FRAME);
}

// Here n counts frames of length FIXED, not the FRAME length used by Frames and Advance.
void FieldHarness::PhysicsSteps(int n) {
    _world->RunFrames(n, FIXED);
}

std::vector<std::pair<std::string, std::string>> FieldHarness::StoredStrings() const {
    std::vector<std::pair<std::string, std::string>> stored;
    // Settings are read through their JSON text. Text that does not parse counts as an empty
    // object and gives an empty list, and values that are not strings are left out.
    const eng::Json all =
        eng::json::Parse(eng::SettingsStore::Instance().ToJson()).value_or(eng::Json::object());
    for (const auto& [key, value] : all.items()) {
        if (value.is_string()) {
            stored.emplace_back(key, value.get<std::string>());
        }
    }
    return stored;
}

SaveData& FieldHarness::Record() {
    // Needs a restored record, which the constructor waits for before it goes on.
    return *_saves->saveData;
}

// Puts a sphere straight into the field without going through the spawn point. The position is
// local to the pool's transform, since the view is attached to it first.
SphereView* FieldHarness::Place(int rank, eng::Vector2 at, bool dynamic) {
    GameSession& session = Session();
    SphereView* view = session.pool->GetObject();
    eng::Transform& t = view->GetTransform();
    t.SetParent(&session.pool->GetTransform(), false);
    t.SetLocalPosition(at);
    t.SetLocalRotationZ(0.0f);
    // Ranks count from 1 here and from 0 in the session, so rank 1 asks for entry 0.
    view->SetSphere(session.GetNextData(rank - 1), &session, session.scaleCoef);
    // Ends any tween now on the transform, so that the sphere does not keep changing while the
    // test runs frames.
    eng::tweens::Kill(t, true);
    if (dynamic) {
        view->_rb->SetType(eng::BodyType::Dynamic);
    }
    view->SetBurnTime();
    return view;
}

void FieldHarness::DropAt(float x) {
    eng::Transform& spawn = *Session()._tempSpawnPoint;
    // Only x is chosen by the caller. The height of the spawn point is kept, so the drop starts as
    // high as a normal one.
    spawn.SetPosition({x, spawn.Position().y, 0.0f});
    Session().Spawn();
}

std::vector<SphereView*> FieldHarness::InPlay() const {
    std::vector<SphereView*> inPlay;
    for (SphereView* view : _mode.Session->pool->GetAllActiveObjects()) {
        // Leaves out spheres that are active but static, such as the one still waiting to be
        // dropped.
        if (!view->IsStatic()) {
            inPlay.push_back(view);
        }
    }
    return inPlay;
}

SphereView* FieldHarness::Waiting() const {
    SphereView* current = _mode.Session->CurrentSphere();
    // The current sphere counts as waiting only while it is active and static. Once released it is
    // found through InPlay instead, and this returns null.
    return current != nullptr && current->IsActive() && current->IsStatic() ? current : nullptr;
}

eng::Vector2 FieldHarness::ScreenOf(eng::Vector2 world) const {
    return _camera->WorldToScreenPoint(world);
}

// Sends one touch down both paths, the raw input and the UI pointer events, as a real touch would
// reach both. Sending only one would leave the other side unaware of the finger. No frame is run
// here, so the caller steps the world afterwards.
void FieldHarness::TouchDown(eng::Vector2 world) {
    const eng::Vector2 screen = ScreenOf(world);
    _input->PushTouchDown(screen);
    _events->InjectPointer(eng::ui::PointerPhase::Down, screen);
}

void FieldHarness::TouchMove(eng::Vector2 world) {
    const eng::Vector2 screen = ScreenOf(world);
    _input->PushTouchMove(screen);
    _events->InjectPointer(eng::ui::PointerPhase::Move, screen);
}

// Ends the touch on both paths at the given point, which may differ from the last move.
void FieldHarness::TouchUp(eng::Vector2 world) {
    const eng::Vector2 screen = ScreenOf(world);
    _input->PushTouchUp(screen);
    _events->InjectPointer(eng::ui::PointerPhase::Up, screen);
}

}  // namespace field_testing
