#pragma once

#include <optional>
#include <set>
#include <string>

#include "online/OnlineGameServices.h"

// Puts the online boards in place of the local provider when the deployment settings name a
// board service; without them nothing changes and the game stays offline.
namespace OnlineBoards {

// Installs the provider unless one is installed already (tests install their own first).
void InstallFromSettings();

// The replay the game's recorder kept for the game that just ended: the newest entry of
// <data-dir>/replays/index.json with that score that was not handed out before, read off the
// frame. The recorder writes it a moment after the game ends, so it is looked for a while.
OnlineGameServices::ReplaySource StoredReplaySource();

inline constexpr std::size_t MAX_REPLAY_BYTES = 4u << 20;

struct StoredReplay {
    std::string File;
    std::optional<std::string> Bytes;
};
// The look-up itself (blocking: off the frame): the newest endless game of `score` in `folder`'s
// index, unless that one is in `handed`.
StoredReplay FindStoredReplay(const std::string& folder, long long score,
                              const std::set<std::string>& handed);

}  // namespace OnlineBoards
