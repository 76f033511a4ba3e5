/*
 * Runs the state machines of a shared AnimatorController on one object. Bind turns the
 * controller's names into indices, so the per-frame code works on slots instead of strings. Each
 * frame, LateUpdate passes the time step to Advance, which ages every layer that has states, lets
 * TryTransition switch states and then has ApplyPose write child visibility, scales and named
 * values. Parameter setters only record a change; the next Advance acts on it. Once nothing can
 * move, the animator rests, and the time missed must be credited by WakeFromRest before layer
 * times are used again.
 */
#include "render/Animator.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "render/AnimatorController.h"

namespace eng {
namespace {

// Compared with >= for shown and < for hidden, so a weight of exactly 0.5 shows. ApplyPose tests
// it only for layers above 0.
constexpr float SHOW_WEIGHT = 0.5f;

// Where in its clip a state that has run for `time` seconds is.
float ClipTime(const AnimationClip& clip, float time) {
    // For a clip of length 2 at time 5, looping gives 1 and not looping gives 2. A length of 0
    // skips both branches, which also keeps fmod from dividing by zero.
    if (clip.Length > 0.0f) {
        return clip.Loop ? std::fmod(time, clip.Length) : std::min(time, clip.Length);
    }
    return time;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : _controller(std::move(controller)) {}

Animator::~Animator() = default;

// Before Start this only stores the controller, since the children may not exist yet. After Start
// it binds and poses at once, so the new default states show without waiting for a frame.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _bound = false;
    if (_started) {
        EnsureBound();
        ApplyPose(true);
    }
}

void Animator::EnsureBound() {
    // Binding waits for first use or the first frame: a prefab builder adds the children after
    // the animator.
    if (!_bound && _controller) {
        Bind();
    }
}

// Passing true makes ApplyPose set visibility and write the curves whatever was posed before.
// _started is set last and opens the way for OnEnable and SetController to pose by themselves.
void Animator::Start() {
    EnsureBound();
    ApplyPose(true);
    _started = true;
}

void Animator::OnEnable() {
    if (!_started) {
        return;  // Start binds and poses
    }
    // With KeepStateOnDisable the states and times survive, but the pose is still applied again,
    // because the objects may have been changed while this one was inactive.
    EnsureBound();
    if (!KeepStateOnDisable) {
        ResetToDefaults();
    }
    ApplyPose(true);
}

void Animator::LateUpdate() {
    const float dt = UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // A resting animator only banks the frame's time. A changed parameter leads to Advance
    // instead, which credits the banked time before it adds this frame's dt.
    if (_resting && !_parametersChanged) {
        _restSeconds += dt;  // a rest that began while the frame loop was not counting it
        SetLateUpdateResting(true, true);
        return;
    }
    Advance(dt);
}

// Takes the clock that LateUpdate uses, so rested time and advanced time add up on the same scale.
void Animator::OnLateUpdateRestEnded(float scaledSeconds, float unscaledSeconds) {
    _restSeconds += UnscaledTime ? unscaledSeconds : scaledSeconds;
}

// Leaves _resting set on purpose: it tells WakeFromRest that time is still owed to the layers.
// Clearing it here would lose that time.
void Animator::StopResting() {
    SetLateUpdateResting(false);
}

// The time already banked plus what the component base still reports for the rest in progress.
float Animator::RestSeconds() const {
    return _restSeconds + LateUpdateRestedSeconds(UnscaledTime);
}

// Credits the rest to every layer at its state's speed: 3 seconds of rest at speed 2 add 6 to
// Time. StopResting runs before _restSeconds is read, so that a span reported through
// OnLateUpdateRestEnded during that call is counted. A second call returns early, so nothing is
// credited twice.
void Animator::WakeFromRest() {
    if (!_resting) {
        return;
    }
    StopResting();
    _resting = false;
    if (_bound) {
        for (std::size_t l = 0; l < _layers.size(); ++l) {
            const AnimatorLayer& data = _controller->Layers[l];
            if (!data.States.empty()) {
                _layers[l].Time +=
                    _restSeconds * data.States[static_cast<std::size_t>(_layers[l].State)].Speed;
            }
        }
    }
    _restSeconds = 0.0f;
}

// Rest needs every layer that has states to have been tested in its current state with the clip
// ended, and no parameter change waiting. A looping clip without curves may rest too, once its
// first pass is over.
bool Animator::CanRest() const {
    if (_parametersChanged) {
        return false;
    }
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        const LayerRuntime& layer = _layers[l];
        const AnimatorLayer& data = _controller->Layers[l];
        if (data.States.empty()) {
            continue;
        }
        const AnimationClip& clip = data.States[static_cast<std::size_t>(layer.State)].Clip;
        const BoundState& state = layer.States[static_cast<std::size_t>(layer.State)];
        const bool moves = !state.Scales.empty() || !state.Values.empty();
        // Ended stays ended (time only grows); a looping clip with curves keeps moving.
        if (!layer.TestedEnded || layer.TestedState != layer.State || (moves && clip.Loop)) {
            return false;
        }
    }
    return true;
}

// Rebuilds all runtime data from the controller. A missing child or an unknown state or parameter
// is warned about and left out, so the rest of the controller still plays. _bound stays false
// until the tables are complete.
void Animator::Bind() {
    _layers.clear();
    _shown.clear();
    _scaleTargets.clear();
    _valueNames.clear();
    _bound = false;
    if (!_controller) {
        return;
    }
    GameObject& self = GetGameObject();
    auto warn = [&](const std::string& what) {
        Log::Warning("Animator on " + self.Path() + ": " + what);
    };

    // Slots are matched by object, not by path, and are shared by all layers. That is what lets a
    // higher layer override a lower one on the same child. An empty path is refused here, whereas
    // scaleIndex takes it as the animator's own object.
    auto shownIndex = [&](const std::string& path) -> int {
        GameObject* object = path.empty() ? nullptr : self.FindChild(path);
        if (object == nullptr) {
            warn("no child \"" + path + "\" to show");
            return -1;
        }
        for (std::size_t i = 0; i < _shown.size(); ++i) {
            if (_shown[i].Get() == object) {
                return static_cast<int>(i);
            }
        }
        _shown.emplace_back(object);
        return static_cast<int>(_shown.size() - 1);
    };
    // One slot per object, so its base scale is read once and the curves of several layers
    // multiply into the same entry.
    auto scaleIndex = [&](const std::string& path) -> int {
        GameObject* object = path.empty() ? &self : self.FindChild(path);
        if (object == nullptr) {
            warn("no child \"" + path + "\" to scale");
            return -1;
        }
        for (std::size_t i = 0; i < _scaleTargets.size(); ++i) {
            if (_scaleTargets[i].Object.Get() == object) {
                return static_cast<int>(i);
            }
        }
        _scaleTargets.push_back({object, object->GetTransform().LocalScale()});
        return static_cast<int>(_scaleTargets.size() - 1);
    };
    // Cannot fail: a name seen for the first time gets a new slot. Curves of the same name
    // therefore blend into one value.
    auto valueIndex = [&](const std::string& name) -> int {
        auto it = std::find(_valueNames.begin(), _valueNames.end(), name);
        if (it != _valueNames.end()) {
            return static_cast<int>(it - _valueNames.begin());
        }
        _valueNames.push_back(name);
        return static_cast<int>(_valueNames.size() - 1);
    };

    for (const AnimatorLayer& layer : _controller->Layers) {
        LayerRuntime runtime;
        auto stateIndex = [&](const std::string& name) -> int {
            for (std::size_t i = 0; i < layer.States.size(); ++i) {
                if (layer.States[i].Name == name) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };
        // An unknown default state gives -1, which max turns into 0, the first state.
        runtime.Default =
            layer.DefaultState.empty() ? 0 : std::max(stateIndex(layer.DefaultState), 0);
        for (const AnimatorState& state : layer.States) {
            BoundState bound;
            for (const std::string& path : state.Clip.Show) {
                const int index = shownIndex(path);
                if (index < 0) {
                    continue;
                }
                bound.Shown.push_back(index);
                // Controlled collects, without duplicates, each child that some state of this
                // layer shows. ApplyPose uses it to hide what the current state doesn't show.
                if (std::find(runtime.Controlled.begin(), runtime.Controlled.end(), index) ==
                    runtime.Controlled.end()) {
                    runtime.Controlled.push_back(index);
                }
            }
            for (const AnimationCurve& curve : state.Clip.Curves) {
                if (curve.Property == CurveProperty::Scale) {
                    if (const int slot = scaleIndex(curve.Target); slot >= 0) {
                        // The pointer leads into the controller's own data, which _controller
                        // keeps alive. Replacing the controller therefore calls for a new Bind
                        // before these curves are evaluated again.
                        bound.Scales.push_back({&curve, slot});
                    }
                } else {
                    bound.Values.push_back({&curve, valueIndex(curve.Name)});
                }
            }
            // Added even when nothing was bound, so that a state's index here equals its index in
            // the controller. Layers keep the same match; transitions don't need it and may be
            // dropped.
            runtime.States.push_back(std::move(bound));
        }
        for (const AnimatorTransition& t : layer.Transitions) {
            BoundTransition bound{t.From.empty() ? -1 : stateIndex(t.From),
                                  stateIndex(t.To),
                                  -1,
                                  {},
                                  t.AtEnd,
                                  t.CanTransitionToSelf};
            // A From of -1 can mean either "any state" or "not found", so the name is checked as
            // well. Otherwise a misspelt state would turn into a transition from everywhere.
            if ((!t.From.empty() && bound.From < 0) || bound.To < 0) {
                warn("transition " + t.From + " -> " + t.To + " names an unknown state");
                continue;
            }
            if (!t.Trigger.empty()) {
                bound.Trigger = FindParameter(t.Trigger, false);
                if (bound.Trigger < 0) {
                    warn("transition to " + t.To + " needs unknown trigger " + t.Trigger);
                    continue;
                }
            }
            bool ok = true;
            for (const AnimatorCondition& c : t.Conditions) {
                const int p = FindParameter(c.Parameter, false);
                if (p < 0) {
                    warn("transition to " + t.To + " tests unknown parameter " + c.Parameter);
                    ok = false;
                    break;
                }
                bound.Conditions.emplace_back(p, c.Value);
            }
            // One unknown condition drops the whole transition. Kept without that condition, it
            // could be taken when it should be blocked.
            if (ok) {
                runtime.Transitions.push_back(std::move(bound));
            }
        }
        _layers.push_back(std::move(runtime));
    }
    _parameters.assign(_controller->Parameters.size(), false);
    _values.assign(_valueNames.size(), 0.0f);
    _valueDriven.assign(_valueNames.size(), false);
    // Sized here, so that posing on the frame never allocates.
    _desired.reserve(_shown.size());
    _mults.reserve(_scaleTargets.size());
    // Must be set before ResetToDefaults, which does nothing on an unbound animator.
    _bound = true;
    ResetToDefaults();
}

void Animator::ResetToDefaults() {
    if (!_bound) {
        return;
    }
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        const AnimatorParameter& p = _controller->Parameters[i];
        // Triggers start unset whatever their Default says; only bools take it.
        _parameters[i] = p.Type == AnimatorParameterType::Bool && p.Default;
    }
    // Forces the next Advance to test the transitions, even if state and clip end match the last
    // test.
    _parametersChanged = true;
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        _layers[l].State = _layers[l].Default;
        _layers[l].Time = 0.0f;
        _layers[l].Weight = _controller->Layers[l].Weight;
    }
    // The rest is thrown away, not credited as in WakeFromRest, because the layer times have just
    // been set to 0. _restSeconds is cleared last, so time banked by StopResting goes too.
    StopResting();
    _resting = false;
    _restSeconds = 0.0f;
}

