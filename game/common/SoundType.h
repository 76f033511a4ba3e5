/*
 * Numbers the sound effects from 0 without gaps and turns a number into its name through a table.
 */
#pragma once

// The game's sound effects.
enum class SoundType : int {
    Buy = 0,
    Drop = 1,
    Lose = 2,
    Tap = 3,
    Up = 4,
    Up2 = 5,
    Slime = 6,
    Win = 7,
    BlowUp = 8,
    Brick1 = 9,
    Brick2 = 10,
    Brick3 = 11,
};

inline constexpr int SOUND_TYPE_COUNT = 12;

inline const char* SoundTypeName(SoundType type) {
    // Positions follow the enum values, so a new sound needs its name here and a higher
    // SOUND_TYPE_COUNT.
    static const char* const NAMES[SOUND_TYPE_COUNT] = {"Buy",    "Drop",   "Lose",   "Tap",
                                                        "Up",     "Up2",    "Slime",  "Win",
                                                        "BlowUp", "Brick1", "Brick2", "Brick3"};
    int i = static_cast<int>(type);
    return i >= 0 && i < SOUND_TYPE_COUNT ? NAMES[i] : "Tap";
}
