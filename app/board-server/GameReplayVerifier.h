#pragma once

#include "ReplayCheck.h"

namespace BoardServer {

// The game's own replay reader and simulation, linked in.
class GameReplayVerifier : public IReplayVerifier {
  public:
    std::optional<ReplayFigures> ReadSummary(std::span<const std::uint8_t> file,
                                             std::string& error) override;
    ReplayOutcome Verify(std::span<const std::uint8_t> file, const ReplayCaps& caps) override;
};

}  // namespace BoardServer
