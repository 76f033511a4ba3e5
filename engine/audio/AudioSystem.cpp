/*
 * Chooses the audio backend, shares its ownership with the sources that use it, and tracks which
 * system is current. A new system takes over from the previous one, and destroying the current
 * system brings that one back, so nested systems must be destroyed in reverse order of creation.
 * Volume, preloading and the per-frame update are passed on to the backend.
 */
#include "audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "audio/AudioBackend.h"
#include "audio/OpenAlAudioBackend.h"
#include "audio/SilentAudioBackend.h"
#include "core/Log.h"

namespace eng {
namespace {

AudioSystem* g_current = nullptr;

std::shared_ptr<AudioBackend> MakeBackend(const AudioSystemDef& def) {
    if (!def.Silent) {
        // Open returns null when it gets no usable device, and control then falls through to the
        // silent backend.
        if (std::unique_ptr<OpenAlAudioBackend> device = OpenAlAudioBackend::Open()) {
            return device;
        }
    }
    return std::make_shared<SilentAudioBackend>();
}

float ClampVolume(float volume) {
    return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

}  // namespace

AudioSystem::AudioSystem(const AudioSystemDef& def)
    : AudioSystem(MakeBackend(def), def.MasterVolume) {}

AudioSystem::AudioSystem(std::shared_ptr<AudioBackend> backend, float masterVolume)
    : _backend(std::move(backend)), _previous(g_current) {
    assert(_backend && "give the audio system a backend, or use the AudioSystemDef constructor");
    g_current = this;
    SetMasterVolume(masterVolume);
}

AudioSystem::~AudioSystem() {
    if (g_current == this) {
        g_current = _previous;
    }
}

AudioSystem& AudioSystem::Current() {
    assert(g_current != nullptr && "create an eng::AudioSystem before using it");
    return *g_current;
}

bool AudioSystem::HasCurrent() {
    return g_current != nullptr;
}

std::shared_ptr<AudioBackend> AudioSystem::CurrentBackend() {
    if (g_current != nullptr) {
        return g_current->_backend;
    }
    // Built on the first call that finds no current system, then kept, so later callers in that
    // position share it.
    static const std::shared_ptr<AudioBackend> silent = std::make_shared<SilentAudioBackend>();
    return silent;
}

bool AudioSystem::IsSilent() const {
    return _backend->IsSilent();
}

void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = ClampVolume(volume);
    _backend->SetMasterGain(_masterVolume);
}

void AudioSystem::Preload(const std::shared_ptr<AudioClip>& clip) {
    _backend->Preload(clip);
}

void AudioSystem::OnAfterUpdate() {
    _backend->Update();
}

}  // namespace eng
