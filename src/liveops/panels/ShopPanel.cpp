// The gem shop's opening, closing and gem display.
#include "liveops/panels/ShopPanel.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/tween/Tweens.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IHudVisibility.h"

#include <algorithm>
#include <cstdlib>

namespace game {

namespace {
// Opens and closes the gem shop, keeps the callbacks of whoever opened it, and holds its gem label
// in step with the balance. Show queues a callback and writes the current balance at once;
// OnClickClose drains the queue after closing. Between the two, data-change messages reach Handle,
// which counts the label up. That subscription lasts from OnEnable to OnDisable.
void Play(const engine::AudioClipPtr& clip) {
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip, false, 0);
}
} // namespace

void ShopPanel::OnEnable() {
    if (engine::GameObject* frame = popup.Get()) frame->transform().SetLocalScale(0);
    // The flag prevents a double subscription and is set only when a message manager was found, so
    // a later enable tries again.
    if (!subscribed_)
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->AddSubscriber(ZelMessageType::OnDataChange, this);
            subscribed_ = true;
        }
}

void ShopPanel::OnDisable() {
    if (subscribed_)
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(ZelMessageType::OnDataChange, this);
    subscribed_ = false;
    // Ends a count-up still waiting or running, so it does not go on writing to the label of a
    // closed shop.
    addGemTween.Kill();
}

void ShopPanel::Show(std::function<void()> onclosePopup) {
    if (gameObject()->activeSelf()) return;
    if (IHudVisibility* hud = Seam<IHudVisibility>::Instance()) hud->Hide();
    // Above every popup open now, as the offer that opens it is.
    gameObject()->SetAsLastSibling();
    if (onclosePopup) onClose.push_back(std::move(onclosePopup));
    if (engine::GameObject* frame = popup.Get()) {
        frame->transform().SetLocalScale(0);
        OpenWith(frame);
    } else {
        gameObject()->SetActive(true);
    }
    Play(openClip);
    if (engine::Text* text = textGem.Get()) text->text = std::to_string(DataWrapperItem::Gem());
}

void ShopPanel::OnClickClose() {
    if (!gameObject()->activeSelf()) return;
    Play(closeClip);
    // The actions run before the HUD returns. The list is moved out first, so a callback that
    // opens the shop again can queue a new one without changing the list being walked.
    auto afterClose = [this] {
        auto actions = std::move(onClose);
        onClose.clear();
        for (const auto& action : actions)
            if (action) action();
        if (IHudVisibility* hud = Seam<IHudVisibility>::Instance()) hud->Show();
        ItemProp::RecycleAll();
    };
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame, afterClose);
    else {
        gameObject()->SetActive(false);
        afterClose();
    }
}

void ShopPanel::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnDataChange) return;
    engine::Text* text = textGem.Get();
    if (text == nullptr) return;
    // The label itself is the record of what the player sees, so a count-up cut short resumes from
    // the number on screen.
    const int shown = std::atoi(static_cast<const std::string&>(text->text).c_str());
    const int gems = DataWrapperItem::Gem();
    // A balance that fell or did not change is written at once; only gains are animated.
    if (shown >= gems) {
        addGemTween.Kill();
        text->text = std::to_string(gems);
        return;
    }
    addGemTween.Kill();
    const engine::WeakRef<engine::Text> target(text);
    // Takes 0.1 s per gem but at most 3 s: from 100 to 112 the steps run 0 to 12 in 1.2 s, while a
    // gain of 50 takes 3 s instead of 5.
    addGemTween = engine::Tweens::Value(0, gems - shown, std::min(3.0, 0.1 * (gems - shown)),
                                        [target, shown](int step) {
                                            if (engine::Text* t = target.Get())
                                                t->text = std::to_string(shown + step);
                                        })
                      .SetTarget(this)
                      .SetDelay(1)
                      .SetEase(engine::Ease::Linear);
}

} // namespace game
