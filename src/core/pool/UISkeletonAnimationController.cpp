// Interface skeletons played on track 0.
#include "core/pool/UISkeletonAnimationController.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

// Drives one skeleton graphic on track 0 and remembers the last animation asked for. The graphic
// is looked up afresh on every call, so it may be added or removed between calls; without one, a
// call logs a warning and leaves the drawing alone. Play calls update currentAnim, while Pause and
// Resume work on the time scale of the whole animation state.
engine::SkeletonGraphic* UISkeletonAnimationController::graphic() const {
    auto* found = gameObject()->GetComponent<engine::SkeletonGraphic>();
    if (found == nullptr)
        engine::Log::Warning("UISkeletonAnimationController: no skeleton graphic on '" +
                             gameObject()->name() + "'");
    return found;
}

void UISkeletonAnimationController::PlayAnimation(const std::string& anim, bool isLoop) {
    // Only the name is compared: asking for "idle" once while "idle" loops leaves it looping. A
    // one-shot that has ended still counts as current, so replaying it takes
    // PlayAnimationDuplicate.
    if (anim == currentAnim) return;
    PlayAnimationDuplicate(anim, isLoop);
}

void UISkeletonAnimationController::PlayAnimationDuplicate(const std::string& anim, bool isLoop) {
    currentAnim = anim;
    if (auto* g = graphic()) g->animationState().SetAnimation(0, anim, isLoop);
}

void UISkeletonAnimationController::PlayAnimation(const std::string& anim, bool isLoop, float timeScale) {
    currentAnim = anim;
    if (auto* g = graphic()) {
        // This scale belongs to the track entry, not to the state scale that Pause sets to 0, so
        // it survives a pause and resume.
        if (auto entry = g->animationState().SetAnimation(0, anim, isLoop)) entry->timeScale = timeScale;
    }
}

void UISkeletonAnimationController::AddAnimation(const std::string& anim, bool isLoop, float delay) {
    if (auto* g = graphic()) g->animationState().AddAnimation(0, anim, isLoop, delay);
}

void UISkeletonAnimationController::Pause() {
    auto* g = graphic();
    if (g == nullptr) return;
    // Saving again while paused would save the stopped scale, and no Resume could start the skeleton.
    if (!paused_) originTimeScale = g->animationState().timeScale;
    paused_ = true;
    g->animationState().timeScale = 0;
}

void UISkeletonAnimationController::Resume() {
    auto* g = graphic();
    if (g == nullptr) return;
    paused_ = false;
    // With a state scale of 2, Pause saves 2 and sets 0, and this puts 2 back. Without an earlier
    // Pause it writes the field's initial 1.
    g->animationState().timeScale = originTimeScale;
}

void UISkeletonAnimationController::SetMachineSkin(const std::string& skinName) {
    if (auto* g = graphic()) g->skeleton().SetSkin(skinName);
}

void UISkeletonAnimationController::UpdateMesh() {
    if (auto* g = graphic()) g->UpdateMesh();
}

} // namespace game
