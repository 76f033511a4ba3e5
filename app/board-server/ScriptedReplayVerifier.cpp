/*
 * Plays the part of a replay verifier from a small text of key=value lines. Parse turns the bytes
 * into a Script; ReadSummary returns just the recorded figures, while Verify acts out the scripted
 * behaviour and compares the recorded score with the replayed one. Make writes the text that Parse
 * reads, so the keys in both must stay the same. Verify may crash, loop for ever or eat memory on
 * request, so such a script has to run in a process that its caller can afford to lose.
 */
#include "ScriptedReplayVerifier.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <map>
#include <string_view>
#include <thread>
#include <vector>

namespace BoardServer {
namespace {

// The parsed file: the figures it claims, the score that playing it is to give, and how Verify
// behaves on the way.
struct Script {
    ReplayFigures Recorded;
    std::int64_t ReplayedScore = 0;
    std::string Behave;
    std::int64_t SleepMs = 0;
};

// True only if the whole text is one number that fits, so a missing field, which reads as an empty
// string, fails as well.
bool ToInt(const std::string& text, std::int64_t& value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Reads the file line by line; the first line must equal MAGIC exactly. On failure it returns
// nullopt with the reason in error.
std::optional<Script> Parse(std::span<const std::uint8_t> file, std::string& error) {
    std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    std::map<std::string, std::string> fields;
    std::size_t from = 0;
    bool first = true;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        std::string_view line =
            text.substr(from, end == std::string_view::npos ? text.npos : end - from);
        // The last line may lack its line break; from then moves to the end of the text and the
        // loop stops.
        from = end == std::string_view::npos ? text.size() : end + 1;
        if (first) {
            if (line != ScriptedReplayVerifier::MAGIC) {
                error = "not a replay file";
                return std::nullopt;
            }
            first = false;
            continue;
        }
        std::size_t equals = line.find('=');
        // Salt lines carry no figure. They only change the bytes, and so the hash, of scripts that
        // are otherwise alike.
        if (line.empty() || line.rfind("salt=", 0) == 0) {
            continue;
        }
        if (equals == std::string_view::npos) {
            error = "malformed replay line";
            return std::nullopt;
        }
        // A key given twice keeps its last value, and unknown keys are stored but not looked at.
        fields[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
    // Still true only if there was no line at all. A file holding just a line break fails the
    // MAGIC check instead.
    if (first) {
        error = "empty replay file";
        return std::nullopt;
    }
    Script script;
    std::int64_t frames = 0;
    // Score and frames are required. Frames are read as signed so that a negative count is refused
    // here rather than turning into a huge unsigned one.
    if (!ToInt(fields["score"], script.Recorded.Score) || !ToInt(fields["frames"], frames) ||
        frames < 0) {
        error = "replay figures unreadable";
        return std::nullopt;
    }
    script.Recorded.Frames = static_cast<std::uint64_t>(frames);
    script.Recorded.Version = fields["version"];
    script.Recorded.Mode = fields["mode"];
    // Without a replayed_score line the replay reproduces its own record.
    script.ReplayedScore = script.Recorded.Score;
    // The count comes before the operator[] lookup, which would itself add the key to the map.
    if (fields.count("replayed_score") != 0 &&
        !ToInt(fields["replayed_score"], script.ReplayedScore)) {
        error = "replay figures unreadable";
        return std::nullopt;
    }
    script.Behave = fields["behave"];
    if (fields.count("sleep_ms") != 0 && !ToInt(fields["sleep_ms"], script.SleepMs)) {
        error = "replay figures unreadable";
        return std::nullopt;
    }
    return script;
}

}  // namespace

std::optional<ReplayFigures> ScriptedReplayVerifier::ReadSummary(std::span<const std::uint8_t> file,
                                                                 std::string& error) {
    auto script = Parse(file, error);
    if (!script) {
        return std::nullopt;
    }
    return script->Recorded;
}

ReplayOutcome ScriptedReplayVerifier::Verify(std::span<const std::uint8_t> file,
                                             const ReplayCaps& caps) {
    const auto start = std::chrono::steady_clock::now();
    ReplayOutcome outcome;
    if (file.size() > caps.MaxBytes) {
        outcome.Error = "replay file too large";
        return outcome;
    }
    auto script = Parse(file, outcome.Error);
    if (!script) {
        return outcome;
    }
    // These three act before the sleep, the frame cap and the comparison, so the figures of such a
    // script do not matter to Verify.
    if (script->Behave == "crash") {
        ::raise(SIGSEGV);
    } else if (script->Behave == "hang") {
        // The volatile counter gives the endless loop a side effect; without one the compiler may
        // assume that the loop ends and drop it.
        volatile std::uint64_t spin = 0;
        while (true) {
            spin = spin + 1;
        }
    } else if (script->Behave == "memory") {
        std::vector<char*> blocks;
        while (true) {
            char* block = new char[64 << 20];
            // Each 64 MiB block is written to because memory that is allocated but untouched may
            // not be backed by real pages and so would not count against a limit on resident
            // memory.
            std::memset(block, 1, 64 << 20);
            blocks.push_back(block);
        }
    }
    if (script->SleepMs > 0) {
        // Capped at ten seconds: sleep_ms=60000 sleeps for 10000 ms. Zero and negative values do
        // not sleep.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::min<std::int64_t>(script->SleepMs, 10000)));
    }
    // Set before the cap check so that a refusal for length still carries the recorded figures.
    // With the default cap of 108000 frames, 108000 passes and 108001 is refused.
    outcome.Recorded = script->Recorded;
    if (script->Recorded.Frames > caps.MaxFrames) {
        outcome.Error = "replay longer than the frame cap";
        return outcome;
    }
    outcome.Replayed = script->Recorded;
    outcome.Replayed.Score = script->ReplayedScore;
    outcome.Ok = script->ReplayedScore == script->Recorded.Score;
    if (!outcome.Ok) {
        outcome.Error = "replay diverges from its record";
        // A script knows nothing of single frames, so a divergence is reported from frame 0; the
        // default of -1 means that none is known.
        outcome.FirstDivergingFrame = 0;
    }
    outcome.Ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return outcome;
}

// Optional lines are written only when they say something: a replayed score equal to the score is
// left out, and Parse falls back to the same value. Values go in unescaped, so a line break inside
// one would start a new line for Parse.
std::string ScriptedReplayVerifier::Make(const std::string& version, const std::string& mode,
                                         std::int64_t score, std::uint64_t frames,
                                         std::int64_t replayedScore, const std::string& behave,
                                         const std::string& salt) {
    std::string text = std::string(MAGIC) + "\n";
    text += "version=" + version + "\n";
    text += "mode=" + mode + "\n";
    text += "score=" + std::to_string(score) + "\n";
    text += "frames=" + std::to_string(frames) + "\n";
    if (replayedScore != score) {
        text += "replayed_score=" + std::to_string(replayedScore) + "\n";
    }
    if (!behave.empty()) {
        text += "behave=" + behave + "\n";
    }
    if (!salt.empty()) {
        text += "salt=" + salt + "\n";
    }
    return text;
}

}  // namespace BoardServer
