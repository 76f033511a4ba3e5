/*
 * Keeps two event lists, one queued for the next frame and one for the current frame. The Push
 * methods only fill the queue; BeginFrame empties the frame's list and runs the queue through
 * Post, which the platform pump also calls directly, so both sources change the touch, focus and
 * quit state by the same rules. Began, moved, ended and quit hold for one frame, while down,
 * position and focus carry over.
 */
#include "input/InputEvents.h"

#include <algorithm>
#include <cstring>

namespace eng {
namespace {

InputEvents* g_current = nullptr;

PlatformEvent Make(PlatformEventType type) {
    PlatformEvent e;
    e.Type = type;
    return e;
}

PlatformEvent MakeTouch(PlatformEventType type, Vector2 position) {
    PlatformEvent e = Make(type);
    e.Position = position;
    return e;
}

}  // namespace

InputEvents::InputEvents() : _previous(g_current) {
    _events.reserve(64);
    _queued.reserve(64);
    g_current = this;
}

// Only the current instance restores its predecessor, so nested instances unwind in reverse order
// of construction.
InputEvents::~InputEvents() {
    if (g_current == this) {
        g_current = _previous;
    }
}

InputEvents* InputEvents::Current() {
    return g_current;
}

// Several flags can be set in one frame, so the order of the tests decides: a press and release
// within the frame reads as Ended, a press followed by a move as Began.
Touch InputEvents::GetTouch() const {
    Touch t;
    t.Position = _position;
    t.DeltaPosition = _position - _frameStart;
    if (_ended) {
        t.Phase = TouchPhase::Ended;
    } else if (_began) {
        t.Phase = TouchPhase::Began;
    } else if (_moved) {
        t.Phase = TouchPhase::Moved;
    } else {
        t.Phase = TouchPhase::Stationary;
    }
    return t;
}

void InputEvents::Push(const PlatformEvent& event) {
    _queued.push_back(event);
}

void InputEvents::PushTouchDown(Vector2 position) {
    Push(MakeTouch(PlatformEventType::TouchDown, position));
}

void InputEvents::PushTouchMove(Vector2 position) {
    Push(MakeTouch(PlatformEventType::TouchMove, position));
}

void InputEvents::PushTouchUp(Vector2 position) {
    Push(MakeTouch(PlatformEventType::TouchUp, position));
}

void InputEvents::PushText(std::string_view utf8) {
    while (!utf8.empty()) {
        // Eleven 3-byte characters make 33 bytes: the cut starts at 31, backs up to 30 where a
        // character begins, and the last 3 bytes go into a second event.
        std::size_t length = std::min(utf8.size(), PlatformEvent::MAX_TEXT);
        // Never split a code point: back up over continuation bytes (10xxxxxx).
        while (length < utf8.size() && length > 0 &&
               (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) {
            --length;
        }
        if (length == 0) {
            break;  // not UTF-8; nothing sensible to send
        }
        PlatformEvent e = Make(PlatformEventType::TextInput);
        std::memcpy(e.TextBytes.data(), utf8.data(), length);
        e.TextLength = static_cast<std::uint8_t>(length);
        Push(e);
        utf8.remove_prefix(length);
    }
}

void InputEvents::PushKey(KeyCode key) {
    PlatformEvent e = Make(PlatformEventType::KeyDown);
    e.Key = key;
    Push(e);
}

void InputEvents::PushFocus(bool hasFocus) {
    Push(Make(hasFocus ? PlatformEventType::FocusGained : PlatformEventType::FocusLost));
}

void InputEvents::PushResize(int width, int height) {
    PlatformEvent e = Make(PlatformEventType::Resized);
    e.Width = width;
    e.Height = height;
    Push(e);
}

void InputEvents::PushQuit() {
    Push(Make(PlatformEventType::Quit));
}

void InputEvents::BeginFrame() {
    _events.clear();
    _began = _moved = _ended = _quit = false;
    // DeltaPosition is measured from here, so this must be set before any event of the new frame
    // moves _position.
    _frameStart = _position;
    // Swap rather than copy so that events queued while posting land in the next frame.
    std::vector<PlatformEvent> queued;
    queued.swap(_queued);
    for (const PlatformEvent& e : queued) {
        Post(e);
    }
    queued.clear();
    if (_queued.empty()) {
        _queued.swap(queued);  // keep the grown buffer
    }
}

// Touch events that do not fit the current state return before the push_back at the end, so
// readers of Events() see down, moves and up in a consistent order.
void InputEvents::Post(const PlatformEvent& event) {
    switch (event.Type) {
        case PlatformEventType::TouchDown:
            if (_down) {
                return;  // touch 0 is already down; a second press is not a new touch
            }
            _down = true;
            _began = true;
            _position = event.Position;
            // A fresh press starts with no movement: last release at (10, 10), press at (50, 50)
            // gives a delta of 0, not 40. After a release in this same frame the older start point
            // is kept.
            if (!_ended) {
                _frameStart = event.Position;
            }
            break;
        case PlatformEventType::TouchMove:
            if (!_down) {
                return;
            }
            _position = event.Position;
            _moved = true;
            break;
        case PlatformEventType::TouchUp:
            if (!_down) {
                return;
            }
            _down = false;
            _ended = true;
            _position = event.Position;
            break;
        case PlatformEventType::FocusGained:
            _hasFocus = true;
            break;
        case PlatformEventType::FocusLost:
            _hasFocus = false;
            break;
        case PlatformEventType::Quit:
            _quit = true;
            break;
        default:
            break;
    }
    _events.push_back(event);
}

}  // namespace eng
