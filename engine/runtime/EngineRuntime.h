#pragma once

#include <memory>

#include "runtime/RuntimeOptions.h"

namespace eng {

class AudioSystem;
class Display;
class EngineRuntime;
class HttpClient;
class InputBridge;
class InputEvents;
class InputSystem;
class PhysicsWorld;
class RenderDevice;
class RenderSystem;
class Scheduler;
class SpriteLibrary;
class TweenManager;
class World;
class WindowState;
namespace ui {
class EventSystem;
}

// The engine put together: a World with every system in frame order (input, interface events,
// physics, coroutines, HTTP, tweens, audio, drawing, the settings store), the display, the clock
// mode and the data directory. The program, the automation driver and integration tests run the
// game through it.
class EngineRuntime {
  public:
    explicit EngineRuntime(const RuntimeOptions& options);
    ~EngineRuntime();
    EngineRuntime(const EngineRuntime&) = delete;
    EngineRuntime& operator=(const EngineRuntime&) = delete;

    const RuntimeOptions& Options() const { return _options; }
    World& GetWorld() { return *_world; }
    InputEvents& Input() { return *_input; }
    RenderSystem& Render() { return *_render; }
    RenderDevice& Device() { return *_device; }
    // Null without SDL (NoDisplay).
    Display* GetDisplay() { return _display.get(); }
    bool IsHeadless() const { return _headless; }

    // One frame: 1/60 s on the virtual clock; otherwise the real time since the last frame,
    // paced to the target frame rate.
    void Frame();
    // A frame in which the world stands still (a paused replay): the window's events are read
    // and the screen drawn again, but no time passes and nothing of the world runs.
    void StillFrame();
    // Frames until the game asks to quit or a stop signal arrives; returns the exit code (0, or
    // 128 + the signal's number after a stop signal).
    int Run();
    // Quit callbacks and a final write of the settings store; safe to call twice.
    void Shutdown();

  private:
    // Nothing on screen changed for a few frames and nothing is about to move it.
    bool IsIdle() const;

    RuntimeOptions _options;
    bool _headless = false;
    bool _shutDown = false;
    double _lastFrameReal = 0.0;

    std::unique_ptr<World> _world;
    std::unique_ptr<Display> _display;
    std::unique_ptr<RenderDevice> _ownDevice;
    RenderDevice* _device = nullptr;
    std::unique_ptr<InputEvents> _input;
    std::unique_ptr<InputSystem> _inputSystem;
    std::unique_ptr<InputBridge> _bridge;
    // A real window only.
    std::unique_ptr<WindowState> _windowState;
    std::unique_ptr<ui::EventSystem> _ui;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<HttpClient> _http;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<AudioSystem> _audio;
    std::unique_ptr<RenderSystem> _render;
    std::unique_ptr<SpriteLibrary> _sprites;
    int _overlayId = -1;
};

}  // namespace eng
