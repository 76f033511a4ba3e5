#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Reads WAV and OGG files into 16-bit PCM with libsndfile.
class SoundFileDecoder {
  public:
    // Longest sound accepted, so a damaged header cannot make us allocate without bound.
    static constexpr double MAX_SECONDS = 600.0;
    static constexpr int MAX_SAMPLE_RATE = 192000;

    struct Sound {
        int SampleRate = 0;
        int Channels = 0;
        std::vector<std::int16_t> Samples;  // interleaved
    };

    // Nothing (and the reason in `error`) when the file cannot be opened, is not a sound file,
    // has more than two channels, or holds no frames.
    static std::optional<Sound> Decode(const std::string& path, std::string& error);
};

}  // namespace eng
