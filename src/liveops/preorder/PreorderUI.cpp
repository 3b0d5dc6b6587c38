// The pre-order gift's opening, grant and close.
#include "liveops/preorder/PreorderUI.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "liveops/purchases/IAPPackController.h"
#include "progression/DialogController.h"
#include "progression/quests/QuestPanel.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IHudVisibility.h"
#include "world/map/MapManager.h"

namespace game {

// Waits on the message bus for a reason to offer the gift, then shows it, takes one tap, grants
// the pack and destroys itself. Handle leads to Init, which hides the rest of the interface and
// starts the tap lock. Update then waits for a release of the button and calls OnClick for the
// grant and Close for the way out, which brings the hidden parts back. The saved TAKEN_PREF,
// written by OnClick, stops both a new offer and a second grant.
void PreorderUI::Initialize() {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnPreOrderPack, this);
        bus->AddSubscriber(ZelMessageType::OnDoneLoadMap, this);
        subscribed_ = true;
    }
    if (MapManager* map = MapManager::Instance()) {
        // The gift destroys itself on closing and may be gone before the map, so the callback
        // holds a weak reference.
        const engine::WeakRef<PreorderUI> self(this);
        map->SubscribeOnDestroy([self] {
            if (PreorderUI* gift = self.Get()) gift->Unsubscribe();
        });
    }
}

void PreorderUI::Unsubscribe() {
    // Both the map's end and OnDestroy come here; the flag lets the later call do nothing.
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->RemoveSubscriber(ZelMessageType::OnPreOrderPack, this);
        bus->RemoveSubscriber(ZelMessageType::OnDoneLoadMap, this);
    }
    subscribed_ = false;
}

void PreorderUI::OnDestroy() {
    // The bus keeps a plain pointer.
    Unsubscribe();
}

bool PreorderUI::IsGiftOwed() {
    // All three must hold: a pre-order player at level 5 without the mark is owed the gift, the
    // same player at level 3 is not.
    return PlayerPrefController::isPreorderUser() == 1 && DataWrapperInfo::Level() >= GIFT_LEVEL &&
           engine::PlayerPrefs::GetInt(TAKEN_PREF, 0) != 1;
}

bool PreorderUI::IsOpen() const {
    return gameObject()->activeSelf();
}

void PreorderUI::Handle(const Message& message) {
    // This message is not tested with IsGiftOwed: its sender decides on player and level, and Init
    // itself only turns down a gift already taken.
    if (message.type == ZelMessageType::OnPreOrderPack) Init();
    // A gift owed from an earlier run (the game stopped while it was open, or the store's delivery came
    // after level 4) is offered once the island has loaded.
    if (message.type == ZelMessageType::OnDoneLoadMap && IsGiftOwed()) Init();
}

void PreorderUI::SubscribeOnClose(std::function<void()>) {}

void PreorderUI::Init() {
    // While the popup scales out its object still exists, and a message arriving then must not
    // open it again just before it is destroyed.
    if (IsDestroyed() || gameObject()->IsMarkedForDestroy() || closing_) return;
    // Once per installation, whichever call came first.
    if (engine::PlayerPrefs::GetInt(TAKEN_PREF, 0) == 1) return;
    if (DialogController* dialogs = DialogController::Instance())
        if (engine::GameObject* dialog = dialogs->popup.Get(); dialog != nullptr && dialog->activeSelf()) {
            dialog->SetActive(false);
            // Remembered only if it was showing, so Close does not bring up a dialog that was
            // already hidden. A repeated Init finds it inactive and keeps the first reference.
            hiddenDialog_ = dialog;
        }
    gameObject()->SetAsLastSibling();
    gameObject()->SetActive(true);
    if (IHudVisibility* hud = Seam<IHudVisibility>::ExistingInstance()) hud->Hide();
    if (QuestPanel* quests = QuestPanel::Instance()) quests->Hide();
    canClose = false;
    // A repeated Init starts the lock afresh. Opened again after 1.5 seconds, the old timer would
    // unlock at 2 instead of 3.5.
    unlockTimer_.Stop();
    const engine::WeakRef<PreorderUI> self(this);
    unlockTimer_ = ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (PreorderUI* gift = self.Get()) gift->canClose = true;
        },
        LOCK_SECONDS, true);
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(appearClip, false, 0);
    if (engine::GameObject* frame = popup.Get()) {
        frame->transform().localPosition = {};
        engine::Tweens::Kill(frame->transform());
        ScaleIn(frame);
    }
}

void PreorderUI::Update() {
    // A release during the lock is dropped, not kept for later: the player has to tap again once
    // canClose is set.
    if (closing_ || !canClose || !engine::Input::GetMouseButtonUp(0)) return;
    if (!IsFullyOpen(popup.Get())) return;
    // Close follows even when OnClick found no pack; the popup goes away and the gift stays owed.
    OnClick();
    Close();
}

void PreorderUI::OnClick() {
    if (engine::PlayerPrefs::GetInt(TAKEN_PREF, 0) == 1) return;
    auto* packs = ManagerContainer::FindManager<IAPPackController>();
    const Pack* pack = packs != nullptr ? packs->GetPackByName(packName) : nullptr;
    if (pack == nullptr) {
        // Not marked as taken: the gift is offered again at the next map start.
        engine::Log::Error("pre-order gift: no pack " + packName + "; nothing is granted");
        return;
    }
    // Set before the items are added, so another call to OnClick stops at the check at its top.
    engine::PlayerPrefs::SetInt(TAKEN_PREF, 1);
    engine::GameObject* frame = popup.Get();
    const engine::Vector3 at = frame != nullptr ? ItemProp::OverlayPointOf(frame) : engine::Vector3{};
    for (std::size_t i = 0; i < pack->items.size(); ++i) {
        // An item without a matching amount counts as 0: with three items and two amounts, the
        // third gets 0.
        const int amount = i < pack->amounts.size() ? pack->amounts[i] : 0;
        DataWrapperItem::AddItem(pack->items[i], amount, false);
        ItemProp::Spawn(pack->items[i], amount, engine::Vector2{at.x, at.y}, true);
        if (UISkeletonAnimationController* gift = spine.Get()) {
            gift->PlayAnimationDuplicate("start", false);
            gift->AddAnimation("loop", true, 0);
        }
    }
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(false);
}

void PreorderUI::Close() {
    // Never reset, since the object ends with this animation. It keeps Update from taking a second
    // tap and Init from reopening the popup meanwhile.
    closing_ = true;
    const engine::WeakRef<PreorderUI> self(this);
    ScaleOut(popup.Get(), [self] {
        PreorderUI* gift = self.Get();
        if (gift == nullptr) return;
        if (IHudVisibility* hud = Seam<IHudVisibility>::ExistingInstance()) hud->Show();
        if (QuestPanel* quests = QuestPanel::Instance()) quests->Show();
        // A story dialog left hidden would hold the dialog flow: it comes back with the island.
        if (engine::GameObject* dialog = gift->hiddenDialog_.Get()) dialog->SetActive(true);
        gift->hiddenDialog_ = {};
        if (engine::GameObject* holder = gift->unlockPanel.Get())
            for (const auto& row : holder->children())
                row->SetActive(false);
        // Comes last because the steps above still read the gift's own fields.
        engine::Object::Destroy(gift->gameObject());
    });
}

} // namespace game