int Animator::FindParameter(std::string_view name, bool warn) const {
    if (_controller) {
        for (std::size_t i = 0; i < _controller->Parameters.size(); ++i) {
            if (_controller->Parameters[i].Name == name) {
                return static_cast<int>(i);
            }
        }
    }
    if (warn) {
        Log::Warning("Animator on " + GetGameObject().Path() + ": no parameter \"" +
                     std::string(name) + "\"");
    }
    return -1;
}

// The trigger stays set until a transition takes it, ResetTrigger clears it or the defaults are
// restored. Both follow-up steps matter: StopResting gets LateUpdate called again, and
// _parametersChanged makes it advance instead of banking time.
void Animator::SetTrigger(std::string_view name) {
    EnsureBound();
    if (const int p = FindParameter(name, true); p >= 0 && _bound) {
        _parameters[static_cast<std::size_t>(p)] = true;
        _parametersChanged = true;
        StopResting();
    }
}

void Animator::ResetTrigger(std::string_view name) {
    EnsureBound();
    if (const int p = FindParameter(name, true); p >= 0 && _bound) {
        _parameters[static_cast<std::size_t>(p)] = false;
        _parametersChanged = true;
        StopResting();
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    EnsureBound();
    if (const int p = FindParameter(name, true); p >= 0 && _bound) {
        _parameters[static_cast<std::size_t>(p)] = value;
        _parametersChanged = true;
        StopResting();
    }
}

// Being const, it doesn't bind, so before the first binding it returns false even for a bool whose
// default is true.
bool Animator::GetBool(std::string_view name) const {
    const int p = FindParameter(name, true);
    return p >= 0 && _bound && _parameters[static_cast<std::size_t>(p)];
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureBound();
    if (layer < 0 || layer >= LayerCount()) {
        Log::Warning("Animator on " + GetGameObject().Path() + ": no layer " +
                     std::to_string(layer));
        return;
    }
    WakeFromRest();  // the next frame poses the new weight
    LayerRuntime& runtime = _layers[static_cast<std::size_t>(layer)];
    // Children are switched at once only when the weight crosses the threshold: 0.4 to 0.6 poses
    // now, while 0.6 to 0.9 leaves the curves to the next frame.
    const bool wasShown = runtime.Weight >= SHOW_WEIGHT;
    runtime.Weight = math::Clamp01(weight);
    if (wasShown != (runtime.Weight >= SHOW_WEIGHT) && IsActiveAndEnabled()) {
        ApplyPose(true);
    }
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _layers[static_cast<std::size_t>(layer)].Weight
                                              : 0.0f;
}

// The view points at the name inside the controller, so it must not outlive that controller. A
// layer without states gives an empty view.
std::string_view Animator::CurrentState(int layer) const {
    if (!_bound || layer < 0 || layer >= LayerCount()) {
        return {};
    }
    const AnimatorLayer& data = _controller->Layers[static_cast<std::size_t>(layer)];
    const int state = _layers[static_cast<std::size_t>(layer)].State;
    return state < static_cast<int>(data.States.size())
               ? std::string_view(data.States[static_cast<std::size_t>(state)].Name)
               : std::string_view();
}

// Adds the rest not yet credited without waking the animator. The result is scaled by the state's
// Speed and doesn't wrap for looping clips.
float Animator::StateTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) {
        return 0.0f;
    }
    const LayerRuntime& runtime = _layers[static_cast<std::size_t>(layer)];
    const AnimatorLayer& data = _controller->Layers[static_cast<std::size_t>(layer)];
    const float resting =
        _resting && !data.States.empty()
            ? RestSeconds() * data.States[static_cast<std::size_t>(runtime.State)].Speed
            : 0.0f;
    return runtime.Time + resting;
}

