// The gem shop: it covers the HUD while open, counts its own gem display up when gems arrive, and on
// closing returns every flying reward icon to its pool. Popup: one lazily made instance per scene, reached
// through Instance().
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/BasePopup.h"

#include <functional>
#include <vector>

namespace game {

class ShopPanel : public BasePopup<ShopPanel>, public IMessageHandle {
public:
    // Scene data.
    engine::WeakRef<engine::GameObject> gemIcon; // where gems bought here fly to
    engine::WeakRef<engine::GameObject> popup;   // the body that scales
    engine::AudioClipPtr openClip;
    engine::AudioClipPtr closeClip;
    engine::WeakRef<engine::Text> textGem;

    std::vector<std::function<void()>> onClose;
    engine::Tween addGemTween;

    // Opens the shop and keeps `onclosePopup` for its closing; ignored (the callback dropped) while open.
    void Show(std::function<void()> onclosePopup = {});
    void OnClickClose();
    void Handle(const Message& message) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};

} // namespace game
