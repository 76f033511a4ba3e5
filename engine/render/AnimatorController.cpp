/*
 * Turns controller JSON into the plain structs an Animator plays, and samples their curves.
 * FromJson works from the top down, handing each state and transition to a small reader, and
 * states pass their curves on to another. The readers signal bad input by throwing, which FromJson
 * turns into one warning and an empty result. Evaluate runs on finished curves and relies on the
 * key order set up during loading. State, parameter and target names are stored as text, without
 * being matched against each other here.
 */
#include "render/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/Log.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// An absent property means scale, but an unrecognised one throws, so a typo rejects the whole
// controller. The keys array is required, though it may be empty.
AnimationCurve ReadCurve(const Json& j) {
    AnimationCurve curve;
    const std::string property = j.value("property", std::string("scale"));
    if (property == "scale") {
        curve.Property = CurveProperty::Scale;
    } else if (property == "value") {
        curve.Property = CurveProperty::Value;
    } else {
        throw std::invalid_argument("unknown curve property " + property);
    }
    curve.Target = j.value("target", std::string());
    curve.Name = j.value("name", std::string());
    curve.Stepped = j.value("stepped", false);
    for (const Json& key : j.at("keys")) {
        curve.Keys.push_back({key.at(0).get<float>(), key.at(1).get<float>()});
    }
    // Evaluate scans forward and needs ascending times. A stable sort keeps keys with equal times
    // in file order, which allows a jump: with (0, 1), (1, 1), (1, 2) the value is 1 just before
    // time 1 and 2 from then on.
    std::stable_sort(curve.Keys.begin(), curve.Keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.Time < b.Time; });
    return curve;
}

// Without a clip the state keeps the default one: length 0, showing nothing and driving no curves.
AnimatorState ReadState(const Json& j) {
    AnimatorState state;
    state.Name = j.at("name").get<std::string>();
    state.Speed = j.value("speed", 1.0f);
    if (const auto clip = j.find("clip"); clip != j.end()) {
        state.Clip.Length = clip->value("length", 0.0f);
        state.Clip.Loop = clip->value("loop", false);
        state.Clip.Show = clip->value("show", std::vector<std::string>{});
        if (const auto curves = clip->find("curves"); curves != clip->end()) {
            for (const Json& c : *curves) {
                state.Clip.Curves.push_back(ReadCurve(c));
            }
        }
    }
    return state;
}

AnimatorTransition ReadTransition(const Json& j) {
    AnimatorTransition t;
    t.From = j.value("from", std::string());
    t.To = j.at("to").get<std::string>();
    t.Trigger = j.value("trigger", std::string());
    t.AtEnd = j.value("at_end", false);
    t.CanTransitionToSelf = j.value("to_self", true);
    if (const auto conditions = j.find("conditions"); conditions != j.end()) {
        for (const Json& c : *conditions) {
            t.Conditions.push_back({c.at("parameter").get<std::string>(), c.value("value", true)});
        }
    }
    return t;
}

}  // namespace

// Without keys the result is 1, which leaves a multiplied scale unchanged.
float AnimationCurve::Evaluate(float time) const {
    if (Keys.empty()) {
        return 1.0f;
    }
    if (time <= Keys.front().Time) {
        return Keys.front().Value;
    }
    for (std::size_t i = 1; i < Keys.size(); ++i) {
        const AnimationKey& b = Keys[i];
        // Strictly less, so a time exactly on a key yields that key's own value, stepped or not.
        if (time < b.Time) {
            const AnimationKey& a = Keys[i - 1];
            if (Stepped || b.Time <= a.Time) {
                return a.Value;
            }
            // For keys (0, 1) and (2, 3), time 0.5 gives 1 + 2 * 0.5 / 2 = 1.5; stepped, it would
            // stay 1.
            return a.Value + (b.Value - a.Value) * (time - a.Time) / (b.Time - a.Time);
        }
    }
    return Keys.back().Value;
}

std::optional<AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                               std::string_view source) {
    try {
        const Json root = Json::parse(text);
        AnimatorController controller;
        for (const Json& p : root.value("parameters", Json::array())) {
            AnimatorParameter parameter;
            parameter.Name = p.at("name").get<std::string>();
            const std::string type = p.value("type", std::string("bool"));
            if (type == "trigger") {
                parameter.Type = AnimatorParameterType::Trigger;
            } else if (type == "bool") {
                parameter.Type = AnimatorParameterType::Bool;
            } else {
                throw std::invalid_argument("unknown parameter type " + type);
            }
            parameter.Default = p.value("default", false);
            controller.Parameters.push_back(std::move(parameter));
        }
        // Layers and their states must be present, while parameters and transitions may be left
        // out.
        for (const Json& l : root.at("layers")) {
            AnimatorLayer layer;
            layer.Name = l.value("name", std::string());
            layer.Weight = l.value("weight", 1.0f);
            layer.DefaultState = l.value("default", std::string());
            for (const Json& s : l.at("states")) {
                layer.States.push_back(ReadState(s));
            }
            for (const Json& t : l.value("transitions", Json::array())) {
                layer.Transitions.push_back(ReadTransition(t));
            }
            controller.Layers.push_back(std::move(layer));
        }
        return controller;
    } catch (const std::exception& e) {
        // Parse errors, missing fields, wrong types and the readers' own throws all end here; the
        // partly filled controller is discarded, so callers get a complete one or none.
        Log::Warning("Animator controller " + std::string(source) + " is malformed: " + e.what());
        return std::nullopt;
    }
}

}  // namespace eng