float Animator::GetValue(std::string_view name, float fallback) const {
    for (std::size_t i = 0; i < _valueNames.size(); ++i) {
        if (_valueNames[i] == name) {
            // _values keeps its old number after a curve stops driving it, so the flag decides
            // whether that number still counts.
            return _valueDriven[i] ? _values[i] : fallback;
        }
    }
    return fallback;
}

void Animator::Advance(float dt) {
    EnsureBound();
    if (!_bound) {
        return;
    }
    WakeFromRest();
    bool changed = false;
    // Transitions depend on the parameters, the state and whether its clip has ended: with none
    // of these changed since the last test, the same test gives the same "no".
    const bool parametersChanged = _parametersChanged;
    // Cleared before the loop, so that a trigger consumed by TryTransition can set it again and
    // bring about another test on the next frame. The local copy gives all layers the same answer
    // in this one.
    _parametersChanged = false;
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        LayerRuntime& layer = _layers[l];
        const AnimatorLayer& data = _controller->Layers[l];
        if (data.States.empty()) {
            continue;
        }
        const AnimatorState& state = data.States[static_cast<std::size_t>(layer.State)];
        layer.Time += dt * state.Speed;
        const bool ended = layer.Time >= state.Clip.Length;
        if (parametersChanged || layer.State != layer.TestedState || ended != layer.TestedEnded) {
            // The call stands left of ||, since an earlier layer's change would otherwise
            // short-circuit it and skip this layer's transitions.
            changed = TryTransition(layer, static_cast<int>(l)) || changed;
            layer.TestedState = layer.State;
            layer.TestedEnded =
                layer.Time >= data.States[static_cast<std::size_t>(layer.State)].Clip.Length;
        }
    }
    ApplyPose(changed);
    // Has to follow ApplyPose, which calls WakeFromRest and would end the rest straight away.
    _resting = CanRest();
    if (_resting) {
        SetLateUpdateResting(true, true);
    }
}

