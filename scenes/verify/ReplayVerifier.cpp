/*
 * Decodes a recorded game, replays it in the engine without a display, and turns the outcome into
 * a verdict or a short summary. The cheap path stops after decoding and reports the recorded
 * result. The full path decodes, checks version and stored settings, writes those settings to a
 * scratch directory, boots the scene to a quiet menu, then steps frames until ReplayPlayer reports
 * a match or a divergence. Services are process-wide state, so they are reset before and after
 * each run.
 */
#include "verify/ReplayVerifier.h"

#include <chrono>

#include "GameScenes.h"
#include "core/AtomicFile.h"
#include "core/Json.h"
#include "core/World.h"
#include "platform/DeviceInfo.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"
#include "replay/ReplayPlayer.h"
#include "runtime/EngineRuntime.h"
#include "services/Services.h"
#include "verify/ReplayBoot.h"

namespace {

// Version, mode and level come from the recording and the numbers from `result`, so the recorded
// and replayed summaries can differ only in what the game produced.
ReplaySummary Summarize(const ReplayData& data, const ReplayResult& result) {
    ReplaySummary s;
    s.Version = data.Version;
    s.BuildId = data.BuildId;
    s.Mode = ReplayModeName(data.Mode);
    s.Level = data.Level;
    s.Score = result.Score;
    s.Coins = result.Coins;
    s.Merges = result.Merges;
    s.Frames = result.Frames;
    s.FieldHash = ReplayGame::HashText(result.FieldHash);
    s.Outcome = result.Outcome == ReplayOutcome::Left ? "left" : "ended";
    return s;
}

}  // namespace

std::optional<ReplaySummary> ReadReplaySummary(std::span<const std::uint8_t> file,
                                               std::string& error) {
    ReplayData data;
    // True here asks for the header and result alone; VerifyReplay passes false because it needs
    // the frames.
    if (!ReplayCodec::Decode(file, data, error, true)) {
        return std::nullopt;
    }
    return Summarize(data, data.Result);
}

ReplayVerdict VerifyReplay(std::span<const std::uint8_t> file, const ReplayLimits& limits) {
    return VerifyReplay(file, limits, {});
}

ReplayVerdict VerifyReplay(std::span<const std::uint8_t> file, const ReplayLimits& limits,
                           const std::function<void(std::uint32_t frame)>& afterFrame) {
    // Wall time of the check itself, for the report; nothing of it reaches the game.
    const auto began = std::chrono::steady_clock::now();
    auto elapsedMs = [&began] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
            .count();
    };
    ReplayVerdict verdict;
    ReplayData data;
    if (!ReplayCodec::Decode(file, data, verdict.Error, false, limits.MaxBytes, limits.MaxFrames)) {
        verdict.Ms = elapsedMs();
        return verdict;
    }
    // Filled before the remaining checks, so a replay refused below still reports what it claims.
    verdict.Recorded = Summarize(data, data.Result);
    if (data.Version != eng::DeviceInfo::AppVersion()) {
        verdict.Error = "the replay was made by version " + data.Version + "; this is version " +
                        eng::DeviceInfo::AppVersion() + ", which does not play it";
        verdict.Ms = elapsedMs();
        return verdict;
    }
    std::optional<eng::Json> store = eng::json::Parse(data.Start.Store);
    if (!store || !store->is_object()) {
        verdict.Error = "the replay's stored settings are damaged";
        verdict.Ms = elapsedMs();
        return verdict;
    }
    // The services live for the process: a cloud store or ads left by an earlier check would
    // hand this game another player's record (a second chance already taken, other coins).
    eng::Services::Reset();
    // Declared before the scratch directory and the runtime, so it is destroyed after both, on
    // early returns too.
    struct ResetAfter {
        ~ResetAfter() { eng::Services::Reset(); }
    } resetAfter;
    replay_boot::ScratchDir scratch;
    if (scratch.Path.empty() ||
        !eng::AtomicFile::Write(scratch.Path + "/prefs.json", data.Start.Store)) {
        verdict.Error = "no scratch directory for the check";
        verdict.Ms = elapsedMs();
        return verdict;
    }
    {
        // The inner block destroys the runtime before the scratch directory is removed, and its
        // teardown counts in Ms.
        eng::RuntimeOptions options;
        options.NoDisplay = true;
        options.NoDraw = true;
        options.VirtualTime = true;
        options.DataDir = scratch.Path;
        options.Seed = 1;
        options.LogToStderr = false;
        // Both sides must lie in 1 to 8192, otherwise neither is applied and the engine's default
        // size stays.
        if (data.WindowWidth > 0 && data.WindowWidth <= 8192 && data.WindowHeight > 0 &&
            data.WindowHeight <= 8192) {
            options.Width = data.WindowWidth;
            options.Height = data.WindowHeight;
        }
        eng::EngineRuntime runtime(options);
        eng::World& world = runtime.GetWorld();
        GameScenes::Register(world);
        ReplayPlayer player(data);
        player.Install(world);
        if (!world.LoadSceneImmediate(GameScenes::BOOTSTRAP)) {
            verdict.Error = "the game scene could not be loaded";
        } else {
            if (!replay_boot::BootToQuietMenu(runtime)) {
                verdict.Error = "the game did not come up to play the replay";
            } else {
                player.RequestStart();
                std::uint64_t ran = 0;
                // Stops a player that never finishes: 1000 recorded frames allow at most 1004
                // steps.
                const std::uint64_t bound = data.Frames.size() + 4;
                while (!player.IsDone() && ran < bound) {
                    runtime.Frame();
                    ++ran;
                    if (afterFrame && player.GetState() == ReplayPlayer::State::Playing) {
                        afterFrame(player.Frame());
                    }
                    // The clock is read once every 256 frames, at 256, 512 and so on. Boot time
                    // counts towards the limit, since timing began on entry.
                    if ((ran & 255u) == 0 && elapsedMs() > limits.MaxSeconds * 1000.0) {
                        verdict.Error =
                            "the check ran out of its " + std::to_string(limits.MaxSeconds) + " s";
                        verdict.FirstDivergingFrame = player.Frame();
                        break;
                    }
                }
                if (verdict.Error.empty()) {
                    if (player.GetState() == ReplayPlayer::State::Matched) {
                        verdict.Ok = true;
                    } else if (player.GetState() == ReplayPlayer::State::Diverged) {
                        verdict.Error = player.Error();
                        verdict.FirstDivergingFrame = player.FirstDivergingFrame();
                    } else {
                        verdict.Error = "the replayed game did not begin";
                        verdict.FirstDivergingFrame = 0;
                    }
                }
                // Also filled after a divergence or a timeout, so the caller can compare how far
                // the two results drifted.
                verdict.Replayed = Summarize(data, player.Replayed());
            }
        }
        // Reached on load and boot failures as well, while the world is still alive.
        player.Uninstall();
    }
    verdict.Ms = elapsedMs();
    return verdict;
}
