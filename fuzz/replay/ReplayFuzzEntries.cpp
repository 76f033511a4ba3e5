/*
 * Tests the replay codec and the verifier behind it. Reader hands the raw bytes to the decoder and
 * checks that what it accepts survives being written and read again. Verifier instead lays fuzzed
 * inputs over a recorded game and encodes the result, so its bytes steer the play and not the file
 * format. BaseGame supplies that recording and InputOf turns three bytes into one tape entry.
 */
#include "ReplayFuzzEntries.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "common/Booster.h"
#include "replay/ReplayCodec.h"
#include "verify/ReplayVerifier.h"

namespace replay_fuzz {
namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The recorded game whose start and frames carry the fuzzed inputs: short, from the menu.
const ReplayData& BaseGame() {
    // Decoded once and kept; a fixture that does not decode traps here.
    static const ReplayData base = [] {
        std::ifstream in(std::string(MG_REPLAY_FIXTURES) + "/endless-quit.mgreplay",
                         std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        ReplayData data;
        std::string error;
        Require(ReplayCodec::Decode(bytes, data, error));
        return data;
    }();
    return base;
}

// Copies the bit pattern, as a tape entry keeps floats in an integer field. 1.0f becomes
// 0x3F800000, where a cast would give 1.
std::uint32_t Bits(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Reads b[0] to b[2], which the caller must provide. `frame` is the running total over calls, so
// entries come out in frame order.
TapeEntry InputOf(const std::uint8_t* b, const ReplayData& base, std::uint32_t& frame) {
    TapeEntry e;
    // The low six bits are the gap and the top bit the phase: 0x85 means five frames on, Late.
    frame += b[0] & 0x3F;
    e.Frame = frame;
    e.Phase = (b[0] & 0x80) != 0 ? TapePhase::Late : TapePhase::Input;
    // The remainder runs from 0 to TAPE_KIND_LAST - 1, so adding 1 covers the kinds 1 to
    // TAPE_KIND_LAST and never gives 0.
    e.Kind = static_cast<TapeKind>(1 + b[1] % TAPE_KIND_LAST);
    switch (e.Kind) {
        case TapeKind::Aim:
            // Across the glass and a little past its walls.
            e.Value = Bits((static_cast<float>(b[2]) - 127.5f) / 18.0f);
            break;
        case TapeKind::Drop:
            break;
        case TapeKind::Booster:
            e.Value = b[2] % BOOSTER_COUNT;
            break;
        case TapeKind::SecondChance:
            e.Value = b[2] % 4;
            break;
        case TapeKind::Focus:
        case TapeKind::Home:
        case TapeKind::Reopen:
            e.Value = b[2] % 2;
            break;
        case TapeKind::TimeScale: {
            static constexpr float SCALES[] = {0.0f, 0.25f, 1.0f, 2.0f, 8.0f, 100.0f};
            e.Value = Bits(SCALES[b[2] % std::size(SCALES)]);
            break;
        }
        case TapeKind::Seed:
            // The product wraps at 32 bits, and as the factor is odd, different bytes still give
            // different seeds.
            e.Value = static_cast<std::uint32_t>(b[2]) * 2654435761u;
            break;
        // Counted from the recording's start, so jumps do not add up; byte 128 leads back to the
        // start time.
        case TapeKind::ClockJump:
            // Back or on by up to about a day and a half.
            e.Wide = base.Start.ClockTicks +
                     (static_cast<std::int64_t>(b[2]) - 128) * 10'000'000LL * 1000;
            break;
    }
    return e;
}

}  // namespace

int Reader(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    ReplayData read;
    std::string error;
    if (!ReplayCodec::Decode(file, read, error)) {
        Require(!error.empty());
        return 0;
    }
    std::vector<std::uint8_t> written;
    ReplayCodec::Encode(read, written);
    ReplayData again;
    Require(ReplayCodec::Decode(written, again, error));
    std::vector<std::uint8_t> rewritten;
    ReplayCodec::Encode(again, rewritten);
    // Compares the two encodings with each other, not with the input, which may be written
    // differently and still be valid.
    Require(written == rewritten);
    ReplayData header;
    Require(ReplayCodec::Decode(file, header, error, true));
    Require(header.Version == read.Version && header.Result.FieldHash == read.Result.FieldHash &&
            header.Result.Frames == read.Result.Frames);
    return 0;
}

int Verifier(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // A copy, since the shared recording must stay unchanged for later inputs.
    ReplayData game = BaseGame();
    // The first byte: how long the game runs, from a few seconds up to the limit.
    const std::size_t frames = std::min<std::size_t>(VERIFIER_MAX_FRAMES, 120 + data[0] * 3u);
    // Byte 0 asks for 120 frames and 255 for 885. A longer game repeats the last recorded step, a
    // shorter one is cut.
    game.Frames.resize(frames, game.Frames.empty() ? 1.0 / 60.0 : game.Frames.back());
    game.Inputs.clear();
    std::uint32_t frame = 0;
    // One or two bytes left at the end are ignored.
    for (std::size_t i = 1; i + 3 <= size; i += 3) {
        const TapeEntry e = InputOf(data + i, game, frame);
        // Frames never decrease, so all later entries would lie past the end too.
        if (e.Frame > frames) {
            break;
        }
        game.Inputs.push_back(e);
    }
    // No checks on the way: the fuzzed game runs to its end, where the figures are compared.
    game.Checks.clear();
    // The other recorded figures stay as they were, so a mismatch is an ordinary outcome and Ok is
    // not required below.
    game.Result.Frames = frames;
    std::vector<std::uint8_t> bytes;
    ReplayCodec::Encode(game, bytes);

    ReplayLimits limits;
    limits.MaxFrames = VERIFIER_MAX_FRAMES;
    limits.MaxSeconds = VERIFIER_MAX_SECONDS;
    const ReplayVerdict verdict = VerifyReplay(bytes, limits);
    Require(verdict.Ok == verdict.Error.empty());
    Require(verdict.Replayed.Frames <= frames);
    Require(verdict.FirstDivergingFrame <= static_cast<std::int64_t>(frames) + 1);
    return 0;
}

}  // namespace replay_fuzz
