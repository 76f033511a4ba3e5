/*
 * Keeps a list of open controllers in step with plugging and unplugging, and turns SDL controller
 * events into engine pad events. Start must succeed before a pad can be opened; after that
 * Translate takes each SDL event, opens or closes pads for the device events, and posts buttons
 * and axes to the queue it is given. The SDL instance id ties it together: it finds a pad in the
 * open list and is the pad number in every posted event. Stop closes what is still open.
 */
#include "render/GamePads.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "core/Log.h"

namespace eng {
namespace {

// Returns false and leaves out untouched for a button with no engine counterpart, so test the
// result before using out.
bool ToPadButton(Uint8 sdl, PadButton& out) {
    switch (sdl) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            out = PadButton::Guide;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = PadButton::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = PadButton::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DPadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DPadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DPadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DPadRight;
            return true;
        default:
            return false;
    }
}

// The analogue triggers arrive here as axes, which is why the button table has no case for them.
bool ToPadAxis(Uint8 sdl, PadAxis& out) {
    switch (sdl) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = PadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = PadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = PadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = PadAxis::RightY;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            out = PadAxis::LeftTrigger;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            out = PadAxis::RightTrigger;
            return true;
        default:
            return false;
    }
}

// Fills only the type and the pad's instance id; callers set the button, or the axis and value,
// before posting.
PlatformEvent PadEvent(PlatformEventType type, int instance) {
    PlatformEvent e;
    e.Type = type;
    e.Pad = instance;
    return e;
}

}  // namespace

// Stop may already have run by now; a second call finds an empty list and a cleared flag and does
// nothing.
GamePads::~GamePads() {
    Stop();
}

void GamePads::Stop() {
    // Controllers must be closed while the layer is still running, so this loop comes before the
    // subsystem quits. No PadRemoved events are posted for pads closed this way.
    for (const OpenPad& pad : _open) {
        SDL_GameControllerClose(pad.Controller);
    }
    _open.clear();
    // SDL counts subsystem starts, so the flag pairs exactly one quit with each successful start.
    if (_started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        _started = false;
    }
}

bool GamePads::Start() {
    if (_started) {
        return true;
    }
    // On failure the flag stays false, so a later Start tries again and device-added events open
    // nothing meanwhile.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Game pads are off: ") + SDL_GetError());
        return false;
    }
    _started = true;
    // Pads already plugged in arrive as device-added events on the first pump.
    return true;
}

void GamePads::Open(int deviceIndex, InputEvents& events) {
    if (!SDL_IsGameController(deviceIndex)) {
        const char* name = SDL_JoystickNameForIndex(deviceIndex);
        Log::Info(std::string("A joystick without a game-controller mapping is left alone: ") +
                  (name != nullptr ? name : "unnamed"));
        return;
    }
    // A device index shifts as devices come and go, while the instance id stays with the pad until
    // it is unplugged, so the id is what gets stored.
    const int instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // The same pad can be announced twice. Opening it again would raise SDL's own open count, and
    // the single close in Close would no longer release it.
    if (std::any_of(_open.begin(), _open.end(),
                    [instance](const OpenPad& pad) { return pad.Instance == instance; })) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning(std::string("Cannot open the game pad: ") + SDL_GetError());
        return;
    }
    _open.push_back({controller, instance});
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("Game pad connected: ") + (name != nullptr ? name : "unnamed"));
    // Posted only once the pad is in the list, so a pad that fails to open is never announced.
    events.Post(PadEvent(PlatformEventType::PadAdded, instance));
}

void GamePads::Close(int instance, InputEvents& events) {
    auto it = std::find_if(_open.begin(), _open.end(),
                           [instance](const OpenPad& pad) { return pad.Instance == instance; });
    // A pad that was never opened has no entry, so its removal posts nothing.
    if (it == _open.end()) {
        return;
    }
    SDL_GameControllerClose(it->Controller);
    _open.erase(it);
    Log::Info("Game pad disconnected");
    events.Post(PadEvent(PlatformEventType::PadRemoved, instance));
}

bool GamePads::Translate(const SDL_Event& event, InputEvents& events) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // An added event still queued after Stop is consumed without opening a pad.
            if (_started) {
                Open(event.cdevice.which, events);
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here which is an instance id, whereas in the added event above it is a device index;
            // the two must not be swapped.
            Close(event.cdevice.which, events);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button{};
            if (ToPadButton(event.cbutton.button, button)) {
                PlatformEvent e = PadEvent(event.type == SDL_CONTROLLERBUTTONDOWN
                                               ? PlatformEventType::PadButtonDown
                                               : PlatformEventType::PadButtonUp,
                                           event.cbutton.which);
                e.Button = button;
                events.Post(e);
            }
            // A button outside the table posts nothing but still counts as handled, so the caller
            // does not pass it on.
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis axis{};
            if (ToPadAxis(event.caxis.axis, axis)) {
                // A raw 16384 becomes about 0.5; -32768 divides to slightly below -1, which the
                // clamp brings back to -1.
                PlatformEvent e = PadEvent(PlatformEventType::PadAxis, event.caxis.which);
                e.Axis = axis;
                // -32768..32767 onto -1..1; triggers go 0..32767.
                e.Value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
                events.Post(e);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace eng
