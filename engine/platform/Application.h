#pragma once

#include <string_view>

#include "core/Event.h"

namespace eng {

// The app's place in the operating system: focus, frame pacing, touch mode, opening addresses.
// Main thread only.
class Application {
  public:
    // Raised after the World heard of a focus change (components' OnApplicationFocus, systems'
    // OnFocusChanged); true when the app gained focus.
    inline static Event<bool> OnFocusChanged;

    // Called by the app shell when the window gains or loses focus (and by the automation
    // driver's "focus on|off"). A repeat of the current state does nothing. The game decides
    // what focus means (its time scale); this only tells everyone.
    static void SetFocus(bool hasFocus);
    // The current World's focus when there is one.
    static bool HasFocus();

    // Frames per second the app loop aims for; 0 or less means as fast as the display allows.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();

    // Off: input delivers one touch at a time (the first finger down), ignoring the others.
    static void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }
    static bool MultiTouchEnabled() { return _multiTouch; }

    // Opens a web, mail or store address with the system (see UrlOpener). False when refused
    // or when the system could not be asked.
    static bool OpenURL(std::string_view url);

    // Back to a focused, multi-touch app (tests).
    static void Reset();

  private:
    inline static bool _hasFocus = true;
    inline static bool _multiTouch = true;
};

}  // namespace eng
