// The pre-order gift: a popup that shows the pack "pre_order" when level 4's level-up popup has closed for
// a pre-order player (or at a later map start while the gift is still owed), and grants it once on a tap.
// Popup: one instance per scene, made with the island so that it hears the level-up's call.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "ui/framework/BasePopup.h"

#include <functional>
#include <string>

namespace game {

class PreorderUI : public BasePopup<PreorderUI>, public IMessageHandle {
public:
    static constexpr const char* PACK_NAME = "pre_order";
    // 1 once the gift has been granted: it is offered once per installation.
    static constexpr const char* TAKEN_PREF = "pre_order_gift_taken";
    static constexpr int32_t GIFT_LEVEL = 4;
    static constexpr float LOCK_SECONDS = 2.0f; // real seconds before a tap is taken

    // Scene data, in order.
    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<engine::GameObject> unlockPanel;
    engine::AudioClipPtr appearClip;
    engine::WeakRef<UISkeletonAnimationController> spine;
    std::string packName = PACK_NAME;
    bool canClose = false;

    void Initialize() override;
    void Handle(const Message& message) override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void OnClick();
    // Keeps nothing: the gift has no close listeners.
    void SubscribeOnClose(std::function<void()> onClose);

    // A pre-order player at the gift's level or above who has not taken it.
    static bool IsGiftOwed();
    bool IsOpen() const;

private:
    void Unsubscribe();
    void Close();

    bool subscribed_ = false;
    bool closing_ = false;
    engine::WeakRef<engine::GameObject> hiddenDialog_;
    engine::RoutineHandle unlockTimer_;
};

} // namespace game