bool Animator::TryTransition(LayerRuntime& layer, int layerIndex) {
    const AnimatorLayer& data = _controller->Layers[static_cast<std::size_t>(layerIndex)];
    // Time isn't wrapped for looping clips, so a loop counts as ended from the end of its first
    // pass on.
    const bool ended = layer.Time >= data.States[static_cast<std::size_t>(layer.State)].Clip.Length;
    for (int pass = 0; pass < 2; ++pass) {
        for (const BoundTransition& t : layer.Transitions) {
            // Pass 0 keeps only transitions from any state, pass 1 only those leaving the current
            // state.
            if ((pass == 0) != (t.From < 0) || (pass == 1 && t.From != layer.State)) {
                continue;
            }
            if (t.From < 0 && t.To == layer.State && !t.ToSelf) {
                continue;
            }
            if ((t.AtEnd && !ended) ||
                (t.Trigger >= 0 && !_parameters[static_cast<std::size_t>(t.Trigger)])) {
                continue;
            }
            const bool hold =
                std::all_of(t.Conditions.begin(), t.Conditions.end(), [this](const auto& c) {
                    return _parameters[static_cast<std::size_t>(c.first)] == c.second;
                });
            if (!hold) {
                continue;
            }
            // The trigger is consumed only after every other test has passed, so a blocked
            // transition leaves it set. Layers later in this frame's loop already find it cleared.
            if (t.Trigger >= 0) {
                _parameters[static_cast<std::size_t>(t.Trigger)] = false;
                _parametersChanged = true;  // other layers see it on the next test
            }
            layer.State = t.To;
            // Overshoot is dropped: a clip of length 1 left at 1.05 starts the next state at 0,
            // not 0.05.
            layer.Time = 0.0f;
            return true;
        }
    }
    return false;
}

