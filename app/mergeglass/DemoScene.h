#pragma once

namespace mergeglass {

inline constexpr const char* DEMO_SCENE = "Demo";

// A small scene showing the engine at work: spheres bouncing in a glass, a label and a button
// that drops another sphere.
void BuildDemoScene();

}  // namespace mergeglass
