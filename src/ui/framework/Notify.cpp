// The toast's show, its timed hide, and the post that works without a popup layer.
#include "ui/framework/Notify.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "engine/tween/Tweens.h"

namespace game {

Notify::Notify() {
    RegisterMethod("Hide", [this] { Hide(); });
}

void Notify::Show(const std::string& text) {
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(appearClip, false, 0);
    engine::Transform& t = transform();
    t.SetLocalScale(0);
    if (auto* label = conten.Get()) label->text = text;
    gameObject()->SetActive(true);
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, 1.0f, SHOW_SECONDS).SetEase(engine::Ease::OutBack);
    ManagerExtension::InvokeUnique(this, "Hide", static_cast<float>(HIDE_DELAY));
}

void Notify::Hide() {
    gameObject()->SetActive(false);
}

void Notify::Post(const std::string& text) {
    if (UIHolder::Instance() != nullptr && !Template().empty()) {
        if (Notify* toast = Instance()) {
            toast->Show(text);
            return;
        }
    }
    engine::Log::Info("notice: " + text);
}

} // namespace game
