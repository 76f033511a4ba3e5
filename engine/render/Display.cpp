/*
 * Opens SDL video, a window and a renderer, then turns SDL's events into the engine's own. Create
 * decides between GL and software drawing before the window opens and, if need be, again
 * afterwards, and builds the SdlRenderer2D once that is settled. PumpEvents passes pending events
 * to Translate, where the game pads get them first and mouse and finger input merge into a single
 * touch. Exposure and geometry changes are kept as flags that the Take methods read and clear. The
 * destructor also cleans up when Create gives up halfway.
 */
#include "render/Display.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "core/Log.h"
#include "input/InputEvents.h"

namespace eng {
namespace {

// Keys without a counterpart come out as Unknown, which Translate drops. Several keys may share
// one code, as both Enter keys do.
KeyCode ToKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_F11:
            return KeyCode::F11;
        default:
            break;
    }
    // The sums here and below need the digits and the letters of KeyCode to be consecutive: SDLK_7
    // gives Digit0 + 7.
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (key - SDLK_KP_1));
    }
    // SDL numbers the keypad from 1 to 9 and puts 0 after them, so zero cannot be part of the
    // range above.
    if (key == SDLK_KP_0) {
        return KeyCode::Digit0;
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    return KeyCode::Unknown;
}

PlatformEvent TouchEvent(PlatformEventType type, Vector2 position) {
    PlatformEvent e;
    e.Type = type;
    e.Position = position;
    return e;
}

// The GL driver's own name for what draws, as glGetString(GL_RENDERER) gives it; empty when the
// renderer is not GL or the driver does not say.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // SDL's GL drivers have names that begin with "opengl", the ES ones included, so a prefix test
    // finds them all.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).rfind("opengl", 0) != 0) {
        return {};
    }
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time, so nothing here links against GL. glGetString needs a current
    // context, so this has to run after the renderer is created.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return {};
    }
    const unsigned char* name = getString(GL_RENDERER_NAME);
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// Whether the machine has a graphics device for GL to drive. Without one, GL can only rasterise
// on the CPU, which is known before its driver is loaded (a compiler that, once in, stays in).
bool HasGraphicsDevice() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) {
        return true;
    }
    // With an error_code, a directory that cannot be opened gives an end iterator instead of
    // throwing, and the loop is skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        // Matches device nodes such as renderD128 and card0; other entries, such as the by-path
        // directory, do not count.
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) {
            return true;
        }
    }
    return false;
}

PlatformEvent Simple(PlatformEventType type) {
    PlatformEvent e;
    e.Type = type;
    return e;
}

}  // namespace

