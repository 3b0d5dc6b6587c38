// The shared opening and closing tweens of popups.
#include "ui/framework/BasePopup.h"

#include "engine/tween/Tweens.h"

#include <cmath>

namespace game {

// Frame size is the popup's only open state: 0 is shut, 1 is open. No frame gives an empty tween.
engine::Tween PopupBehaviour::ScaleIn(engine::GameObject* frame, bool fromCurrentScale, double seconds) {
    if (frame == nullptr) return {};
    engine::Transform& t = frame->transform();
    // A closing tween still running would write the same scale as the new one.
    engine::Tweens::Kill(t);
    if (!fromCurrentScale) t.SetLocalScale(0);
    return engine::Tweens::Scale(t, 1.0f, seconds).SetEase(engine::Ease::OutBack);
}

engine::Tween PopupBehaviour::ScaleOut(engine::GameObject* frame, std::function<void()> done,
                                       double seconds) {
    // With nothing to animate, `done` runs at once, so CloseWith still deactivates a popup without
    // a frame.
    if (frame == nullptr) {
        if (done) done();
        return {};
    }
    engine::Transform& t = frame->transform();
    engine::Tweens::Kill(t);
    return engine::Tweens::Scale(t, 0.0f, seconds).SetEase(engine::Ease::InBack).OnComplete(std::move(done));
}

// Reads x alone: 0.985 counts as open, 0.97 does not, and a missing frame never does.
bool PopupBehaviour::IsFullyOpen(const engine::GameObject* frame) {
    return frame != nullptr && std::abs(frame->transform().localScale.x - 1.0f) <= OPEN_TOLERANCE;
}

void PopupBehaviour::OpenWith(engine::GameObject* frame, bool fromCurrentScale) {
    gameObject()->SetActive(true);
    ScaleIn(frame, fromCurrentScale);
}

void PopupBehaviour::CloseWith(engine::GameObject* frame, std::function<void()> afterClose, double seconds) {
    engine::WeakRef<engine::GameObject> self(gameObject());
    ScaleOut(
        frame,
        [self, afterClose = std::move(afterClose)] {
            if (auto* go = self.Get()) go->SetActive(false);
            // Runs after the deactivation, so a callback that shows this popup again is not undone
            // by it.
            if (afterClose) afterClose();
        },
        seconds);
}

} // namespace game
