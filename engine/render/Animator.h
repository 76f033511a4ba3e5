#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

namespace eng {

struct AnimatorController;
struct AnimationCurve;

// Plays an AnimatorController on its object: switches which child objects are shown, pulses
// scales and drives named values, moving between states on triggers, bools and clip ends.
// - Evaluates in LateUpdate on scaled time (UnscaledTime: unscaled), so parameters set in Update
//   or by coroutines that frame are seen the same frame.
// - Binds to the children on first use or its first frame, whichever comes first.
// - Becoming active again resets the states, parameters and layer weights to the controller's
//   defaults (unless KeepStateOnDisable), so pooled objects start fresh.
// - It owns the local scale of every object a scale curve of its controller names: that scale is
//   the one at binding time times the curves' value.
// - Unknown parameter names are ignored with a warning.
class Animator : public Component {
  public:
    bool UnscaledTime = false;
    bool KeepStateOnDisable = false;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // Binds the controller to this object's children and starts its default states.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    int LayerCount() const { return static_cast<int>(_layers.size()); }

    // Name of the current state of a layer ("" without a controller).
    std::string_view CurrentState(int layer = 0) const;
    bool IsInState(std::string_view name, int layer = 0) const {
        return CurrentState(layer) == name;
    }
    // Seconds the layer has spent in its current state.
    float StateTime(int layer = 0) const;
    // The value a Value curve drives now, or fallback when no current state drives it.
    float GetValue(std::string_view name, float fallback = 0.0f) const;

    // Advances by dt seconds (the frame loop does this in LateUpdate).
    void Advance(float dt);

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

  protected:
    void OnLateUpdateRestEnded(float scaledSeconds, float unscaledSeconds) override;

  private:
    struct BoundTransition {
        int From;  // -1: any state
        int To;
        int Trigger;  // parameter index, -1: none
        std::vector<std::pair<int, bool>> Conditions;
        bool AtEnd;
        bool ToSelf;
    };
    struct BoundCurve {
        const AnimationCurve* Curve;
        int Slot;  // scale target or value index
    };
    struct BoundState {
        std::vector<int> Shown;  // indices into _shown
        std::vector<BoundCurve> Scales;
        std::vector<BoundCurve> Values;
    };
    struct LayerRuntime {
        int State = 0;
        float Time = 0.0f;
        float Weight = 1.0f;
        int Default = 0;
        std::vector<BoundState> States;
        std::vector<BoundTransition> Transitions;
        std::vector<int> Controlled;  // indices into _shown
        // What the transitions were last tested against and what the curves were last posed
        // at: a pile of idle spheres re-tests and re-poses nothing.
        int TestedState = -1;
        bool TestedEnded = false;
        int PosedState = -1;
        float PosedTime = -1.0f;
        float PosedWeight = -1.0f;
    };
    struct ScaleTarget {
        Ref<GameObject> Object;
        Vector3 Base;
    };

    void Bind();
    void EnsureBound();
    void ResetToDefaults();
    void WakeFromRest();
    bool CanRest() const;
    int FindParameter(std::string_view name, bool warn) const;
    bool TryTransition(LayerRuntime& layer, int layerIndex);
    void ApplyPose(bool visibility);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<LayerRuntime> _layers;
    std::vector<bool> _parameters;
    bool _parametersChanged = true;  // since the transitions were last tested
    std::vector<Ref<GameObject>> _shown;
    std::vector<ScaleTarget> _scaleTargets;
    std::vector<std::string> _valueNames;
    std::vector<float> _values;
    std::vector<bool> _valueDriven;
    std::vector<signed char> _desired;  // scratch: wanted active flags of _shown
    std::vector<float> _mults;          // scratch: scale of each scale target
    bool _bound = false;
    bool _started = false;
    // At rest: every layer's clip has ended and poses nothing that moves, so only a parameter
    // change can start anything. The frames are then only counted (by the frame loop, which
    // passes a resting animator by until a parameter changes), and added to the layers' times
    // when the animator wakes.
    bool _resting = false;
    float _restSeconds = 0.0f;
    // Rest ends for the frame loop: the next LateUpdate advances again.
    void StopResting();
    float RestSeconds() const;
};

}  // namespace eng
