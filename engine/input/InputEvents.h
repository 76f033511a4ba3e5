#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace eng {

enum class PlatformEventType {
    TouchDown,      // touch 0 went down (mouse button or first finger)
    TouchMove,      // touch 0 moved while down
    TouchUp,        // touch 0 was released
    TextInput,      // typed text, UTF-8 (one or more code points)
    KeyDown,        // a key was pressed (repeats while held)
    KeyUp,          // a key was released
    Wheel,          // the mouse wheel turned (Value: notches, positive away from the player)
    PadButtonDown,  // a game pad's button went down
    PadButtonUp,    // and up again
    PadAxis,        // a stick or trigger moved (Value: -1..1 for sticks, 0..1 for triggers)
    PadAdded,       // a game pad was plugged in
    PadRemoved,     // and pulled out
    FocusGained,    // the window came to the front
    FocusLost,      // the window went to the background
    Resized,        // the screen has a new size
    Quit,           // the player asked to close the game
};

// The keys the engine tells apart; every other key is Unknown. Back is the escape key (the
// phone's back button). Letters and digits are the keys, whatever the layout types with them.
enum class KeyCode {
    Unknown,
    Backspace,
    Delete,
    Enter,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Tab,
    Back,
    Space,
    F11,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Count
};

// A game pad's buttons by place, whatever the maker prints on them: South is the bottom face
// button, East the right one.
enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Where the last input came from, for hints that name the player's controls.
enum class InputDevice { Touch, Keyboard, Pad };

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One platform event. Positions are screen pixels, origin top-left, y down: the space Renderer2D
// draws in (window pixels scaled to the drawable size on high-density screens).
struct PlatformEvent {
    static constexpr std::size_t MAX_TEXT = 31;

    PlatformEventType Type = PlatformEventType::TouchMove;
    Vector2 Position;                     // touch events
    KeyCode Key = KeyCode::Unknown;       // KeyDown, KeyUp
    bool Repeat = false;                  // KeyDown: held down, not a fresh press
    PadButton Button = PadButton::South;  // PadButtonDown, PadButtonUp
    PadAxis Axis = PadAxis::LeftX;        // PadAxis
    float Value = 0.0f;                   // PadAxis, Wheel
    int Pad = 0;                          // pad events: which pad (its instance number)
    int Width = 0;                        // Resized: the new screen size
    int Height = 0;
    std::array<char, MAX_TEXT + 1> TextBytes{};  // TextInput, zero-terminated
    std::uint8_t TextLength = 0;

    std::string_view Text() const { return {TextBytes.data(), TextLength}; }
};

// Touch 0 as the frame sees it.
struct Touch {
    Vector2 Position;       // screen pixels, where it is now (or was released)
    Vector2 DeltaPosition;  // since the previous frame
    TouchPhase Phase = TouchPhase::Stationary;
};

// The frame's platform events and the state of touch 0, the keys and the game pads. Mouse and
// touch both drive touch 0; a second finger is ignored. Keys and pad buttons held across frames
// stay held until released or focus is lost (their release may never reach a window without
// focus); the pads' state is that of every pad together. The input system makes queued events the
// current frame's at the start of each frame (FrameSystem::OnInput); the interface's event system
// and the app read them in their own OnInput, which must run after it (add the input system to the
// World first). The latest constructed InputEvents is Current until it is destroyed.
class InputEvents {
  public:
    InputEvents();
    ~InputEvents();
    InputEvents(const InputEvents&) = delete;
    InputEvents& operator=(const InputEvents&) = delete;

    // Null when none exists.
    static InputEvents* Current();

    // This frame's events in the order they arrived.
    std::span<const PlatformEvent> Events() const { return _events; }

