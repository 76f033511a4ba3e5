#pragma once

#include <optional>
#include <string>
#include <vector>

#include "async/Task.h"
#include "core/Component.h"
#include "core/Object.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace eng

// The pooled effects of a field, by id: 0 merge, 1 removal, 2 appearance and explosion,
// 3 slime, 4 celebration, 5 combo. Each row is made when the handler wakes.
class ParticleHandler : public eng::Component {
  public:
    // One pre-made effect: its object and every emitter in it.
    struct Instance {
        eng::Ref<eng::GameObject> Object;
        std::vector<eng::ParticleSystem*> Systems;
    };

    // Effect templates (registered prefab names), indexed by id.
    std::vector<std::string> particle;
    std::vector<int> poolSize{6, 4, 2};
    std::vector<std::vector<Instance>> particlePool;

    // Plays effect `id` at the transform's position, sized 2 × scale, or twice the transform's
    // local scale when no scale is given. Takes the first idle pooled instance; with none idle,
    // nothing when fromPool, else a new instance destroyed after its duration (real time).
    void playParticle(eng::Transform& transform, int id, std::optional<float> scale = std::nullopt,
                      bool fromPool = false);

    // Whether any pooled instance of the row is playing (tests, debugging).
    bool IsPlaying(int id) const;

    void Awake() override;

  private:
    static Instance Collect(eng::GameObject* object);
    static bool Playing(const Instance& instance);
    static void Place(eng::GameObject& object, eng::Transform& at, float scale);
    static void Play(const Instance& instance);
    static eng::Task<void> DestroyAfter(eng::Ref<eng::GameObject> object, float seconds);
};