std::unique_ptr<Display> Display::Create(const DisplayDef& def) {
    // The constructor is private, so make_unique cannot reach it. Owned from the start, the
    // display is destroyed on each early return below, which frees whatever was opened by then.
    std::unique_ptr<Display> display(new Display());
    display->_mode = def.Mode;
    const bool offscreen = def.Mode == DisplayMode::Offscreen;
    if (offscreen) {
        // SDL picks its video driver during SDL_InitSubSystem, so the hints must be set before
        // that. Override priority makes them win over environment variables.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Otherwise the offscreen driver uploads every frame through a GL context for nobody.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    } else {
        // Hints outlive the video subsystem. Resetting them drops the overrides an earlier
        // offscreen display left, and the environment's values count again.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    // Touches are translated by us; SDL must not also turn them into mouse events or back.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    // From here on the destructor has subsystems to shut down; before this point it must leave
    // them alone.
    display->_sdlStarted = true;
    if (!offscreen) {
        // With no display SDL falls back to drivers that show nothing; that is no window.
        const std::string driver = display->VideoDriver();
        if (driver == "offscreen" || driver == "dummy") {
            Log::Error("Cannot open the window: no display (video driver " + driver + ")");
            return nullptr;
        }
    }

    // SDL_GetHint also reads the environment, so the render driver can be set from outside the
    // program. The value "software" wins even over a def that asks for Accelerated.
    const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool software = def.Renderer == RendererKind::Software ||
                    (offscreen && def.Renderer == RendererKind::Auto) ||
                    (renderDriver != nullptr && std::string_view(renderDriver) == "software");
    // Left to choose, GL that rasterises on the CPU is traded for our software renderer: it draws
    // no faster, and with damage tracking and partial presents ours does less work, without the
    // driver's memory (tens of megabytes that stay once loaded).
    const bool chosen =
        def.Renderer != RendererKind::Auto || (renderDriver != nullptr && *renderDriver != '\0');
    // An explicit renderer kind or a non-empty driver hint skips this check and the one after the
    // window opens.
    if (!software && !chosen && !HasGraphicsDevice()) {
        Log::Info(
            "No graphics device: GL would draw on the CPU, drawing with the software "
            "renderer instead");
        software = true;
    }
    if (!display->OpenWindow(def, software)) {
        return nullptr;
    }
    // A device that GL still does not use (a virtual display, for instance) shows in the
    // driver's name; the GL window is closed and opened again without GL.
    if (!software && !chosen && display->_renderer != nullptr) {
        const std::string gl = GlRendererName(display->_renderer);
        if (IsCpuRasteriser(gl)) {
            Log::Info("GL draws on the CPU (" + gl +
                      "): drawing with the software renderer instead");
            // The renderer belongs to the window and goes first. Both pointers are cleared so that
            // the destructor does not destroy them a second time if the next OpenWindow fails.
            SDL_DestroyRenderer(display->_renderer);
            display->_renderer = nullptr;
            SDL_DestroyWindow(display->_window);
            display->_window = nullptr;
            if (!display->OpenWindow(def, true)) {
                return nullptr;
            }
        }
    }
    // OpenWindow returns true even when it could make no renderer, so this test covers both the
    // first window and the reopened one.
    if (display->_renderer == nullptr) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    // Made only now that the renderer is final; built earlier, it would be left with the one
    // destroyed above.
    display->_renderer2D = std::make_unique<SdlRenderer2D>(display->_renderer, def.Fonts);
    display->_pads.Start();
    Log::Info("Display " + display->VideoDriver() + " / " + display->_renderer2D->RendererName() +
              " " + std::to_string(display->_renderer2D->ScreenWidth()) + "x" +
              std::to_string(display->_renderer2D->ScreenHeight()));
    return display;
}

bool Display::IsCpuRasteriser(std::string_view glRenderer) {
    for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        // A substring test, since drivers add details to the name, such as llvmpipe's LLVM
        // version. An empty name matches nothing, so an unidentified renderer is kept.
        if (glRenderer.find(cpu) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Sets _window and _renderer, and expects both to be null: it overwrites them without destroying
// what they held.
bool Display::OpenWindow(const DisplayDef& def, bool software) {
    if (software) {
        // The software renderer draws into the window's own pixels; SDL must not put a GL
        // context (and its driver's memory) behind them.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    }
    const bool window = _mode == DisplayMode::Window;
    // Drawn at the drawable's own pixels on a high-density screen: positions are scaled from
    // window points (ToScreen) and the renderer's output size is the screen.
    Uint32 windowFlags = window ? SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN;
    if (def.Resizable) {
        windowFlags |= SDL_WINDOW_RESIZABLE;
    }
    if (window && def.Fullscreen) {
        windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Each coordinate falls back to centring on its own, so X may be given without Y.
    const int x = def.X.value_or(SDL_WINDOWPOS_CENTERED);
    const int y = def.Y.value_or(SDL_WINDOWPOS_CENTERED);
    _window = SDL_CreateWindow(def.Title.c_str(), x, y, def.Width, def.Height, windowFlags);
    if (_window == nullptr) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    if (window) {
        SDL_SetWindowMinimumSize(_window, def.MinWidth, def.MinHeight);
    }
    // The request is stored first, so a window that opens full-screen has a place and size to go
    // back to. X and Y may hold SDL's centring value here, which SDL_SetWindowPosition accepts
    // too. Otherwise RememberWindowed replaces them with what SDL really gave.
    _windowed = {x, y, def.Width, def.Height, def.Fullscreen};
    if (!def.Fullscreen) {
        RememberWindowed();
    }
    Uint32 rendererFlags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (!software && def.VSync) {
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    }
    _renderer = SDL_CreateRenderer(_window, -1, rendererFlags);
    // The retry asks for a software renderer without vsync. Its driver name is not a GL one, so
    // Create does not take it for a CPU rasteriser and reopen the window.
    if (_renderer == nullptr && !software) {
        Log::Warning(std::string("No accelerated renderer, drawing in software: ") +
                     SDL_GetError());
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    return true;
}

void Display::RememberWindowed() {
    // While full-screen, the window has the screen's size, which must not replace the one to go
    // back to.
    if (_window == nullptr || IsFullscreen()) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    if (_restoring > 0) {
        // Out of full-screen, the sizes the screen had come in late: the window as it was is
        // what to keep, until the window is that again (or plainly will not be).
        if (width != _windowed.Width || height != _windowed.Height) {
            // Say a 540x960 window leaves a 1920x1080 screen. A late call that still finds
            // 1920x1080 lowers the count from 20 to 19 and stores nothing; one that finds 540x960
            // ends the wait. Moves and size changes both count. After 20 mismatches the next size
            // is taken as it is, so a window that settles on another size is still remembered.
            --_restoring;
            return;
        }
        _restoring = 0;
    }
    SDL_GetWindowPosition(_window, &_windowed.X, &_windowed.Y);
    _windowed.Width = width;
    _windowed.Height = height;
}

bool Display::IsFullscreen() const {
    // SDL's desktop full-screen flag contains this bit, so one test covers both kinds of
    // full-screen.
    return _window != nullptr && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Display::SetFullscreen(bool fullscreen) {
    if (_window == nullptr || _mode != DisplayMode::Window) {
        return false;
    }
    // Already as asked: this succeeds without raising the geometry or exposure flag.
    if (fullscreen == IsFullscreen()) {
        return true;
    }
    if (fullscreen) {
        // Has to come before the switch, because RememberWindowed does nothing once the window is
        // full-screen.
        RememberWindowed();
    }
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Cannot switch full-screen: ") + SDL_GetError());
        return false;
    }
    if (!fullscreen) {
        // Without a window manager nobody puts the window back as it was; ask for it.
        constexpr int RESTORE_EVENTS = 20;
        // The size events caused by the switch reach RememberWindowed later, through PumpEvents,
        // so the count has to outlast this call.
        _restoring = RESTORE_EVENTS;
        SDL_SetWindowSize(_window, _windowed.Width, _windowed.Height);
        SDL_SetWindowPosition(_window, _windowed.X, _windowed.Y);
    }
    _windowed.Fullscreen = fullscreen;
    // Both flags are raised here, without waiting for SDL's window events to report the change.
    _geometryChanged = true;
    _exposed = true;
    return true;
}

WindowGeometry Display::Geometry() const {
    // Place and size are the remembered ones, so during full-screen this gives the window to go
    // back to and not the screen's size.
    WindowGeometry geometry = _windowed;
    geometry.Fullscreen = IsFullscreen();
    return geometry;
}

bool Display::TakeGeometryChanged() {
    // Reading clears the flag, so several changes between two calls are reported once, and a
    // second reader would miss them.
    const bool changed = _geometryChanged;
    _geometryChanged = false;
    return changed;
}

Display::~Display() {
    // Members are destroyed after this body, by which time SDL's subsystems are down, so the pads
    // are stopped by hand. This also runs when Create failed before Start, so Stop must cope with
    // pads that never started.
    _pads.Stop();
    // The order matters: the 2D renderer draws through the SDL renderer, which in turn belongs to
    // the window, and the subsystems go last.
    _renderer2D.reset();
    if (_renderer != nullptr) {
        SDL_DestroyRenderer(_renderer);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    if (_sdlStarted) {
        // Only what we started: other modules may use SDL as well.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool Display::WaitForEvent(int timeoutMs) {
    // The null pointer is what leaves the event in the queue. A timeout gives 0, and so false.
    return SDL_WaitEventTimeout(nullptr, timeoutMs) == 1;
}

bool Display::TakeExposed() {
    const bool exposed = _exposed;
    _exposed = false;
    return exposed;
}

std::string Display::VideoDriver() const {
    // SDL gives null while video is not initialised, and a std::string must not be built from
    // null.
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "";
}

// Scales window points to renderer pixels: with a window 540 points wide and an output of 1080
// pixels, x = 100 becomes 200. It reads _renderer2D, so it works only after Create has finished.
Vector2 Display::ToScreen(float windowX, float windowY) const {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    const int sw = _renderer2D->ScreenWidth();
    const int sh = _renderer2D->ScreenHeight();
    // A window without a size would mean dividing by zero, so the position passes through
    // unscaled.
    if (ww <= 0 || wh <= 0) {
        return {windowX, windowY};
    }
    return {windowX * static_cast<float>(sw) / static_cast<float>(ww),
            windowY * static_cast<float>(sh) / static_cast<float>(wh)};
}

void Display::PumpEvents(InputEvents& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Translate(event, events);
    }
}

void Display::Translate(const SDL_Event& event, InputEvents& events) {
    // An event the pads take goes no further, so it cannot also act as a key or a touch.
    if (_pads.Translate(event, events)) {
        return;
    }
    switch (event.type) {
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            float notches = event.wheel.preciseY;
            // Flipped scrolling arrives with its sign reversed; negating it gives the same
            // direction on either setting.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                notches = -notches;
            }
            // A purely horizontal scroll has no vertical part and posts nothing.
            if (notches == 0.0f) {
                break;
            }
            int mx = 0;
            int my = 0;
            SDL_GetMouseState(&mx, &my);
            PlatformEvent e = TouchEvent(PlatformEventType::Wheel,
                                         ToScreen(static_cast<float>(mx), static_cast<float>(my)));
            e.Value = notches;
            events.Post(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as a touch. While a finger is down the mouse is ignored,
            // so the two cannot mix their moves within one touch.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                _fingerDown) {
                break;
            }
            events.Post(TouchEvent(
                event.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::TouchDown
                                                  : PlatformEventType::TouchUp,
                ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y))));
            break;
        case SDL_MOUSEMOTION:
            // Motion without the left button held is mere hovering, and a touch has no such thing.
            if (event.motion.which == SDL_TOUCH_MOUSEID ||
                (event.motion.state & SDL_BUTTON_LMASK) == 0 || _fingerDown) {
                break;
            }
            events.Post(TouchEvent(
                PlatformEventType::TouchMove,
                ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto finger = static_cast<long long>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                // IsTouching also covers a held mouse button, which _fingerDown does not know
                // about.
                if (_fingerDown || events.IsTouching()) {
                    break;  // only the first finger (or the mouse) is touch 0
                }
                _finger = finger;
                _fingerDown = true;
            } else if (!_fingerDown || finger != _finger) {
                // Other fingers are ignored for their whole stay. If a second finger is still down
                // when the first lifts, it does not take over; the next touch starts with a new
                // SDL_FINGERDOWN.
                break;
            }
            // Finger positions are fractions of the window.
            const Vector2 position{
                event.tfinger.x * static_cast<float>(_renderer2D->ScreenWidth()),
                event.tfinger.y * static_cast<float>(_renderer2D->ScreenHeight())};
            PlatformEventType type = PlatformEventType::TouchMove;
            if (event.type == SDL_FINGERDOWN) {
                type = PlatformEventType::TouchDown;
            } else if (event.type == SDL_FINGERUP) {
                type = PlatformEventType::TouchUp;
                // Released before the event is posted; position was worked out from the event
                // itself and does not depend on this state.
                _fingerDown = false;
                _finger = -1;
            }
            events.Post(TouchEvent(type, position));
            break;
        }
        case SDL_TEXTINPUT: {
            PlatformEvent e = Simple(PlatformEventType::TextInput);
            const std::size_t length =
                std::min(SDL_strlen(event.text.text), PlatformEvent::MAX_TEXT);
            SDL_memcpy(e.TextBytes.data(), event.text.text, length);
            // The length is kept in eight bits, so MAX_TEXT must not exceed 255.
            e.TextLength = static_cast<std::uint8_t>(length);
            events.Post(e);
            break;
        }
        case SDL_KEYDOWN: {
            // keysym.sym follows the keyboard layout, so letters are the ones the layout gives and
            // not physical key positions.
            const KeyCode key = ToKeyCode(event.key.keysym.sym);
            if (key == KeyCode::Unknown) {
                break;
            }
            PlatformEvent e = Simple(PlatformEventType::KeyDown);
            e.Key = key;
            e.Repeat = event.key.repeat != 0;
            events.Post(e);
            break;
        }
        case SDL_KEYUP: {
            const KeyCode key = ToKeyCode(event.key.keysym.sym);
            if (key == KeyCode::Unknown) {
                break;
            }
            PlatformEvent e = Simple(PlatformEventType::KeyUp);
            e.Key = key;
            events.Post(e);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    events.Post(Simple(PlatformEventType::FocusGained));
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    events.Post(Simple(PlatformEventType::FocusLost));
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    // The flag only records that the pixels are gone; the caller finds out through
                    // TakeExposed.
                    _exposed = true;
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    RememberWindowed();
                    _geometryChanged = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    _exposed = true;
                    RememberWindowed();
                    _geometryChanged = true;
                    PlatformEvent e = Simple(PlatformEventType::Resized);
                    // The event's own size is in window points. The renderer's is in pixels, the
                    // unit of the touch positions.
                    e.Width = _renderer2D->ScreenWidth();
                    e.Height = _renderer2D->ScreenHeight();
                    events.Post(e);
                    break;
                }
                default:
                    break;
            }
            break;
        // Mobile systems send these when the app leaves or returns to the screen, and they are
        // treated as a change of focus.
        case SDL_APP_WILLENTERBACKGROUND:
            events.Post(Simple(PlatformEventType::FocusLost));
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            events.Post(Simple(PlatformEventType::FocusGained));
            break;
        case SDL_QUIT:
            events.Post(Simple(PlatformEventType::Quit));
            break;
        default:
            break;
    }
}

}  // namespace eng
