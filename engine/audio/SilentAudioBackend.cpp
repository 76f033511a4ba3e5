/*
 * Computes playback from the clock instead of producing sound. A voice stores an anchor, the clip
 * position at a known time, and its present position follows from the time passed since and the
 * pitch. Play sets the anchor, SetPitch and SetLooping move it before changing a playing voice,
 * and IsPlaying evaluates the formula on demand. Voice ids are resolved through Find, so an
 * unknown or destroyed id does nothing.
 */
#include "audio/SilentAudioBackend.h"

#include <cmath>

#include "audio/AudioClip.h"
#include "core/Time.h"

namespace eng {

VoiceId SilentAudioBackend::CreateVoice() {
    if (!_free.empty()) {
        VoiceId id = _free.back();
        _free.pop_back();
        _voices[id - 1] = Voice{};
        _voices[id - 1].used = true;
        return id;
    }
    _voices.push_back(Voice{});
    _voices.back().used = true;
    // The size after the push is the new index plus one: the first voice gets id 1 and lives at
    // _voices[0].
    return static_cast<VoiceId>(_voices.size());
}

void SilentAudioBackend::DestroyVoice(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        *v = Voice{};
        // The slot stays in the vector, because erasing it would shift the index behind later ids.
        _free.push_back(voice);
    }
}

SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) {
    if (voice == NO_VOICE || voice > _voices.size() || !_voices[voice - 1].used) {
        return nullptr;
    }
    return &_voices[voice - 1];
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    return const_cast<SilentAudioBackend*>(this)->Find(voice);
}

double SilentAudioBackend::Position(const Voice& v) {
    return v.anchorPosition + (Time::UnscaledTime() - v.anchorTime) * v.pitch;
}

bool SilentAudioBackend::StillPlaying(const Voice& v) {
    if (!v.playing || v.clipLength <= 0.0) {
        return false;
    }
    return v.loop || Position(v) < v.clipLength;
}

// Must run before the pitch changes, since Position applies the current pitch to the whole span
// since the anchor. A looping voice is wrapped into its clip: position 7.5 in a 3 second clip
// becomes 1.5.
void SilentAudioBackend::Reanchor(Voice& v) {
    double position = Position(v);
    if (v.loop && v.clipLength > 0.0) {
        position = std::fmod(position, v.clipLength);
    }
    v.anchorPosition = position;
    v.anchorTime = Time::UnscaledTime();
}

void SilentAudioBackend::SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) {
    if (Voice* v = Find(voice)) {
        v->playing = false;
        v->clipLength = clip ? clip->Length() : 0.0;
    }
}

void SilentAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) {
        if (StillPlaying(*v)) {
            Reanchor(*v);
        }
        v->pitch = pitch;
    }
}

void SilentAudioBackend::SetLooping(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) {
        if (StillPlaying(*v)) {
            Reanchor(*v);  // a voice that stops looping finishes its current round
        }
        v->loop = loop;
    }
}

void SilentAudioBackend::Play(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->playing = v->clipLength > 0.0;
        v->anchorPosition = 0.0;
        v->anchorTime = Time::UnscaledTime();
    }
}

void SilentAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->playing = false;
    }
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && StillPlaying(*v);
}

void SilentAudioBackend::Update() {
    for (Voice& v : _voices) {
        // Latches the end, so that turning looping on later does not revive a voice already marked
        // as finished.
        if (v.playing && !StillPlaying(v)) {
            v.playing = false;
        }
    }
}

}  // namespace eng
