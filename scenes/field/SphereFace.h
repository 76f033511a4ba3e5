#pragma once

#include <memory>

namespace eng {
struct AnimatorController;
}

// The face of every sphere: idle (face 1), squint while aimed or blinking (face 2), hit (face 3
// with a short squash of the body) and lost (face 3 held). Triggers "state 1", "state 2",
// "state 3"; bools "drag" and "end". The animator sits on the sphere's "Faces" object: it shows
// one of its children "Face1".."Face3" and squashes "Faces" itself. (Kept off the body's object,
// whose every component hears every contact of every physics step.)
class SphereFace {
  public:
    static constexpr const char* FACES = "Faces";

    // One controller shared by every sphere.
    static std::shared_ptr<const eng::AnimatorController> Controller();
};
