/*
 * Describes the sphere's face as a state machine with one layer and four states, in which each
 * clip names the face object to show. Triggers ask for a face, while the two bools decide which
 * requests count and where a finished hit leads. The controller is built once and shared, so it
 * holds no state of a particular sphere.
 */
#include "field/SphereFace.h"

#include "render/AnimatorController.h"

namespace {

std::shared_ptr<eng::AnimatorController> Make() {
    using eng::AnimationClip;
    using eng::AnimatorParameterType;
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->Parameters = {{"state 1", AnimatorParameterType::Trigger, false},
                              {"state 2", AnimatorParameterType::Trigger, false},
                              {"state 3", AnimatorParameterType::Trigger, false},
                              {"drag", AnimatorParameterType::Bool, false},
                              {"end", AnimatorParameterType::Bool, false}};
    eng::AnimatorLayer face;
    face.Name = "Face";
    face.DefaultState = "Idle";
    // Clips of length zero are plain poses with no curves.
    AnimationClip idle{0.0f, false, {"Face1"}, {}};
    AnimationClip squint{0.0f, false, {"Face2"}, {}};
    // Hit: a quick squash and rebound of the whole body, then the face holds until the clip ends.
    AnimationClip hit{1.1f, false, {"Face3"}, {}};
    // The scale is back at 1 after 0.3 s, so the remaining 0.8 s of the clip only hold the face.
    hit.Curves.push_back(
        {eng::CurveProperty::Scale,
         "",
         "",
         {{0.0f, 1.0f}, {0.06f, 0.9f}, {0.14f, 1.08f}, {0.22f, 0.97f}, {0.3f, 1.0f}},
         false});
    AnimationClip lost{0.0f, false, {"Face3"}, {}};
    face.States = {
        {"Idle", idle, 1.0f}, {"Squint", squint, 1.0f}, {"Hit", hit, 1.0f}, {"Lost", lost, 1.0f}};
    // The first four rows name no source state and wait for a trigger. While "end" is true only
    // "state 3" leads anywhere, to Lost, so a late blink cannot replace the lost face. The rows
    // out of Hit split on "drag", so one of them fits whichever way it stands.
    face.Transitions = {
        {"", "Lost", "state 3", {{"end", true}}, false, true},
        {"", "Hit", "state 3", {{"end", false}}, false, true},
        {"", "Squint", "state 2", {{"end", false}}, false, true},
        {"", "Idle", "state 1", {{"end", false}}, false, true},
        {"Hit", "Squint", "", {{"drag", true}}, true, false},
        {"Hit", "Idle", "", {{"drag", false}}, true, false},
        {"Squint", "Idle", "", {{"drag", false}}, false, false},
        {"Lost", "Idle", "", {{"end", false}}, false, false},
    };
    controller->Layers.push_back(std::move(face));
    return controller;
}

}  // namespace

std::shared_ptr<const eng::AnimatorController> SphereFace::Controller() {
    // Built on the first call; const, because a change would reach every sphere.
    static const std::shared_ptr<const eng::AnimatorController> shared = Make();
    return shared;
}
