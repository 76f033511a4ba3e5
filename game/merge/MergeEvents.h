#pragma once

#include <cstdint>

#include "common/GameType.h"
#include "core/Event.h"

class BaseSession;

// The merge subsystem's static events in one place, so that what raises one (a sphere, a booster)
// depends on this hub and not on the class that owns the event. The owners expose them again
// under their own names (SessionsControl::OnGameOver is MergeEvents::OnGameOver). A raiser skips
// an event nobody listens to.
struct MergeEvents {
    // A game of that mode is lost; raised on every physics step while a sphere fails.
    static inline eng::Event<GameType> OnGameOver;
    static inline eng::Event<GameType> OnStartSession;
    static inline eng::Event<> OnRestart;
    static inline eng::Event<bool> OnPause;
    // Points of a merge, an eaten or an exploded sphere.
    static inline eng::Event<int> OnAddPoints;
    // Boosters and the slime ask for the field to be saved now.
    static inline eng::Event<> OnForceSaveRuntime;
    // A new game's empty glass, before its first sphere: nothing of the game before it is left
    // in the field (replays begin here).
    static inline eng::Event<BaseSession&> OnFieldOpened;
    // The game of that mode is over (lost for good, or the arcade level won).
    static inline eng::Event<GameType> OnGameEnded;
    // The player leaves the game in play for the menu; raised before anything of it is put away
    // (a replay takes its last field here).
    static inline eng::Event<> OnLeavingGame;
    // A game held at the menu is shown again as it was left (a replay goes on recording it).
    static inline eng::Event<BaseSession&> OnFieldReopened;
    // Merges since the program started (a replay counts its game's).
    static inline std::uint64_t MergesMade = 0;
};
