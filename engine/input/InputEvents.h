#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace eng {

enum class PlatformEventType {
    TouchDown,    // touch 0 went down (mouse button or first finger)
    TouchMove,    // touch 0 moved while down
    TouchUp,      // touch 0 was released
    TextInput,    // typed text, UTF-8 (one or more code points)
    KeyDown,      // an editing key was pressed (repeats while held)
    FocusGained,  // the window came to the front
    FocusLost,    // the window went to the background
    Resized,      // the screen has a new size
    Quit,         // the player asked to close the game
};

// Keys an input field acts on; every other key is Unknown. Back is the escape key (the phone's
// back button).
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
    Back
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One platform event. Positions are screen pixels, origin top-left, y down: the space Renderer2D
// draws in (window pixels scaled to the drawable size on high-density screens).
struct PlatformEvent {
    static constexpr std::size_t MAX_TEXT = 31;

    PlatformEventType Type = PlatformEventType::TouchMove;
    Vector2 Position;                // touch events
    KeyCode Key = KeyCode::Unknown;  // KeyDown
    bool Repeat = false;             // KeyDown: held down, not a fresh press
    int Width = 0;                   // Resized: the new screen size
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

// The frame's platform events and the state of touch 0. Mouse and touch both drive touch 0; a
// second finger is ignored. The input system makes queued events the current frame's at the
// start of each frame (FrameSystem::OnInput); the interface's event system and the app read them
// in their own OnInput, which must run after it (add the input system to the World first).
// The latest constructed InputEvents is Current until it is destroyed.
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

    // Queues an event for the next frame (tests, automation).
    void Push(const PlatformEvent& event);
    void PushTouchDown(Vector2 position);
    void PushTouchMove(Vector2 position);
    void PushTouchUp(Vector2 position);
    // Splits long text into several events on code point boundaries.
    void PushText(std::string_view utf8);
    void PushKey(KeyCode key);
    void PushFocus(bool hasFocus);
    void PushResize(int width, int height);
    void PushQuit();

    // Frame loop only: the queued events become this frame's.
    void BeginFrame();
    // Adds an event to this frame at once (the platform pump, during OnInput).
    void Post(const PlatformEvent& event);

  private:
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
