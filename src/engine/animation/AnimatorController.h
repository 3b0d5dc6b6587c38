// The states of an animation-state machine: clip lengths, loop flags, where a finished state goes on,
// and the transitions that triggers start.
//
// Content keeps one JSON file per machine, "Animators/<name>.json":
//   {"defaultState": "Idle",
//    "states": [{"name": "Idle", "length": 1, "loop": true},
//               {"name": "Disappear", "length": 0.4, "loop": false, "next": "Gone", "speed": 1, "clip":
//               "fade"}],
//    "transitions": [{"trigger": "Explode", "from": "Idle", "to": "Explode"}]}
// A transition without "from" leaves any state. "clip" names the animation it plays (the state's name
// when left out).
#pragma once

#include "engine/animation/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorStateData {
    std::string name;
    std::string clip;  // the animation it plays
    double length = 1; // seconds of its clip at speed 1
    bool loop = true;
    float speed = 1;
    std::string next; // entered when a state that does not loop reaches its end (none: it holds)
};

struct AnimatorTransition {
    std::string trigger;
    std::string from; // empty: from any state
    std::string to;
};

class AnimatorController {
public:
    std::string name;
    std::string defaultState;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorStateData* FindState(std::string_view state) const;

    // None (and `error` says why) when malformed or when a name it refers to is not one of its states.
    static std::shared_ptr<const AnimatorController> Parse(std::string name, std::string_view json,
                                                           std::string* error);
    // One looping state per animation of the skeleton, its length the animation's duration; the first
    // animation is the default state.
    static std::shared_ptr<const AnimatorController> FromSkeleton(const SkeletonData& skeleton);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

} // namespace engine
