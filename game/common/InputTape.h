#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/Booster.h"

// What reached a game in play from outside the simulation, in the order it came: the aim and the
// drops (world units, so no window size is in them), boosters, the second chance, focus and the
// time scale, and seeds taken from the clock. The places that see an input write it here while a
// game is recorded; while one is played back the player hands the same inputs in instead, and
// the places that take a seed from outside get the recorded one back.
enum class TapeKind : std::uint8_t {
    Aim = 1,           // Value: the spawn point's world x (float bits)
    Drop = 2,          // the waiting sphere is let go
    Booster = 3,       // Value: the booster used
    SecondChance = 4,  // Value: bit 0 continue, bit 1 the rewarded ad paid
    Focus = 5,         // Value: 1 focus came back, 0 it went
    TimeScale = 6,     // Value: the frame's time scale (float bits), recorded when it changes
    Seed = 7,          // Value: a seed taken from outside the simulation (int bits)
    ClockJump = 8,     // Wide: the wall clock's new UTC ticks at the start of the frame
    // The player went to the menu with the glass held, and PLAY showed it again. Value: 1 when
    // it came before the tweens' turn of its frame (both follow a menu animation).
    Home = 9,
    Reopen = 10,
};
inline constexpr std::uint8_t TAPE_KIND_LAST = 10;

// Where in its frame an input came: before the fixed steps (touches, focus) or after them.
enum class TapePhase : std::uint8_t { Input = 0, Late = 1 };

struct TapeEntry {
    std::uint32_t Frame = 0;  // frames since the game began; 0 is the frame it began in
    TapeKind Kind = TapeKind::Drop;
    TapePhase Phase = TapePhase::Input;
    std::uint32_t Value = 0;
    std::int64_t Wide = 0;
};

class InputTape {
  public:
    enum class Mode : std::uint8_t { Off, Recording, Playing };
    // Entries a game keeps; the space is taken once, so writing one never allocates. A game
    // that outgrows it is no longer recorded.
    static constexpr std::size_t CAPACITY = 1u << 16;

    static Mode CurrentMode() { return _mode; }
    static bool IsRecording() { return _mode == Mode::Recording; }
    static bool IsPlaying() { return _mode == Mode::Playing; }

    // The places that see an input. Nothing unless recording.
    static void Aim(float worldX);
    static void Drop() { Write(TapeKind::Drop, 0); }
    static void UseBooster(Booster booster) {
        Write(TapeKind::Booster, static_cast<std::uint32_t>(booster));
    }
    static void SecondChance(bool isContinue, bool adPaid) {
        Write(TapeKind::SecondChance, (isContinue ? 1u : 0u) | (adPaid ? 2u : 0u));
    }
    static void Write(TapeKind kind, std::uint32_t value, std::int64_t wide = 0);
    // A seed the game takes from outside the simulation (the clock): recorded and returned while
    // recording, replaced by the recorded one while playing (the fresh one when none is left).
    static int TakeSeed(int fresh);

    // The recorder and the player: a new game's tape, the frame and phase now, the entries.
    static void Begin(Mode mode);
    static void End();
    static void SetFrame(std::uint32_t frame, TapePhase phase) {
        _frame = frame;
        _phase = phase;
    }
    static std::uint32_t Frame() { return _frame; }
    static const std::vector<TapeEntry>& Entries() { return Storage(); }
    // Playing: the entries to hand back (seeds are read from them).
    static void Load(const std::vector<TapeEntry>& entries);
    // Whether a recorded game outgrew CAPACITY.
    static bool Overflowed() { return _overflowed; }

  private:
    static std::vector<TapeEntry>& Storage();

    static inline Mode _mode = Mode::Off;
    static inline std::uint32_t _frame = 0;
    static inline TapePhase _phase = TapePhase::Input;
    static inline bool _overflowed = false;
    static inline std::size_t _nextSeed = 0;
};
