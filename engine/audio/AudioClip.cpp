/*
 * Builds clips from raw samples, a sound file or a manifest name. Load looks the name up and hands
 * the path to FromFile, which decodes it and passes the samples to FromSamples, where the format
 * is checked and the length computed. A failed lookup, decode or format check ends in a silent
 * clip, so callers need no error branch for it.
 */
#include "audio/AudioClip.h"

#include <filesystem>

#include "audio/AudioManifest.h"
#include "audio/AudioBackend.h"
#include "audio/AudioSystem.h"
#include "audio/internal/SoundFileDecoder.h"
#include "core/Log.h"

namespace eng {

// _frames reads the samples before _samples takes them over. This relies on members being
// initialised in declaration order, with _frames declared ahead of _samples. Silent clips pass 0
// channels, which gives 0 frames instead of a division by zero.
AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> samples, double length)
    : _name(std::move(name)),
      _sampleRate(sampleRate),
      _channels(channels),
      _frames(channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0),
      _length(length),
      _samples(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double lengthSeconds) {
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), 0, 0, {}, lengthSeconds > 0.0 ? lengthSeconds : 0.0));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples) {
    if (channels < 1 || channels > MAX_CHANNELS || sampleRate < 1) {
        Log::Warning("Audio clip '" + name + "' has an unsupported format; it plays silent");
        return Silent(std::move(name));
    }
    // A trailing partial frame cannot be played.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    // At 44100 Hz in stereo, 88200 samples make 44100 frames, so the length is 1 second.
    const double length = static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) /
                          static_cast<double>(sampleRate);
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples), length));
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path, std::string name,
                                               double lengthIfUnreadable) {
    if (name.empty()) {
        name = std::filesystem::path(path).stem().string();
    }
    std::string error;
    std::optional<SoundFileDecoder::Sound> sound = SoundFileDecoder::Decode(path, error);
    if (!sound) {
        Log::Warning("Cannot read audio clip " + path + ": " + error + "; it plays silent");
        return Silent(std::move(name), lengthIfUnreadable);
    }
    return FromSamples(std::move(name), sound->SampleRate, sound->Channels,
                       std::move(sound->Samples));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    std::optional<AudioManifest::Entry> entry = AudioManifest::Find(name);
    if (!entry) {
        Log::Warning("Audio clip '" + std::string(name) +
                     "' is not in the assets manifest; it plays silent");
        return Silent(std::string(name));
    }
    // A manifest length of 0 means it is unknown, so the file is decoded even on a silent backend
    // to learn it.
    if (entry->Seconds > 0.0 && AudioSystem::CurrentBackend()->IsSilent()) {
        // Nothing will ever play it: its length is all the game needs, and the decoded sound
        // would only take memory and start-up time.
        return Silent(std::string(name), entry->Seconds);
    }
    return FromFile(entry->Path, std::string(name), entry->Seconds);
}

}  // namespace eng
