// An animation-state machine on a scene object: plays named states, follows triggers and finished
// states to the next, keeps float parameters, and drives the skeleton on its object when there is one.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SkeletonAnimation;

struct AnimatorStateInfo {
    std::string name;          // empty when no state plays
    double length = 0;         // seconds of one loop at the state's speed
    double normalizedTime = 0; // loops played: 0.5 is half-way through the first
    bool loop = false;
    bool IsName(std::string_view state) const { return !name.empty() && name == state; }
};

struct AnimatorClipInfo {
    std::string name;
    double length = 0; // seconds at speed 1
};

class Animator : public Component {
public:
    // Set by templates: the machine by name (AnimationLibrary). Without one, a skeleton on the object
    // gives a machine with a looping state per animation.
    std::string controllerName;
    float speed = 1;
    bool unscaledTime = false;

    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& controller() const { return controller_; }

    // Enters the named state from `normalizedTime` (0: its start), even when it is the current state.
    // Only layer 0 exists. False, with a warning, for an unknown state or layer.
    bool Play(std::string_view state, int layer = 0, double normalizedTime = 0);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;

    void SetFloat(std::string_view parameter, float value) { floats_[std::string(parameter)] = value; }
    float GetFloat(std::string_view parameter) const;
    // A trigger stays set until a transition uses it (checked each frame) or it is reset.
    void SetTrigger(std::string_view trigger) { triggers_.insert(std::string(trigger)); }
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    void Awake() override;
    void Update() override;

private:
    void Enter(const AnimatorStateData& state, double seconds);
    void FindSkeleton();

    AnimatorControllerPtr controller_;
    const AnimatorStateData* current_ = nullptr;
    double stateTime_ = 0;      // seconds into the state, at its speed
    int64_t enteredFrame_ = -1; // a state entered during a frame starts counting in the next one
    std::map<std::string, float, std::less<>> floats_;
    std::set<std::string, std::less<>> triggers_;
    WeakRef<SkeletonAnimation> skeleton_;
};

} // namespace engine
