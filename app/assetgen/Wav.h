#pragma once
#include <string>
#include <vector>

namespace mg::assetgen {

inline constexpr int SAMPLE_RATE = 44100;

// Writes 16-bit PCM mono RIFF/WAVE. Samples are -1..1 and are clamped. Returns false on I/O error.
bool WriteWav(const std::string& path, const std::vector<float>& samples,
              int sampleRate = SAMPLE_RATE);

}  // namespace mg::assetgen
