// Reading animation-state machines from JSON, or deriving one from a skeleton.
#include "engine/animation/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

namespace {
using nlohmann::json;

// Lets Parse store the reason and return none in one statement; `error` may be null.
std::shared_ptr<const AnimatorController> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return nullptr;
}

// A missing key and a value that is not a string both read as empty, so callers that need the text
// check for that.
std::string Text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

// The result points into `states` and holds only while that list is unchanged and the controller
// lives. An empty or unknown name gives null.
const AnimatorStateData* AnimatorController::FindState(std::string_view state) const {
    for (const auto& s : states) {
        if (s.name == state) return &s;
    }
    return nullptr;
}

// Builds the controller aside and returns it only once every check has passed, so callers never
// get a partly read machine. States are read first, then the names that refer to them.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string name, std::string_view text,
                                                                    std::string* error) {
    // The last argument turns off exceptions; malformed text comes back as a discarded value,
    // tested next.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return Fail(error, "not a JSON object");
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);
    auto states = root.find("states");
    if (states == root.end() || !states->is_array() || states->empty()) return Fail(error, "no state list");
    for (const auto& s : *states) {
        if (!s.is_object()) return Fail(error, "a state is not an object");
        AnimatorStateData state;
        state.name = Text(s, "name");
        if (state.name.empty()) return Fail(error, "a state has no name");
        // FindState returns the first match, so a second state of the same name could never be
        // reached.
        if (controller->FindState(state.name))
            return Fail(error, "state '" + state.name + "' is listed twice");
        state.clip = Text(s, "clip");
        if (state.clip.empty()) state.clip = state.name;
        if (auto length = s.find("length"); length != s.end()) {
            // Zero is allowed: a state of no length that does not loop goes on to its next at
            // once. Without the key the length stays 1.
            if (!length->is_number() || !std::isfinite(length->get<double>()) || length->get<double>() < 0) {
                return Fail(error, "state '" + state.name + "' has a bad length");
            }
            state.length = length->get<double>();
        }
        if (auto loop = s.find("loop"); loop != s.end()) {
            if (!loop->is_boolean()) return Fail(error, "state '" + state.name + "' has a bad loop flag");
            state.loop = loop->get<bool>();
        }
        if (auto speed = s.find("speed"); speed != s.end()) {
            // Unlike the length, the speed may be zero or negative; it only has to be finite.
            if (!speed->is_number() || !std::isfinite(speed->get<double>())) {
                return Fail(error, "state '" + state.name + "' has a bad speed");
            }
            state.speed = speed->get<float>();
        }
        state.next = Text(s, "next");
        controller->states.push_back(std::move(state));
    }
    // A second pass, because a state may go on to one listed after it.
    for (const auto& s : controller->states) {
        if (!s.next.empty() && !controller->FindState(s.next)) {
            return Fail(error, "state '" + s.name + "' goes on to unknown state '" + s.next + "'");
        }
    }
    if (auto transitions = root.find("transitions"); transitions != root.end()) {
        if (!transitions->is_array()) return Fail(error, "transitions is not a list");
        for (const auto& t : *transitions) {
            AnimatorTransition transition{Text(t, "trigger"), Text(t, "from"), Text(t, "to")};
            // State names are never empty here, so a missing "to" fails the lookup like an unknown
            // one. Only "from" may be left out.
            if (transition.trigger.empty() || !controller->FindState(transition.to) ||
                (!transition.from.empty() && !controller->FindState(transition.from))) {
                return Fail(error, "a transition names no trigger or an unknown state");
            }
            controller->transitions.push_back(std::move(transition));
        }
    }
    controller->defaultState = Text(root, "defaultState");
    // There is a first state, since an empty list was refused above.
    if (controller->defaultState.empty()) controller->defaultState = controller->states.front().name;
    if (!controller->FindState(controller->defaultState)) return Fail(error, "the default state is unknown");
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromSkeleton(const SkeletonData& skeleton) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = skeleton.name;
    for (const auto& a : skeleton.animations) {
        // In field order: name, clip, length, loop, speed, and no next state. State and clip share
        // the animation's name, so Animator finds the clip on the same skeleton.
        controller->states.push_back({a.name, a.name, a.duration, true, 1, {}});
    }
    // A skeleton without animations gives a machine with no states and no default, in which
    // Animator enters nothing.
    if (!controller->states.empty()) controller->defaultState = controller->states.front().name;
    return controller;
}

} // namespace engine
