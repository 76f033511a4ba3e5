#pragma once

namespace eng {
class GameObject;
}
class AudioController;

// The audio controller of the game scene: a pool of sound sources, the music source, a clip for
// every sound effect ("sfx_<SoundType>") and the two music tracks.
class AudioPrefab {
  public:
    static constexpr int SOURCES = 8;

    static AudioController* Build(eng::GameObject* parent, int sources = SOURCES);
};