    // 1 while touch 0 is down and in the frame it was released, else 0.
    int TouchCount() const { return _down || _ended ? 1 : 0; }
    // Touch 0; meaningful while TouchCount() is 1.
    Touch GetTouch() const;
    bool IsTouching() const { return _down; }
    bool TouchBegan() const { return _began; }
    bool TouchEnded() const { return _ended; }
    // Where touch 0 was last seen (kept after release).
    Vector2 TouchPosition() const { return _position; }
    bool HasFocus() const { return _hasFocus; }
    bool QuitRequested() const { return _quit; }

    bool KeyHeld(KeyCode key) const { return Has(_keysHeld, static_cast<int>(key)); }
    // Went down this frame (a fresh press, not a repeat).
    bool KeyPressed(KeyCode key) const { return Has(_keysPressed, static_cast<int>(key)); }
    bool PadButtonHeld(PadButton button) const { return Has(_padHeld, static_cast<int>(button)); }
    bool PadButtonPressed(PadButton button) const {
        return Has(_padPressed, static_cast<int>(button));
    }
    // The latest value any pad reported for the axis (0 once its pad is gone).
    float PadAxisValue(PadAxis axis) const { return _axes[static_cast<std::size_t>(axis)]; }
    int PadCount() const { return _pads; }
    // The wheel's notches this frame, positive away from the player.
    float WheelDelta() const { return _wheel; }
    InputDevice LastDevice() const { return _lastDevice; }
    // A key, a pad button or a stick is held: the frames must keep coming for it.
    bool HoldsAnything() const;

    // Queues an event for the next frame (tests, automation).
    void Push(const PlatformEvent& event);
    void PushTouchDown(Vector2 position);
    void PushTouchMove(Vector2 position);
    void PushTouchUp(Vector2 position);
    // Splits long text into several events on code point boundaries.
    void PushText(std::string_view utf8);
    void PushKey(KeyCode key);  // a fresh press, released by a later PushKeyUp
    void PushKeyDown(KeyCode key, bool repeat);
    void PushKeyUp(KeyCode key);
    void PushWheel(Vector2 position, float notches);
    void PushPadButton(PadButton button, bool down, int pad = 0);
    void PushPadAxis(PadAxis axis, float value, int pad = 0);
    void PushPad(bool added, int pad = 0);
    void PushFocus(bool hasFocus);
    void PushResize(int width, int height);
    void PushQuit();

    // Frame loop only: the queued events become this frame's.
    void BeginFrame();
    // Adds an event to this frame at once (the platform pump, during OnInput).
    void Post(const PlatformEvent& event);
    // Sees every event before the frame takes it; one it returns true for never reaches the
    // game (a replay's viewer owns the keys and clicks). Empty: none. Must not allocate.
    using Interceptor = std::function<bool(const PlatformEvent&)>;
    void SetInterceptor(Interceptor interceptor) { _interceptor = std::move(interceptor); }

  private:
    static constexpr int KEY_COUNT = static_cast<int>(KeyCode::Count);
    static constexpr int PAD_BUTTON_COUNT = static_cast<int>(PadButton::Count);
    static_assert(KEY_COUNT <= 64 && PAD_BUTTON_COUNT <= 32);
    template <class Bits>
    static bool Has(Bits bits, int index) {
        return ((bits >> index) & 1u) != 0;
    }
    void ReleaseAll();

    Interceptor _interceptor;
    std::uint64_t _keysHeld = 0;
    std::uint64_t _keysPressed = 0;
    std::uint32_t _padHeld = 0;
    std::uint32_t _padPressed = 0;
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> _axes{};
    int _pads = 0;
    float _wheel = 0.0f;
    InputDevice _lastDevice = InputDevice::Touch;
    std::vector<PlatformEvent> _events;
    std::vector<PlatformEvent> _queued;
    Vector2 _position;
    Vector2 _frameStart;
    bool _down = false;
    bool _began = false;
    bool _moved = false;
    bool _ended = false;
    bool _hasFocus = true;
    bool _quit = false;
    InputEvents* _previous = nullptr;
};

}  // namespace eng
