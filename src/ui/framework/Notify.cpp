// The toast's show, its timed hide, and the post that works without a popup layer.
#include "ui/framework/Notify.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {

Notify::Notify() {
    RegisterMethod("Hide", [this] { Hide(); });
}

void Notify::Show(const std::string& text) {
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(appearClip, false, 0);
    engine::Transform& t = transform();
    t.SetLocalScale(0);
    if (auto* label = conten.Get()) {
        label->text = text;
        FitToText(*label);
    }
    gameObject()->SetActive(true);
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, 1.0f, SHOW_SECONDS).SetEase(engine::Ease::OutBack);
    ManagerExtension::InvokeUnique(this, "Hide", static_cast<float>(HIDE_DELAY));
}

void Notify::FitToText(engine::Text& label) {
    auto& box = engine::RectTransform::Of(gameObject());
    auto& area = label.rectTransform();
    if (baseHeight_ < 0) {
        baseHeight_ = box.sizeDelta().y;
        baseTextHeight_ = area.sizeDelta().y;
    }
    // At the template's height first, so the text wraps at its own width and a short text shrinks back.
    area.SetSizeDelta({area.sizeDelta().x, baseTextHeight_});
    // A text of more lines than the template holds keeps a margin above and below it.
    const float needed = std::ceil(label.preferredHeight()) + 2 * TEXT_MARGIN;
    const float extra = std::max(0.0f, needed - baseTextHeight_);
    area.SetSizeDelta({area.sizeDelta().x, baseTextHeight_ + extra});
    box.SetSizeDelta({box.sizeDelta().x, baseHeight_ + extra});
}

void Notify::Hide() {
    gameObject()->SetActive(false);
}

bool Notify::CanShow() {
    return UIHolder::Instance() != nullptr && !Template().empty();
}

void Notify::PostWhenShown(const std::string& text) {
    if (CanShow() || !engine::Engine::HasCurrent()) {
        Post(text);
        return;
    }
    engine::Log::Info("notice held until a popup layer is up: " + text);
    auto& loaded = engine::Engine::Current().sceneLoaded();
    auto token = std::make_shared<engine::Event<const std::string&>::Token>(0);
    *token = loaded.Subscribe([text, token](const std::string&) {
        if (!CanShow()) return;
        engine::Engine::Current().sceneLoaded().Unsubscribe(*token);
        Post(text);
    });
}

void Notify::Post(const std::string& text) {
    if (CanShow()) {
        if (Notify* toast = Instance()) {
            toast->Show(text);
            return;
        }
    }
    engine::Log::Info("notice: " + text);
}

} // namespace game
