#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

// How the engine runs: the program's command line, or a test's choice.
struct RuntimeOptions {
    // No window and no audio device: SDL's offscreen driver and the silent backend.
    bool Headless = false;
    // No SDL at all (logic tests): a recording renderer stands in for the screen.
    bool NoDisplay = false;
    // Nothing is drawn at all, not even recorded (a re-simulation as fast as the CPU allows).
    bool NoDraw = false;
    // Fixed frames of 1/60 s as fast as the CPU allows; the wall clock is start + elapsed.
    bool VirtualTime = false;
    // Empty: the default data directory.
    std::string DataDir;
    std::optional<std::uint32_t> Seed;
    // Deployment settings file; empty: none.
    std::string ConfigFile;
    int Width = 540;
    int Height = 960;
    // The player gave the window's size: it wins over the size the last run left.
    bool WindowSizeGiven = false;
    // Log lines also go to stderr (the automation driver keeps stdout for its answers).
    bool LogToStderr = true;
};

}  // namespace eng
