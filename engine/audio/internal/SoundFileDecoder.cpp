/*
 * Decodes a sound into memory chunk by chunk, after checking the channel count and sample rate
 * that the header gives. A failure at a stage fills `error` and returns nothing, and the owning
 * pointer closes the file on each way out. Data past MAX_SECONDS is left unread, so a longer sound
 * comes back cut.
 */
#include "audio/internal/SoundFileDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>

namespace eng {
namespace {

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

constexpr sf_count_t CHUNK_FRAMES = 4096;

// libsndfile's messages end with a full stop; ours go on after them.
std::string Reason(const char* message) {
    std::string text = message != nullptr ? message : "unknown error";
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::optional<SoundFileDecoder::Sound> SoundFileDecoder::Decode(const std::string& path,
                                                                std::string& error) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        // No handle exists after a failed open; libsndfile reports that error through a null one.
        error = Reason(sf_strerror(nullptr));
        return std::nullopt;
    }
    if (info.channels < 1 || info.channels > 2) {
        error = "unsupported channel count " + std::to_string(info.channels);
        return std::nullopt;
    }
    if (info.samplerate < 1 || info.samplerate > MAX_SAMPLE_RATE) {
        error = "unsupported sample rate " + std::to_string(info.samplerate);
        return std::nullopt;
    }

    Sound sound;
    sound.SampleRate = info.samplerate;
    sound.Channels = info.channels;
    // Counted in frames, not samples: at 44100 Hz the cap is 26,460,000 frames, and stereo holds
    // twice as many samples.
    const auto maxFrames = static_cast<sf_count_t>(MAX_SECONDS * info.samplerate);
    // The header's frame count is only a hint: a damaged file may claim more (or less) than it
    // holds, so read until the data ends and never past the cap.
    if (info.frames > 0) {
        sound.Samples.reserve(
            static_cast<std::size_t>(std::min(info.frames, maxFrames) * info.channels));
    }
    std::vector<short> chunk(static_cast<std::size_t>(CHUNK_FRAMES * info.channels));
    sf_count_t total = 0;
    while (total < maxFrames) {
        const sf_count_t want = std::min(CHUNK_FRAMES, maxFrames - total);
        const sf_count_t got = sf_readf_short(file.get(), chunk.data(), want);
        if (got <= 0) {
            break;
        }
        // Only the part just read is copied, because the last chunk is usually short: 100 stereo
        // frames append 200 samples.
        sound.Samples.insert(sound.Samples.end(), chunk.begin(),
                             chunk.begin() + static_cast<std::ptrdiff_t>(got * info.channels));
        total += got;
    }
    // The loop ends the same way at the end of data and on a read error, so the handle's error
    // state tells them apart. After an error the samples read so far are dropped.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        error = Reason(sf_strerror(file.get()));
        return std::nullopt;
    }
    if (total == 0) {
        error = "no sound data";
        return std::nullopt;
    }
    return sound;
}

}  // namespace eng
