#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "input/IPlatformEventSource.h"
#include "render/GamePads.h"
#include "render/SdlRenderer2D.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

class InputEvents;

enum class DisplayMode {
    Window,     // a desktop window
    Offscreen,  // no display needed: SDL's offscreen video driver with the software renderer
};

enum class RendererKind {
    Auto,         // Window: accelerated (unless GL rasterises on the CPU), else software.
                  // Offscreen: software.
    Software,     // SDL's software renderer
    Accelerated,  // a GPU renderer, else software (offscreen too, where a GL context exists)
};

// How to open the display; defaults are the game's window.
struct DisplayDef {
    DisplayMode Mode = DisplayMode::Window;
    int Width = 540;
    int Height = 960;
    std::string Title = "Merge Glass";
    bool Resizable = true;
    // Where the window opens (centred when not given) and whether it fills the screen.
    std::optional<int> X;
    std::optional<int> Y;
    bool Fullscreen = false;
    // The smallest a player may make the window (a window only).
    int MinWidth = 320;
    int MinHeight = 400;
    RendererKind Renderer = RendererKind::Auto;
    bool VSync = true;
    FontDef Fonts = FontDef::Configured();
};

// The window as a player left it: its place and size out of full-screen, and whether it is
// full-screen now.
struct WindowGeometry {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool Fullscreen = false;
    bool operator==(const WindowGeometry&) const = default;
};

// The SDL video side: initialisation, the window, its renderer and the SdlRenderer2D drawing on
// it, and the translation of SDL events into InputEvents. One Display at a time.
class Display : public IPlatformEventSource {
  public:
    // Null, with an error logged, when SDL cannot open it (no display for a window, for instance);
    // the caller may then fall back to Offscreen.
    static std::unique_ptr<Display> Create(const DisplayDef& def);
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SdlRenderer2D& Renderer() { return *_renderer2D; }
    DisplayMode Mode() const { return _mode; }
    std::string VideoDriver() const;

    // Whether a GL renderer name (glGetString(GL_RENDERER)) is one of the CPU rasterisers, which
    // draw no faster than the software renderer and bring a large driver into memory.
    static bool IsCpuRasteriser(std::string_view glRenderer);

    // Translates every pending SDL event into `events` (call during OnInput, after BeginFrame).
    void PumpEvents(InputEvents& events) override;
    // Waits until an event arrives or the time is up, leaving the event to PumpEvents; true when
    // one arrived.
    bool WaitForEvent(int timeoutMs);
    // Whether the window was uncovered (or otherwise lost its pixels) since the last call.
    bool TakeExposed();
    // Translates one SDL event; exposed for tests that feed synthetic events.
    void Translate(const SDL_Event& event, InputEvents& events);

    // Full-screen at the desktop's size, or back to the window as it was; false when it cannot
    // (no window: offscreen) or SDL refuses.
    bool SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    WindowGeometry Geometry() const;
    // Whether the window moved, changed size or went in or out of full-screen since the last call.
    bool TakeGeometryChanged();
    GamePads& Pads() { return _pads; }

  private:
    Display() = default;
    // Opens the window and its renderer (null when none can be made); false without a window.
    bool OpenWindow(const DisplayDef& def, bool software);
    Vector2 ToScreen(float windowX, float windowY) const;
    // Keeps the window's place and size while it is not full-screen, to go back to them.
    void RememberWindowed();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer2D> _renderer2D;
    DisplayMode _mode = DisplayMode::Window;
    bool _sdlStarted = false;
    // The finger that is touch 0 while it is down; -1 when touch 0 is the mouse or up.
    long long _finger = -1;
    bool _fingerDown = false;
    bool _exposed = false;
    bool _geometryChanged = false;
    WindowGeometry _windowed;
    // Size events still to pass over while the window comes back out of full-screen.
    int _restoring = 0;
    // Declared last: closed before SDL's subsystems go.
    GamePads _pads;
};

}  // namespace eng
