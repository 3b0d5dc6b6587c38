// Animation-state machines: state time, finished states going on, triggers, and the driven skeleton.
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <cmath>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
// Zero-length states that name each other as next would otherwise never leave the loop; the chain
// goes on in a later Update.
constexpr int kMaxStateChangesPerFrame = 16; // finished states chaining in one frame
} // namespace

// Marks the skeleton as driven because Update advances it from here, at the state's speed.
void Animator::FindSkeleton() {
    SkeletonAnimation* skeleton = gameObject()->GetComponent<SkeletonAnimation>();
    skeleton_.Reset(skeleton);
    if (skeleton) skeleton->SetDrivenByAnimator(true);
}

void Animator::Awake() {
    // Must come before SetController, which enters the default state and plays its clip on the
    // skeleton found here.
    FindSkeleton();
    // A controller set earlier is kept. The one derived from the skeleton is used only when no
    // name is given, not when a named one fails to load.
    if (!controller_ && !controllerName.empty()) {
        SetController(AnimationLibrary::Current().GetController(controllerName));
    } else if (!controller_) {
        if (SkeletonAnimation* skeleton = skeleton_.Get(); skeleton && skeleton->skeleton().data()) {
            SetController(AnimatorController::FromSkeleton(*skeleton->skeleton().data()));
        }
    }
}

void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    // Points into the states of the controller just replaced, so it must not outlive it. Floats
    // and triggers are kept across the change.
    current_ = nullptr;
    stateTime_ = 0;
    if (!controller_) return;
    // With no such state current_ stays null, and triggers and time do nothing until Play enters
    // one.
    if (const AnimatorStateData* initial = controller_->FindState(controller_->defaultState))
        Enter(*initial, 0);
}

// `state` must belong to controller_, since its address is kept. Without a skeleton or a matching
// clip the state still runs on its own clock, so lengths and next states work the same.
void Animator::Enter(const AnimatorStateData& state, double seconds) {
    current_ = &state;
    stateTime_ = seconds;
    Engine& engine = Engine::Current();
    enteredFrame_ = engine.InFrame() ? engine.frameCount() : -1;
    SkeletonAnimation* skeleton = skeleton_.Get();
    if (!skeleton || !skeleton->skeleton().data() || !skeleton->skeleton().data()->FindAnimation(state.clip))
        return;
    if (TrackEntryPtr entry = skeleton->animationState().SetAnimation(0, state.clip, state.loop)) {
        // Puts the clip at the same point as the state: entered 0.05 s late, both begin at 0.05.
        entry->SetTrackTime(seconds);
    }
}

bool Animator::Play(std::string_view state, int layer, double normalizedTime) {
    // -1 is taken as layer 0.
    if (layer != 0 && layer != -1) {
        Log::Warning("Animator.Play: no layer " + std::to_string(layer) + " on '" + gameObject()->name() +
                     "'");
        return false;
    }
    const AnimatorStateData* found = controller_ ? controller_->FindState(state) : nullptr;
    if (!found) {
        Log::Warning("Animator.Play: no state '" + std::string(state) + "' on '" + gameObject()->name() +
                     "'");
        return false;
    }
    // Normalized time becomes seconds at speed 1: 0.5 of a 0.4 s state enters at 0.2. Negative
    // values enter at the start.
    Enter(*found, normalizedTime > 0 ? normalizedTime * found->length : 0);
    return true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer != 0 || !current_) return info;
    info.name = current_->name;
    // Speed 0 counts as 1 to avoid dividing by zero; a 1 s state at speed 2 or -2 reports 0.5 s.
    const double rate = std::fabs(current_->speed) > 0 ? std::fabs(current_->speed) : 1;
    info.length = current_->length / rate;
    // Uses the unscaled length because stateTime_ already includes the state's speed. A
    // zero-length state reports 1, as finished.
    info.normalizedTime = current_->length > 0 ? stateTime_ / current_->length : 1;
    info.loop = current_->loop;
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    if (layer != 0 || !current_) return {};
    return {{current_->clip, current_->length}};
}

float Animator::GetFloat(std::string_view parameter) const {
    auto it = floats_.find(parameter);
    return it == floats_.end() ? 0.f : it->second;
}

void Animator::ResetTrigger(std::string_view trigger) {
    // Found first and erased by iterator, as std::set takes a string_view as an erase key only
    // from C++23 on.
    if (auto it = triggers_.find(trigger); it != triggers_.end()) triggers_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return triggers_.find(trigger) != triggers_.end();
}

// Triggers are handled before the time step is looked at, so transitions still happen while time
// stands still.
void Animator::Update() {
    if (!controller_) return;
    // Triggered transitions first, in the machine's order; each uses up its trigger.
    for (const auto& t : controller_->transitions) {
        if (!current_ || (!t.from.empty() && t.from != current_->name)) continue;
        auto trigger = triggers_.find(t.trigger);
        if (trigger == triggers_.end()) continue;
        triggers_.erase(trigger);
        if (const AnimatorStateData* to = controller_->FindState(t.to)) Enter(*to, 0);
        // At most one transition per frame; other triggers stay set for later frames.
        break;
    }
    if (!current_) return;
    // A state entered this frame, by a transition or by Play, gets no time until the next one.
    if (enteredFrame_ >= 0 && enteredFrame_ == Engine::Current().frameCount()) return;
    const double step = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
    if (step <= 0) return;
    double delta = step * current_->speed;
    if (SkeletonAnimation* skeleton = skeleton_.Get()) skeleton->Advance(delta);
    stateTime_ += delta;
    // A finished state goes on to its next one with the time it played past its end.
    for (int n = 0; n < kMaxStateChangesPerFrame; ++n) {
        // Looping states and those without a next one stay. Otherwise a 0.4 s state at 0.45 enters
        // its next at 0.05, which is tested again in case it is shorter still.
        if (current_->loop || current_->next.empty() || stateTime_ < current_->length - kEpsilon) break;
        const AnimatorStateData* next = controller_->FindState(current_->next);
        if (!next) break;
        const double over = stateTime_ - current_->length;
        Enter(*next, over > 0 ? over : 0);
    }
}

} // namespace engine
