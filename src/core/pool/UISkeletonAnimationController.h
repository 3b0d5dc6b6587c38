// A skeleton inside the interface, played on track 0 of its graphic: play unless current, restart, queue,
// pause and resume.
#pragma once

#include "engine/animation/SkeletonGraphic.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

class UISkeletonAnimationController : public engine::Component {
public:
    // The animation last set by a play operation (a queued one does not count).
    std::string currentAnim;
    // The time scale saved by Pause.
    float originTimeScale = 1;

    // Nothing when `anim` is the current one.
    void PlayAnimation(const std::string& anim, bool isLoop);
    // Starts again even when it is the current one.
    void PlayAnimationDuplicate(const std::string& anim, bool isLoop);
    void PlayAnimation(const std::string& anim, bool isLoop, float timeScale);
    // Starts `delay` seconds after the current one; `currentAnim` stays.
    void AddAnimation(const std::string& anim, bool isLoop, float delay);
    // Pauses do not stack: a Pause while paused keeps the scale saved by the first, so one Resume always
    // brings the skeleton back.
    void Pause();
    void Resume();
    void SetMachineSkin(const std::string& skinName);
    void UpdateMesh();

    engine::SkeletonGraphic* graphic() const;

private:
    bool paused_ = false;
};

} // namespace game
