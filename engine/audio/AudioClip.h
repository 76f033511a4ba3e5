#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Decoded sound: 16-bit PCM, mono or interleaved stereo. Immutable once made and shared by the
// sources that play it. A silent clip has no samples but may keep a length, so that code waiting
// for a track's length behaves the same when the track's file is missing.
class AudioClip {
  public:
    static constexpr int MAX_CHANNELS = 2;

    // The clip the generated assets manifest lists under `name` ("sfx_Tap", "music_Loop").
    // A name the manifest lacks, or a missing or unreadable file, gives a silent clip and a
    // warning; the manifest's length is kept when it gives one. While the audio output is
    // silent (no device), a clip whose length the manifest gives is not decoded. Never null.
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    // Decodes a WAV or OGG file. An unreadable file gives a silent clip and a warning. Never null.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path, std::string name = {},
                                               double lengthIfUnreadable = 0.0);
    // Samples are interleaved per frame; channels is 1 or 2 and sampleRate positive, else the
    // clip is silent (a warning says why).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples);
    static std::shared_ptr<AudioClip> Silent(std::string name, double lengthSeconds = 0.0);

    const std::string& Name() const { return _name; }
    // Seconds of sound at normal pitch.
    double Length() const { return _length; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    std::size_t FrameCount() const { return _frames; }
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    bool IsSilent() const { return _samples.empty(); }

  private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples,
              double length);

    std::string _name;
    int _sampleRate = 0;
    int _channels = 0;
    std::size_t _frames = 0;
    double _length = 0.0;
    std::vector<std::int16_t> _samples;
};

}  // namespace eng
