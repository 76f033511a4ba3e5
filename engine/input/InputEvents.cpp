/*
 * Collects input in a queue and turns it into one frame's event list plus the state that goes with
 * it: touch, held and newly pressed keys and buttons, axes and wheel. The Push functions only
 * append to the queue. BeginFrame clears what belongs to the last frame and sends each queued
 * event through Post, which updates the state and then lists the event. Held keys, axes and the
 * touch position carry over between frames, so BeginFrame must run once per frame before the state
 * or the list is read.
 */
#include "input/InputEvents.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// Newest instance; older ones are reached through each instance's _previous. Null while there is
// none.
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

// Becomes the current instance and remembers the one it replaces. Reserving both buffers lets a
// frame of up to 64 events run without growing them.
InputEvents::InputEvents() : _previous(g_current) {
    _events.reserve(64);
    _queued.reserve(64);
    g_current = this;
}

InputEvents::~InputEvents() {
    // An instance that is no longer the current one must not change what Current returns.
    if (g_current == this) {
        g_current = _previous;
    }
}

InputEvents* InputEvents::Current() {
    return g_current;
}

// One frame can hold several touch changes but only one phase is reported, the latest stage
// winning: a tap that goes down and up within a frame reads as Ended, not Began. The delta covers
// the whole frame: from (10,10) through (15,10) to (18,12) it is (8,2). Stationary is also the
// result when no touch is down.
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

