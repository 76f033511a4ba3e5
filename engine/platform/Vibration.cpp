/*
 * Sends a pop to the backend if one is set, else to the log, with the backend and the initialised
 * flag in one lazily built state that Reset replaces whole.
 */
#include "platform/Vibration.h"

#include "core/Log.h"

namespace eng {
namespace {

struct VibrationState {
    Vibration::Backend backend;
    bool initialized = false;
};

VibrationState& State() {
    static VibrationState state;
    return state;
}

}  // namespace

void Vibration::Init() {
    State().initialized = true;
}

bool Vibration::IsInitialized() {
    return State().initialized;
}

void Vibration::Pop() {
    if (State().backend) {
        State().backend();
        return;
    }
    Log::Info("Vibrate pop");
}

void Vibration::SetBackend(Backend backend) {
    State().backend = std::move(backend);
}

void Vibration::Reset() {
    State() = VibrationState{};
}

}  // namespace eng