void Animator::ApplyPose(bool visibility) {
    if (!_bound) {
        return;
    }
    WakeFromRest();
    if (visibility && !_shown.empty()) {
        _desired.assign(_shown.size(), -1);  // -1: no layer decides
        for (std::size_t l = 0; l < _layers.size(); ++l) {
            const LayerRuntime& layer = _layers[l];
            if (layer.States.empty()) {
                continue;
            }
            // Writes 0 only where no lower layer has decided. If layer 0 shows A, and layer 1 at
            // weight 0.4 controls A and B, then A stays shown and B is hidden.
            if (l > 0 && layer.Weight < SHOW_WEIGHT) {
                // Weighted out: what only this layer shows stays hidden.
                for (int index : layer.Controlled) {
                    if (_desired[static_cast<std::size_t>(index)] < 0) {
                        _desired[static_cast<std::size_t>(index)] = 0;
                    }
                }
                continue;
            }
            // Hides all the layer controls, then shows the current state's children. The reverse
            // order would hide them again.
            for (int index : layer.Controlled) {
                _desired[static_cast<std::size_t>(index)] = 0;
            }
            for (int index : layer.States[static_cast<std::size_t>(layer.State)].Shown) {
                _desired[static_cast<std::size_t>(index)] = 1;
            }
        }
        for (std::size_t i = 0; i < _shown.size(); ++i) {
            GameObject* object = _shown[i].Get();
            if (object != nullptr && _desired[i] >= 0 &&
                object->ActiveSelf() != (_desired[i] == 1)) {
                object->SetActive(_desired[i] == 1);
            }
        }
    }
    if (_scaleTargets.empty() && _valueNames.empty()) {
        return;
    }
    // Curves are functions of state, time and weight: unchanged, the pose is the one applied
    // (a clip that has ended holds its last value). `visibility` is also the caller's "pose
    // again", after a start, an enable or a new controller.
    bool same = !visibility;
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        LayerRuntime& layer = _layers[l];
        float time = 0.0f;  // a state without curves poses the same at any time
        if (!layer.States.empty()) {
            const BoundState& state = layer.States[static_cast<std::size_t>(layer.State)];
            const AnimationClip& clip =
                _controller->Layers[l].States[static_cast<std::size_t>(layer.State)].Clip;
            if (!state.Scales.empty() || !state.Values.empty()) {
                time = ClipTime(clip, layer.Time);
            }
        }
        // Exact float comparison works here because an ended clip is clamped to the very same
        // Length each frame. The Posed fields below are updated even after a mismatch, so every
        // layer's record matches what is about to be applied.
        same = same && layer.PosedState == layer.State && layer.PosedTime == time &&
               layer.PosedWeight == layer.Weight;
        layer.PosedState = layer.State;
        layer.PosedTime = time;
        layer.PosedWeight = layer.Weight;
    }
    if (same) {
        return;
    }
    // Starting from 1 returns a target to its base scale when no current curve names it.
    _mults.assign(_scaleTargets.size(), 1.0f);
    std::fill(_valueDriven.begin(), _valueDriven.end(), false);
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        const LayerRuntime& layer = _layers[l];
        const float weight = l == 0 ? 1.0f : layer.Weight;
        if (weight <= 0.0f || layer.States.empty()) {
            continue;
        }
        const AnimationClip& clip =
            _controller->Layers[l].States[static_cast<std::size_t>(layer.State)].Clip;
        const float time = ClipTime(clip, layer.Time);
        const BoundState& state = layer.States[static_cast<std::size_t>(layer.State)];
        for (const BoundCurve& c : state.Scales) {
            // Weight pulls the factor towards 1: a curve value of 1.2 at weight 0.5 gives 1.1.
            // Factors from several layers multiply.
            _mults[static_cast<std::size_t>(c.Slot)] *=
                1.0f + (c.Curve->Evaluate(time) - 1.0f) * weight;
        }
        for (const BoundCurve& c : state.Values) {
            const auto slot = static_cast<std::size_t>(c.Slot);
            const float v = c.Curve->Evaluate(time);
            // The first layer to drive a value sets it outright, whatever its weight; later ones
            // blend over it. With 10 below and 20 above at weight 0.25 the result is 12.5.
            _values[slot] = _valueDriven[slot] ? math::Lerp(_values[slot], v, weight) : v;
            _valueDriven[slot] = true;
        }
    }
    for (std::size_t i = 0; i < _scaleTargets.size(); ++i) {
        if (GameObject* object = _scaleTargets[i].Object.Get()) {
            // Computed from the scale stored at binding, not the current one, so the factors don't
            // build up from frame to frame.
            object->GetTransform().SetLocalScale(_scaleTargets[i].Base * _mults[i]);
        }
    }
}

}  // namespace eng
