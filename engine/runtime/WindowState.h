#pragma once

#include <optional>

#include "core/FrameSystem.h"
#include "render/Display.h"

namespace eng {

class InputEvents;

// The window between starts: where it was, its size and whether it filled the screen are kept in
// the settings store and given to the next window; F11 switches full-screen.
class WindowState : public FrameSystem {
  public:
    static constexpr const char* KEY_X = "window.x";
    static constexpr const char* KEY_Y = "window.y";
    static constexpr const char* KEY_WIDTH = "window.width";
    static constexpr const char* KEY_HEIGHT = "window.height";
    static constexpr const char* KEY_FULLSCREEN = "window.fullscreen";

    WindowState(Display& display, InputEvents& input) : _display(display), _input(input) {}

    // What the store remembers, put onto a window's definition: the size only when the player
    // gave none; a size smaller than the window's minimum or beyond reason is left out.
    static void Restore(DisplayDef& def, bool keepSize);
    // Writes the window as it is now (it changed, or the game quits).
    void Save();

    void OnInput() override;

  private:
    Display& _display;
    InputEvents& _input;
    std::optional<WindowGeometry> _saved;
};

}  // namespace eng
