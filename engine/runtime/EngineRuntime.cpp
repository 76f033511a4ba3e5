/*
 * Builds the engine's systems around one World and drives them frame by frame. The constructor
 * settles the data directory, log, clock and random seeds, then picks the display or a recording
 * device in its place, and last registers the systems with the World. Run repeats Frame until a
 * quit or a stop signal; Frame works out the time step and any wait, and leaves the rest to
 * World::Step. Both Run and the destructor call Shutdown, and a flag makes its work happen once.
 */
#include "runtime/EngineRuntime.h"

#include <chrono>
#include <string>
#include <thread>

#include "async/Scheduler.h"
#include "audio/AudioSystem.h"
#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/DeploymentSettings.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Random.h"
#include "core/SettingsStore.h"
#include "core/Time.h"
#include "async/Scheduler.h"
#include "core/World.h"
#include "input/InputBridge.h"
#include "input/InputEvents.h"
#include "input/InputSystem.h"
#include "physics/PhysicsWorld.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "platform/StopSignals.h"
#include "render/Display.h"
#include "render/RecordingRenderer2D.h"
#include "render/RenderSystem.h"
#include "render/SpriteLibrary.h"
#include "runtime/WindowState.h"
#include "tween/TweenManager.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/UiScreen.h"

namespace eng {
namespace {
constexpr double VIRTUAL_FRAME = 1.0 / 60.0;
// A stall (a debugger, a suspended laptop) must not become one giant physics catch-up.
constexpr double MAX_REAL_FRAME = 0.1;
// While nothing on screen changes, frames come at this rate; touch, a due wait or a moving thing
// brings back the full rate at once.
constexpr int IDLE_FRAME_RATE = 10;
constexpr int UNCHANGED_FRAMES_BEFORE_IDLE = 3;
}  // namespace

EngineRuntime::EngineRuntime(const RuntimeOptions& options) : _options(options) {
    // The directory is chosen and created before the log is configured, because the log file's
    // path is built from it.
    Paths::SetDataDir(options.DataDir.empty() ? Paths::DefaultDataDir() : options.DataDir);
    AtomicFile::EnsureDirectory(Paths::DataDir());
    Log::Configure(Paths::DataDir() + "/mergeglass.log", options.LogToStderr);
    std::string roots;
    for (const std::string& root : Paths::AssetRoots()) {
        roots += (roots.empty() ? "" : ", ") + root;
    }
    Log::Info("Assets from " + roots);

    if (options.VirtualTime) {
        // A runtime made again in one process (a restart in a test) goes on from the moment the
        // last virtual one reached, so the moments it stored are never in its future.
        DateTime start = Clock::SystemUtcNow();
        if (Clock::IsVirtual() && Clock::UtcNow() > start) {
            start = Clock::UtcNow();
        }
        Clock::UseVirtual(start);
    } else {
        Clock::UseReal();
    }
    // Time is reached through static calls, so a pause or slow motion left by an earlier runtime
    // in this process is undone here.
    Time::Reset();
    Time::SetTimeScale(1.0f);
    // Without a given seed the low 32 bits of the clock's ticks are used. Virtual time starts no
    // earlier than the system's present time, so a repeatable virtual run needs options.Seed as
    // well.
    const std::uint32_t seed =
        options.Seed.value_or(static_cast<std::uint32_t>(Clock::UtcNow().Ticks() & 0xFFFFFFFF));
    Random::Seed(seed);
    // One number decides all three generators, yet each starts from a different value: seed 1
    // gives 1, 0x9E3779B8 and 0x85EBCA6A.
    CosmeticRandom::Seed(seed ^ 0x9E3779B9u);
    ShellRandom::Seed(seed ^ 0x85EBCA6Bu);
    if (!options.ConfigFile.empty()) {
        DeploymentSettings::Instance().LoadFile(options.ConfigFile);
    }

    // Open before the window: it remembers where the window was.
    SettingsStore::Instance().Open(Paths::DataDir());
    _world = std::make_unique<World>();
    _headless = options.Headless || options.NoDisplay;
    if (!options.NoDisplay) {
        DisplayDef def;
        def.Width = options.Width;
        def.Height = options.Height;
        def.Mode = options.Headless ? DisplayMode::Offscreen : DisplayMode::Window;
        if (def.Mode == DisplayMode::Window) {
            WindowState::Restore(def, options.WindowSizeGiven);
        }
        _display = Display::Create(def);
        // Only a real window has this second try. If the offscreen display fails too, _display
        // stays null and the recording device below takes over. _headless must be final before the
        // audio system is made, which it turns silent.
        if (!_display && def.Mode == DisplayMode::Window) {
            Log::Warning("No display could be opened; running headless");
            def.Mode = DisplayMode::Offscreen;
            _headless = true;
            _display = Display::Create(def);
        }
    }
    // _device owns nothing: it points into the display or at _ownDevice, so both must outlive the
    // render system and the sprites.
    if (_display) {
        _device = &_display->Renderer();
    } else {
        _ownDevice = std::make_unique<RecordingRenderer2D>(options.Width, options.Height, false);
        _device = _ownDevice.get();
    }
    // The size is asked of the device, not taken from the options, since a restored window may
    // differ from them.
    ui::UiScreen::SetSize(static_cast<float>(_device->ScreenWidth()),
                          static_cast<float>(_device->ScreenHeight()));

    _input = std::make_unique<InputEvents>();
    _inputSystem = std::make_unique<InputSystem>(*_input, _display.get());
    _bridge = std::make_unique<InputBridge>(*_input);
    if (_display && _display->Mode() == DisplayMode::Window) {
        _windowState = std::make_unique<WindowState>(*_display, *_input);
    }
    _ui = std::make_unique<ui::EventSystem>();
    _physics = std::make_unique<PhysicsWorld>();
    _scheduler = std::make_unique<Scheduler>();
    _http = std::make_unique<HttpClient>();
    _tweens = std::make_unique<TweenManager>();
    AudioSystemDef audio;
    audio.Silent = _headless;
    _audio = std::make_unique<AudioSystem>(audio);
    _render = std::make_unique<RenderSystem>(*_device);
    _render->SetDrawing(!options.NoDraw);
    _sprites = std::make_unique<SpriteLibrary>(*_device);
    _sprites->LoadManifest();
    // The overlay captures this and uses _ui, so the destructor has to remove it before _ui goes.
    // The focus ring is drawn second to lie over the canvases.
    _overlayId = _render->AddOverlay([this](Renderer2D& r) {
        ui::Canvas::DrawAll(r);
        _ui->DrawFocusRing(r);
    });

    // Frame order: input first, the interface after it, drawing and storage last.
    for (FrameSystem* s : std::initializer_list<FrameSystem*>{
             _inputSystem.get(), _bridge.get(), _windowState.get(), _ui.get(), _physics.get(),
             _scheduler.get(), _http.get(), _tweens.get(), _audio.get(), _render.get(),
             &SettingsStore::Instance()}) {
        // _windowState is null unless a real window was opened.
        if (s != nullptr) {
            _world->AddSystem(s);
        }
    }
    // Read last, so the time spent loading above does not count towards the first frame's step.
    _lastFrameReal = Clock::RealtimeSinceStart();
}

// Shutdown comes first, while every system still exists for the quit callbacks and the window's
// save. The settings store is a singleton that outlives this object, so it is taken out of the
// World instead of being destroyed.
EngineRuntime::~EngineRuntime() {
    Shutdown();
    _world->Clear();
    _world->RemoveSystem(&SettingsStore::Instance());
    if (_render && _overlayId >= 0) {
        _render->RemoveOverlay(_overlayId);
    }
    // Systems go before the World so no system outlives what it points at; coroutine frames that
    // will never resume are destroyed with the scheduler.
    _sprites.reset();
    _render.reset();
    _audio.reset();
    _tweens.reset();
    _http.reset();
    _scheduler.reset();
    _physics.reset();
    _ui.reset();
    _windowState.reset();
    _bridge.reset();
    _inputSystem.reset();
    _input.reset();
    _world.reset();
    // The device and the display go after everything that was built with a reference to them; the
    // log closes last so that earlier steps can still write to it.
    _ownDevice.reset();
    _display.reset();
    SettingsStore::Instance().Close();
    Log::Shutdown();
}

// On the real clock there are three cases: idle waits up to a tenth of a second, a positive target
// rate sleeps out the rest of its frame, and otherwise the step follows at once.
void EngineRuntime::Frame() {
    if (_options.VirtualTime) {
        _world->Step(VIRTUAL_FRAME);
        return;
    }
    int fps = Application::TargetFrameRate();
    double now = Clock::RealtimeSinceStart();
    if (_display && _display->TakeExposed()) {
        _render->Invalidate();
    }
    const bool idle = IsIdle();
    // Idling only ever lowers the rate: a target of 60 drops to 10, while a target of 5 keeps its
    // own slower pacing in the branch below.
    if (idle && (fps <= 0 || fps > IDLE_FRAME_RATE)) {
        double wait = 1.0 / IDLE_FRAME_RATE;
        // A wait that ends sooner gets its frame on time.
        const float scale = std::max(Time::TimeScale(), 1.0f);
        // Scaled time runs faster at a scale above 1: a scaled wait of 0.06 s at scale 3 ends
        // after 0.02 real seconds. Scales below 1 count as 1, which wakes the loop early at worst
        // and avoids dividing by zero while paused.
        wait = std::min({wait, _scheduler->SecondsToNextTimedWait(TimeKind::Unscaled),
                         _scheduler->SecondsToNextTimedWait(TimeKind::Scaled) / scale,
                         _scheduler->SecondsToNextTimedWait(TimeKind::Realtime)});
        // Measured from the last frame, not from now, so the time already spent is taken off: 0.03
        // s into a 0.1 s wait, 0.07 s remain.
        const double target = _lastFrameReal + wait;
        while (now < target) {
            // The added millisecond keeps a remainder such as 0.0004 s from becoming a wait of
            // zero and a busy loop.
            const int ms = static_cast<int>((target - now) * 1000.0) + 1;
            if (_display ? _display->WaitForEvent(ms)
                         : (std::this_thread::sleep_for(std::chrono::milliseconds(ms)), false)) {
                break;  // input wakes the loop at once
            }
            now = Clock::RealtimeSinceStart();
        }
        // Needed after the break above, which leaves now at its value from before the wait.
        now = Clock::RealtimeSinceStart();
    } else if (fps > 0) {
        double target = _lastFrameReal + 1.0 / fps;
        if (now < target) {
            std::this_thread::sleep_for(std::chrono::duration<double>(target - now));
            now = Clock::RealtimeSinceStart();
        }
    }
    double dt = now - _lastFrameReal;
    // The unclamped time is kept, so the excess of a stall is dropped and not made up later: a
    // stall of 2 s gives one step of 0.1 s.
    _lastFrameReal = now;
    _world->Step(dt > MAX_REAL_FRAME ? MAX_REAL_FRAME : dt);
}

// Calls the input and render systems directly instead of World::Step, so the other systems, F11
// handling among them, do not run. _lastFrameReal is left alone; the next real-time Frame sees the
// whole standstill, cut to MAX_REAL_FRAME.
void EngineRuntime::StillFrame() {
    if (_display && _display->TakeExposed()) {
        _render->Invalidate();
    }
    _inputSystem->OnInput();
    _render->OnRender();
    _render->OnEndOfFrame();
}

// Timed waits do not prevent idling, because Frame shortens its wait for them; waits for a frame
// do, as they need the next one.
bool EngineRuntime::IsIdle() const {
    // A held key or stick moves something every frame (aiming), though nothing shows it yet.
    return _render->UnchangedFrames() >= UNCHANGED_FRAMES_BEFORE_IDLE && !_input->HoldsAnything() &&
           _tweens->ActiveCount() == 0 && !_scheduler->HasFrameWaits() &&
           !_physics->HasAwakeBodies();
}

int EngineRuntime::Run() {
    while (!_world->QuitRequested() && !StopSignals::Requested()) {
        Frame();
    }
    Shutdown();
    // Signal 15, for example, gives 143.
    return StopSignals::Requested() ? 128 + StopSignals::Signal() : 0;
}

void EngineRuntime::Shutdown() {
    if (_shutDown) {
        return;
    }
    // Set before the work, so a quit callback that calls Shutdown again returns at once.
    _shutDown = true;
    // The geometry and whatever the quit callbacks store must be in before the final flush.
    if (_windowState) {
        _windowState->Save();
    }
    _world->Quit();
    SettingsStore::Instance().FlushAndWait();
}

}  // namespace eng
