#pragma once

#include <vector>

#include "input/InputEvents.h"

union SDL_Event;
struct _SDL_GameController;

namespace eng {

// The game pads SDL's game-controller layer knows, opened as they are plugged in and closed as
// they are pulled out, and their events as engine pad events. Buttons and axes come by place
// (the controller mapping), so every known pad plays the same.
class GamePads {
  public:
    GamePads() = default;
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // Starts SDL's game-controller layer; false (logged) when it cannot, and pads stay silent.
    bool Start();
    // Closes every pad and the layer (before SDL's video goes).
    void Stop();
    // Translates a controller event; false for any other event.
    bool Translate(const SDL_Event& event, InputEvents& events);
    int OpenCount() const { return static_cast<int>(_open.size()); }

  private:
    void Open(int deviceIndex, InputEvents& events);
    void Close(int instance, InputEvents& events);

    struct OpenPad {
        _SDL_GameController* Controller = nullptr;
        int Instance = -1;
    };
    std::vector<OpenPad> _open;
    bool _started = false;
};

}  // namespace eng
