// The island curtain.
#include "core/scenes/CloudOpenScene.h"

#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

// Waits on the message bus for the map to finish loading, then plays the closing animation once
// and switches its own object off after HIDE_DELAY. Awake subscribes, and the first matching
// message or the destruction unsubscribes, whichever comes first; subscribed_ keeps the two from
// doing it twice.
void CloudOpenScene::Awake() {
    instance_ = this;
    if (MessageManager* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnDoneLoadMap, this);
        subscribed_ = true;
    } else {
        engine::Log::Error("CloudOpenScene: no message bus; the curtain stays closed");
    }
}

void CloudOpenScene::OnDestroy() {
    Unsubscribe();
    // Cleared only while it still points here, so destroying an old curtain does not wipe out a
    // newer one that woke meanwhile.
    if (instance_.Get() == this) instance_.Reset();
}

void CloudOpenScene::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (MessageManager* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnDoneLoadMap, this);
}

void CloudOpenScene::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnDoneLoadMap) return;
    if (auto* skeleton = gameObject()->GetComponent<UISkeletonAnimationController>())
        skeleton->PlayAnimationDuplicate("out", false);
    Unsubscribe();
    // The object may be destroyed during the delay, so the callback holds it weakly and then does
    // nothing.
    engine::WeakRef<engine::GameObject> curtain(gameObject());
    ManagerExtension::DelayInvoke(
        this,
        [curtain] {
            if (auto* go = curtain.Get()) go->SetActive(false);
        },
        HIDE_DELAY);
}

} // namespace game
