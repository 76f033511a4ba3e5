/*
 * Parses the arguments, reads the whole replay into memory under a size limit, then takes one of
 * two paths: the viewer, whose return value becomes the exit code, or the verifier, whose verdict
 * is printed as text or JSON. Bad usage and an unreadable file end the run with 2 and a message on
 * stderr before either path starts. A failed verdict goes to stdout instead, so a script reading
 * the JSON finds the reason in the same object.
 */
#include "ReplayTool.h"

#include <iostream>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Json.h"
#include "verify/ReplayVerifier.h"
#include "verify/ReplayViewer.h"

namespace mergeglass {
namespace {

constexpr const char* USAGE =
    "usage: mergeglass replay FILE --verify [--json]\n"
    "       mergeglass replay FILE [--speed 1|2|4] [--headless [--frames N]]";

// Carries mode, level and outcome too, which the top level of the JSON answer leaves out; only a
// failed verdict prints it, under "recorded".
eng::Json SummaryJson(const ReplaySummary& s) {
    eng::Json j = eng::Json::object();
    j["mode"] = s.Mode;
    j["level"] = s.Level;
    j["score"] = s.Score;
    j["coins"] = s.Coins;
    j["merges"] = s.Merges;
    j["frames"] = s.Frames;
    j["field_hash"] = s.FieldHash;
    j["outcome"] = s.Outcome;
    return j;
}

}  // namespace

int RunReplayTool(int argc, char** argv) {
    std::string file;
    bool verify = false;
    bool json = false;
    ReplayViewOptions view;
    // Set by each option meant for the viewer, so the check after the loop can refuse it beside
    // --verify even when its value equals the default.
    bool viewOption = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that ends the line has no value, so its branch is passed over and it is
        // reported as unexpected, as is a speed of 3.
        const bool hasValue = i + 1 < argc;
        if (arg == "--verify") {
            verify = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--headless") {
            view.Headless = viewOption = true;
        } else if (arg == "--speed" && hasValue &&
                   (std::string(argv[i + 1]) == "1" || std::string(argv[i + 1]) == "2" ||
                    std::string(argv[i + 1]) == "4")) {
            view.Speed = std::stoi(argv[++i]);
            viewOption = true;
        } else if (arg == "--frames" && hasValue &&
                   std::string(argv[i + 1]).find_first_not_of("0123456789") == std::string::npos &&
                   std::string(argv[i + 1]).size() <= 9) {
            view.StopAfterFrames = std::stoull(argv[++i]);
            viewOption = true;
        } else if (!arg.empty() && arg[0] != '-' && file.empty()) {
            file = arg;
        } else {
            std::cerr << "replay: unexpected argument " << arg << "\n" << USAGE << "\n";
            return 2;
        }
    }
    if (file.empty() || (verify && viewOption) || (json && !verify)) {
        std::cerr << USAGE << "\n";
        return 2;
    }
    const ReplayLimits limits;
    const eng::AtomicFile::ReadResult read = eng::AtomicFile::ReadLimited(file, limits.MaxBytes);
    if (read.Status != eng::AtomicFile::ReadStatus::Read) {
        std::cerr << "replay: cannot read " << file << " (" << read.Reason << ")\n";
        return 2;
    }
    const std::vector<std::uint8_t> bytes(read.Text.begin(), read.Text.end());
    if (!verify) {
        std::string error;
        const int code = ViewReplay(bytes, view, error);
        if (code != 0) {
            std::cerr << "replay: " << error << "\n";
        }
        return code;
    }
    const ReplayVerdict verdict = VerifyReplay(bytes, limits);
    // True when the verdict holds a replayed field hash or a diverging frame from 0 up. It chooses
    // which figures the JSON shows and separates exit 1 (played, but different) from exit 2.
    const bool played = !verdict.Replayed.FieldHash.empty() || verdict.FirstDivergingFrame >= 0;
    if (json) {
        eng::Json j = eng::Json::object();
        j["ok"] = verdict.Ok;
        const ReplaySummary& shown = played ? verdict.Replayed : verdict.Recorded;
        j["score"] = shown.Score;
        j["coins"] = shown.Coins;
        j["merges"] = shown.Merges;
        j["frames"] = shown.Frames;
        j["field_hash"] = shown.FieldHash;
        j["ms"] = verdict.Ms;
        if (!verdict.Ok) {
            j["error"] = verdict.Error;
            j["first_diverging_frame"] = verdict.FirstDivergingFrame;
            j["recorded"] = SummaryJson(verdict.Recorded);
        }
        std::cout << eng::json::Dump(j) << "\n";
    } else if (verdict.Ok) {
        std::cout << "replay verified: score " << verdict.Replayed.Score << ", coins "
                  << verdict.Replayed.Coins << ", merges " << verdict.Replayed.Merges << ", "
                  << verdict.Replayed.Frames << " frames, field " << verdict.Replayed.FieldHash
                  << " (" << verdict.Ms << " ms)\n";
    } else {
        std::cout << "replay does not verify: " << verdict.Error;
        if (verdict.FirstDivergingFrame >= 0) {
            std::cout << " (first diverging frame " << verdict.FirstDivergingFrame << ")";
        }
        std::cout << "\n";
    }
    if (verdict.Ok) {
        return 0;
    }
    return played ? 1 : 2;
}

}  // namespace mergeglass
