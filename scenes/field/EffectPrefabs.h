#pragma once

#include <string>
#include <vector>

namespace eng {
class GameObject;
}

// The field's effects by id ("Effect0" to "Effect5"): 0 merge sparkle, 1 removal puff,
// 2 appearance sparks, 3 slime drops, 4 celebration confetti, 5 combo stars. Each is authored at
// effect scale 1 for a sphere of rank scale 0.5 (the handler scales it to twice the sphere's),
// except the combo stars, which are played at scale 0.2 on the combo label.
class EffectPrefabs {
  public:
    static constexpr int COUNT = 6;

    static std::string Name(int id);
    // Effect template names indexed by id, and the pool sizes the field uses.
    static std::vector<std::string> Names();
    static std::vector<int> PoolSizes();
    static eng::GameObject* Build(int id, eng::GameObject* parent);
};
