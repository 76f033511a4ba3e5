/*
 * Adapts the game's replay reader and simulation to the verifier interface, copying their
 * summaries and verdict into the server's own figures. Verification first decodes the file to look
 * for a saved field in the stored start settings, and a mode 0 game resumed from one is refused
 * without being played. Other files, including one that fails to decode, go on to the full replay,
 * whose verdict fills the outcome.
 */
#include "GameReplayVerifier.h"

#include <nlohmann/json.hpp>

#include "replay/ReplayCodec.h"
#include "verify/ReplayVerifier.h"

namespace BoardServer {
namespace {

ReplayFigures Copy(const ReplaySummary& s) {
    ReplayFigures f;
    f.Version = s.Version;
    f.BuildId = s.BuildId;
    f.Mode = s.Mode;
    f.Level = s.Level;
    f.Score = s.Score;
    f.Coins = s.Coins;
    f.Merges = s.Merges;
    f.Frames = s.Frames;
    f.FieldHash = s.FieldHash;
    return f;
}

// The saved field the game was resumed over, as the start's stored settings hold it: a game
// that began from one carries in a score the replay never played.
bool StartsFromSavedField(const ReplayData& data) {
    // Parsing with exceptions off yields a discarded value on bad text, which is no object, so an
    // unreadable store counts as having no saved field.
    const nlohmann::json store = nlohmann::json::parse(data.Start.Store, nullptr, false);
    if (!store.is_object() || !store.contains("runtime")) {
        return false;
    }
    const nlohmann::json& field = store["runtime"];
    if (!field.is_string()) {
        return !field.is_null();
    }
    const std::string& text = field.get_ref<const std::string&>();
    // The field is JSON held as a string inside the store's JSON, hence a second parse. "[]" gives
    // false, while "[1]" or text that does not parse gives true.
    const nlohmann::json spheres = nlohmann::json::parse(text, nullptr, false);
    // Anything but an empty field counts: the game reads it more leniently than we might.
    return !(text.empty() || (spheres.is_array() && spheres.empty()));
}

}  // namespace

std::optional<ReplayFigures> GameReplayVerifier::ReadSummary(std::span<const std::uint8_t> file,
                                                             std::string& error) {
    auto summary = ReadReplaySummary(file, error);
    if (!summary) {
        return std::nullopt;
    }
    return Copy(*summary);
}

ReplayOutcome GameReplayVerifier::Verify(std::span<const std::uint8_t> file,
                                         const ReplayCaps& caps) {
    ReplayLimits limits;
    limits.MaxBytes = caps.MaxBytes;
    limits.MaxFrames = caps.MaxFrames;
    limits.MaxSeconds = caps.MaxSeconds;
    ReplayOutcome outcome;
    ReplayData data;
    std::string error;
    if (ReplayCodec::Decode(file, data, error, false, caps.MaxBytes, caps.MaxFrames) &&
        data.Mode == 0 && StartsFromSavedField(data)) {
        outcome.Error = "it resumes a saved game, whose score so far no replay proves";
        if (auto summary = ReadReplaySummary(file, error)) {
            outcome.Recorded = Copy(*summary);
        }
        return outcome;
    }
    // A failed decode lands here too, so the error reported for it is the verdict's, not the local
    // string.
    ReplayVerdict verdict = VerifyReplay(file, limits);
    outcome.Ok = verdict.Ok;
    outcome.Error = verdict.Error;
    outcome.FirstDivergingFrame = verdict.FirstDivergingFrame;
    outcome.Recorded = Copy(verdict.Recorded);
    outcome.Replayed = Copy(verdict.Replayed);
    outcome.Ms = verdict.Ms;
    return outcome;
}

}  // namespace BoardServer
