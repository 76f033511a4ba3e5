#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "ReplayCheck.h"

namespace BoardServer {

struct IsolationLimits {
    int CpuSeconds = 30;
    int MemoryMb = 1024;
    std::chrono::milliseconds Wall{60000};
};

// Plays each replay in a child process of its own (this program, run with `--verify-one`), under
// CPU-time and address-space limits and a wall-clock deadline, so a replay that crashes, hangs
// or swallows memory takes down only that child. Summaries are read here: reading a header is
// bounded and cheap.
class IsolatedReplayVerifier : public IReplayVerifier {
  public:
    // `command` is the program and its arguments up to, not including, the limits it is given.
    IsolatedReplayVerifier(IReplayVerifier& summaries, std::vector<std::string> command,
                           IsolationLimits limits);

    std::optional<ReplayFigures> ReadSummary(std::span<const std::uint8_t> file,
                                             std::string& error) override;
    ReplayOutcome Verify(std::span<const std::uint8_t> file, const ReplayCaps& caps) override;

  private:
    IReplayVerifier& _summaries;
    std::vector<std::string> _command;
    IsolationLimits _limits;
};

// The child's side: limits itself, reads one replay from stdin, plays it with `verifier` and
// writes the outcome as one JSON line on stdout. Returns the exit code.
int RunVerifyOne(IReplayVerifier& verifier, const ReplayCaps& caps, const IsolationLimits& limits);

// An address-sanitizer build reserves terabytes of address space at start, so it cannot run under
// an address-space limit: there the memory limit is not applied (CPU and wall limits still are).
bool AddressSpaceIsReserved();

std::string OutcomeToJson(const ReplayOutcome& outcome);
std::optional<ReplayOutcome> OutcomeFromJson(const std::string& text);

}  // namespace BoardServer
