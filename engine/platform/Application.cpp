/*
 * Keeps the app-wide focus and touch flags and forwards frame rate and address opening to Time and
 * UrlOpener.
 */
#include "platform/Application.h"

#include "core/Time.h"
#include "core/World.h"
#include "platform/UrlOpener.h"

namespace eng {

bool Application::HasFocus() {
    return World::HasCurrent() ? World::Current().HasFocus() : _hasFocus;
}

void Application::SetFocus(bool hasFocus) {
    if (HasFocus() == hasFocus) {
        return;
    }
    // Stored even when a World takes the value, so HasFocus still answers correctly without one.
    // Subscribers come last and see the new state.
    _hasFocus = hasFocus;
    if (World::HasCurrent()) {
        World::Current().SetFocus(hasFocus);
    }
    if (OnFocusChanged.HasSubscribers()) {
        OnFocusChanged.Raise(hasFocus);
    }
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    Time::SetTargetFrameRate(framesPerSecond);
}

int Application::TargetFrameRate() {
    return Time::TargetFrameRate();
}

bool Application::OpenURL(std::string_view url) {
    return UrlOpener::Open(url);
}

void Application::Reset() {
    _hasFocus = true;
    _multiTouch = true;
    OnFocusChanged.Clear();
}

}  // namespace eng
