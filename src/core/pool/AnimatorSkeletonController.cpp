// Map skeletons played through their animation-state machine.
#include "core/pool/AnimatorSkeletonController.h"

#include "engine/scene/GameObject.h"

namespace game {

// Plays a skeleton's animations by state name through its animator and sets the skin on the
// skeleton itself. Awake fills in the references the scene left unset, and the other methods look
// them up at each call and do nothing, or answer false or 0, when the component is gone.
void AnimatorSkeletonController::Awake() {
    if (!animator.IsSet()) animator = gameObject()->GetComponent<engine::Animator>();
    if (!animatedSkeleton.IsSet()) animatedSkeleton = gameObject()->GetComponent<engine::SkeletonAnimation>();
}

void AnimatorSkeletonController::PlayAnimation(const std::string& anim) {
    engine::Animator* machine = animator.Get();
    // Asking for the running state again is harmless, so callers may repeat the request without
    // making the animation stutter.
    if (machine == nullptr || IsPlayingAnimation(anim)) return;
    machine->Play(anim);
}

void AnimatorSkeletonController::PlayDuplicatableAnimation(const std::string& anim) {
    if (engine::Animator* machine = animator.Get()) machine->Play(anim, 0, 0);
}

bool AnimatorSkeletonController::IsPlayingAnimation(const std::string& anim) const {
    engine::Animator* machine = animator.Get();
    // Looks at layer 0 alone; a state running on another layer does not count as playing.
    return machine != nullptr && machine->GetCurrentAnimatorStateInfo(0).IsName(anim);
}

void AnimatorSkeletonController::SetSpeed(float speed) {
    if (engine::Animator* machine = animator.Get()) machine->speed = speed;
}

void AnimatorSkeletonController::SetMachineSkin(const std::string& skinName) {
    if (engine::SkeletonAnimation* skeleton = animatedSkeleton.Get()) skeleton->skeleton().SetSkin(skinName);
}

void AnimatorSkeletonController::Pause() {
    // Switches the component off and leaves its speed alone, so a speed set during the pause holds
    // after Resume.
    if (engine::Animator* machine = animator.Get()) machine->SetEnabled(false);
}

void AnimatorSkeletonController::Resume() {
    if (engine::Animator* machine = animator.Get()) machine->SetEnabled(true);
}

float AnimatorSkeletonController::GetCurrentClipLength() const {
    engine::Animator* machine = animator.Get();
    if (machine == nullptr) return 0;
    const auto clips = machine->GetCurrentAnimatorClipInfo(0);
    // The list can be empty, so it is tested before front() is read.
    return clips.empty() ? 0.f : static_cast<float>(clips.front().length);
}

} // namespace game