// Splits long text into events of at most MAX_TEXT bytes, each ending on a whole code point. If
// the limit falls after two bytes of a three-byte character, the loop backs up two bytes and that
// character opens the next event. A remainder that fits is sent as it is, without looking at its
// bytes.
void InputEvents::PushText(std::string_view utf8) {
    while (!utf8.empty()) {
        std::size_t length = std::min(utf8.size(), PlatformEvent::MAX_TEXT);
        // Never split a code point: back up over continuation bytes (10xxxxxx).
        while (length < utf8.size() && length > 0 &&
               (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) {
            --length;
        }
        // A zero length would leave the view unshortened and the outer loop would not end, so the
        // rest of the text is dropped.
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

// Sends no release: the key counts as held until a PushKeyUp or ReleaseAll, and a second PushKey
// before that is not a new press.
void InputEvents::PushKey(KeyCode key) {
    PushKeyDown(key, false);
}

void InputEvents::PushKeyDown(KeyCode key, bool repeat) {
    PlatformEvent e = Make(PlatformEventType::KeyDown);
    e.Key = key;
    e.Repeat = repeat;
    Push(e);
}

void InputEvents::PushKeyUp(KeyCode key) {
    PlatformEvent e = Make(PlatformEventType::KeyUp);
    e.Key = key;
    Push(e);
}

void InputEvents::PushWheel(Vector2 position, float notches) {
    PlatformEvent e = MakeTouch(PlatformEventType::Wheel, position);
    e.Value = notches;
    Push(e);
}

void InputEvents::PushPadButton(PadButton button, bool down, int pad) {
    PlatformEvent e =
        Make(down ? PlatformEventType::PadButtonDown : PlatformEventType::PadButtonUp);
    e.Button = button;
    e.Pad = pad;
    Push(e);
}

void InputEvents::PushPadAxis(PadAxis axis, float value, int pad) {
    PlatformEvent e = Make(PlatformEventType::PadAxis);
    e.Axis = axis;
    e.Value = value;
    e.Pad = pad;
    Push(e);
}

void InputEvents::PushPad(bool added, int pad) {
    PlatformEvent e = Make(added ? PlatformEventType::PadAdded : PlatformEventType::PadRemoved);
    e.Pad = pad;
    Push(e);
}

// Covers keys, pad buttons and axes off zero; a touch that is down does not count.
bool InputEvents::HoldsAnything() const {
    if (_keysHeld != 0 || _padHeld != 0) {
        return true;
    }
    for (float value : _axes) {
        if (value != 0.0f) {
            return true;
        }
    }
    return false;
}

// Clears the held state directly, without adding release events to the list. Presses already
// counted this frame and the touch stay as they are.
void InputEvents::ReleaseAll() {
    _keysHeld = 0;
    _padHeld = 0;
    _axes.fill(0.0f);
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
    _keysPressed = 0;
    _padPressed = 0;
    _wheel = 0.0f;
    // Must precede the posting below, so that this frame's moves show up in DeltaPosition.
    _frameStart = _position;
    // Swap rather than copy so that events queued while posting land in the next frame.
    std::vector<PlatformEvent> queued;
    queued.swap(_queued);
    for (const PlatformEvent& e : queued) {
        Post(e);
    }
    queued.clear();
    // If posting queued something new, that buffer has to stay, and the old one is let go instead.
    if (_queued.empty()) {
        _queued.swap(queued);  // keep the grown buffer
    }
}

// Updates the state for one event and appends it to the frame's list. The early returns skip both,
// so an event taken by the interceptor or a touch event that does not fit the current state is
// invisible to list readers too.
void InputEvents::Post(const PlatformEvent& event) {
    if (_interceptor && _interceptor(event)) {
        return;
    }
    const int key = static_cast<int>(event.Key);
    const int button = static_cast<int>(event.Button);
    switch (event.Type) {
        case PlatformEventType::KeyDown:
            // A code outside 1 to KEY_COUNT - 1 sets no bit, but its event is still listed.
            if (key > 0 && key < KEY_COUNT) {
                const std::uint64_t bit = std::uint64_t{1} << key;
                // A press counts only when the key goes from up to down. After a focus loss has
                // cleared the mask, a repeat from a key still held marks it held again without
                // counting a press.
                if (!event.Repeat && (_keysHeld & bit) == 0) {
                    _keysPressed |= bit;
                }
                _keysHeld |= bit;
            }
            _lastDevice = InputDevice::Keyboard;
            break;
        case PlatformEventType::KeyUp:
            if (key > 0 && key < KEY_COUNT) {
                _keysHeld &= ~(std::uint64_t{1} << key);
            }
            break;
        case PlatformEventType::TextInput:
            _lastDevice = InputDevice::Keyboard;
            break;
        case PlatformEventType::Wheel:
            _wheel += event.Value;
            _lastDevice = InputDevice::Touch;
            break;
        case PlatformEventType::PadButtonDown:
            if (button >= 0 && button < PAD_BUTTON_COUNT) {
                const std::uint32_t bit = std::uint32_t{1} << button;
                // All pads share this mask, so a button already held on one pad is not newly
                // pressed by another.
                if ((_padHeld & bit) == 0) {
                    _padPressed |= bit;
                }
                _padHeld |= bit;
            }
            _lastDevice = InputDevice::Pad;
            break;
        case PlatformEventType::PadButtonUp:
            if (button >= 0 && button < PAD_BUTTON_COUNT) {
                _padHeld &= ~(std::uint32_t{1} << button);
            }
            break;
        case PlatformEventType::PadAxis: {
            const auto axis = static_cast<std::size_t>(event.Axis);
            // std::clamp would let a NaN through, hence the finite test. A value of 1.2 is stored
            // as 1.
            if (axis < _axes.size() && std::isfinite(event.Value)) {
                _axes[axis] = std::clamp(event.Value, -1.0f, 1.0f);
                // A stick coming back to rest must not take over as the last used device.
                if (event.Value != 0.0f) {
                    _lastDevice = InputDevice::Pad;
                }
            }
            break;
        }
        case PlatformEventType::PadAdded:
            ++_pads;
            break;
        case PlatformEventType::PadRemoved:
            // Stays at zero when a removal arrives without a matching add.
            _pads = std::max(0, _pads - 1);
            // What that pad held would never be released.
            _padHeld = 0;
            _axes.fill(0.0f);
            break;
        case PlatformEventType::TouchDown:
            if (_down) {
                return;  // touch 0 is already down; a second press is not a new touch
            }
            _lastDevice = InputDevice::Touch;
            _down = true;
            _began = true;
            _position = event.Position;
            // A new touch starts with no movement: if the last one ended at (10,10) in an earlier
            // frame and this one lands at (200,50), the delta is zero, not (190,40). After a
            // release in the same frame the start is kept, as GetTouch still reports Ended.
            if (!_ended) {
                _frameStart = event.Position;
            }
            break;
        case PlatformEventType::TouchMove:
            // Pointer motion with nothing pressed is dropped here, so it neither moves the touch
            // nor reaches the interface.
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
            // Outlives _down until the next BeginFrame, so the release can be seen for the rest of
            // this frame.
            _ended = true;
            _position = event.Position;
            break;
        case PlatformEventType::FocusGained:
            _hasFocus = true;
            break;
        case PlatformEventType::FocusLost:
            _hasFocus = false;
            // Releases that happen while another window has the focus may not arrive, which would
            // leave keys stuck down.
            ReleaseAll();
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
