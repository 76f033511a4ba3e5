/*
 * Builds the audio controller with its sources as child objects, and loads the clips for the sound
 * effects and the music into its lists.
 */
#include "field/AudioPrefab.h"

#include <string>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "shell/audio/AudioController.h"

AudioController* AudioPrefab::Build(eng::GameObject* parent, int sources) {
    eng::GameObject* root = eng::GameObject::Create("AudioController", parent);
    auto* controller = root->AddComponent<AudioController>();
    // Each source plays from its own object; a count of zero or less leaves the pool empty.
    for (int i = 0; i < sources; ++i) {
        auto* source = eng::GameObject::Create("Sound" + std::to_string(i), root)
                           ->AddComponent<eng::AudioSource>();
        source->SetVolume(0.5f);
        controller->_soundSources.push_back(source);
    }
    controller->_musicSource =
        eng::GameObject::Create("Music", root)->AddComponent<eng::AudioSource>();
    controller->_musicSource->SetVolume(0.5f);
    // Walks the enum by number, so SoundType has to run from 0 to SOUND_TYPE_COUNT - 1 without
    // gaps. Entry i then belongs to sound type i.
    for (int type = 0; type < SOUND_TYPE_COUNT; ++type) {
        const SoundType sound = static_cast<SoundType>(type);
        controller->_soundData.push_back(
            {sound, eng::AudioClip::Load(std::string("sfx_") + SoundTypeName(sound))});
    }
    controller->_musicClips = {eng::AudioClip::Load("music_menu"),
                               eng::AudioClip::Load("music_game")};
    return controller;
}
