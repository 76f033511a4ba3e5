#pragma once

#include <cstdint>
#include <span>
#include <string>

// Plays a replay in a window in the real game scene, with its sound and effects: at 1x, 2x or 4x,
// or paused, and a bar to seek with (a seek plays the game again from its start, unseen and
// unheard, up to the chosen moment). The viewer owns every key and click: nothing of them reaches
// the game, which only plays what was recorded.
//   Space  pause / play      1 2 4  speed      Left Right  5 s back / on      Esc  close
struct ReplayViewOptions {
    // No window or sound (tests): frames run unpaced.
    bool Headless = false;
    // The window's size; 0: the size the game was played in.
    int Width = 0;
    int Height = 0;
    int Speed = 1;
    // Headless runs end on their own: after this many frames shown (0: at the replay's end).
    std::uint64_t StopAfterFrames = 0;
};

// 0 when the window was closed (or a headless run ended); 2 with `error` set for a file that
// cannot be played.
int ViewReplay(std::span<const std::uint8_t> file, const ReplayViewOptions& options,
               std::string& error);
