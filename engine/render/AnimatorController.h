#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AnimationKey {
    float Time = 0.0f;  // seconds into the clip
    float Value = 1.0f;
};

enum class CurveProperty {
    Scale,  // multiplies the target's local scale (uniformly)
    Value,  // a named number components read through Animator::GetValue
};

struct AnimationCurve {
    CurveProperty Property = CurveProperty::Scale;
    std::string Target;  // Scale: path of a child of the animator's object; "" = the object itself
    std::string Name;    // Value: the name it is read by
    std::vector<AnimationKey> Keys;  // ascending times; held before the first and after the last
    bool Stepped = false;            // hold each key until the next instead of interpolating

    float Evaluate(float time) const;
};

// What a state shows: which child objects are active, and curves over time.
struct AnimationClip {
    float Length = 0.0f;  // seconds; 0 = a still pose, at its end at once
    bool Loop = false;
    // Child paths made active while this clip plays; the layer's other shown objects (those
    // any clip of the layer shows) are made inactive.
    std::vector<std::string> Show;
    std::vector<AnimationCurve> Curves;
};

struct AnimatorState {
    std::string Name;
    AnimationClip Clip;
    float Speed = 1.0f;
};

struct AnimatorCondition {
    std::string Parameter;  // a bool parameter
    bool Value = true;      // the value it must have
};

// Taken when every condition holds, its trigger (if any) is set, and (with AtEnd) the From
// state's clip has played through. Transitions from any state are checked first, then those of
// the current state, each in list order; the first that applies is taken (one per layer per
// frame) and consumes its trigger.
struct AnimatorTransition {
    std::string From;  // "" = from any state
    std::string To;
    std::string Trigger;
    std::vector<AnimatorCondition> Conditions;
    bool AtEnd = false;
    // For transitions from any state: may restart the current state. Leave it on for trigger
    // transitions, or a trigger fired while already there waits to be taken later.
    bool CanTransitionToSelf = true;
};

// One state machine. Layer 0 always counts fully. A higher layer's curves blend over the lower
// layers by its weight, and its shown objects override the lower layers' while its weight is at
// least a half.
struct AnimatorLayer {
    std::string Name;
    float Weight = 1.0f;
    std::string DefaultState;  // "" = the first state
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> Transitions;
};

enum class AnimatorParameterType { Trigger, Bool };

struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Bool;
    bool Default = false;
};

// The data behind an Animator, shared by every object that uses it.
struct AnimatorController {
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorLayer> Layers;

    // Reads the JSON form (see the game's controller files); nothing, and a warning naming
    // `source`, when the text is malformed.
    static std::optional<AnimatorController> FromJson(std::string_view json,
                                                      std::string_view source);
};

}  // namespace eng
