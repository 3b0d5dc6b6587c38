// The energy page: the tutorial's gift and the energy ad.
#include "ui/panels/buildmenu/TabEnergy.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/DataController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Text.h"
#include "liveops/ads/AdsController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "ui/framework/ItemProp.h"

#include <algorithm>

namespace game {

namespace {

// Gives energy in two ways, as the tutorial's gift and as an ad reward, and both end in Changed,
// which saves and then announces the change. Each show reads the ad's amount into `count`, which
// feeds both the label and the later reward, so the two agree. The ad's callbacks come back
// through a weak reference, so a page that has gone in the meantime is left alone. The gift is
// pending while its dialog has played and its tutorial has not.
bool TutorialPending() {
    return DataWrapperTutorialDialog::HasDialogPlayed(TabEnergy::ENERGY_DIALOG) &&
           !DataWrapperTutorialDialog::HasTutorialPlayed(TabEnergy::ENERGY_TUTORIAL);
}

// A reference that is unset or whose object is gone is passed over silently, and Write treats
// labels the same way.
void Show(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void Write(const engine::WeakRef<engine::Text>& text, const std::string& value) {
    if (engine::Text* label = text.Get()) label->text = value;
}

// The save is requested before the message goes out, so it does not depend on what subscribers do.
// A missing manager skips only its own half.
void Changed() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(false);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
}

engine::Vector2 PointOf(const engine::GameObject* object) {
    const engine::Vector3 at = object->transform().position();
    return {at.x, at.y};
}

} // namespace

void TabEnergy::OnEnable() {
    // Only the first show does this. On later ones a pending tutorial is left as it is, so its
    // gift button can appear below.
    if (!firstShown_) {
        firstShown_ = true;
        // An energy tutorial broken off after its dialog: the dialog runs again (saved with the next change).
        if (TutorialPending())
            std::erase(DataWrapperTutorialDialog::GetAllDialogs(), std::string(ENERGY_DIALOG));
    }
    count = FirebaseServiceController::GetAdsReward(ADS_PLACEMENT).intValue;
    Show(freeEnergyBtn, TutorialPending());
    Write(textFreeEnergy, std::to_string(DataWrapperInfo::MaxEnergy()));
    Write(textAdsBuyEnergy, std::to_string(count));
    RefreshRemaining();
    RefreshAdsButton();
}

void TabEnergy::RefreshRemaining() {
    int remaining = 0;
    // The quota less the views counted so far: a quota of 5 with 2 views leaves 3. Without an ads
    // controller the label shows 0.
    if (AdsController* ads = AdsController::Instance())
        remaining = ads->GetAdsSettingByName(ADS_PLACEMENT).adsQuota - ads->GetAdsCount(ADS_PLACEMENT);
    Write(textAdsRemain, GameUtils::GetTranslateText("Remaining") + ": " + std::to_string(remaining));
}

void TabEnergy::RefreshAdsButton() {
    AdsController* ads = AdsController::Instance();
    // The null test has to come first, as the other two conditions call into the controller. If
    // one of the three fails, the button is hidden.
    Show(adsBuyEnergyBtn, ads != nullptr && ads->CanShowAds(ADS_PLACEMENT) && ads->IsRewardVideoAdsReady());
}

void TabEnergy::OnClickFreeEnergy() {
    const int gift = DataWrapperInfo::MaxEnergy();
    DataWrapperItem::SetEnergy(DataWrapperItem::Energy() + gift);
    GameUtils::LogCurrencyEarn(DataWrapperItem::ENERGY, "tut_energy", gift, "Ingame");
    ItemProp::Spawn(DataWrapperItem::ENERGY, gift, PointOf(gameObject()), true);
    // Hidden right here, because the pending state is not checked again until the next show.
    Show(freeEnergyBtn, false);
    Changed();
}

void TabEnergy::OnClickWatchAds() {
    // Logged ahead of the controller check, so the click counts even when no ad can follow.
    FirebaseServiceController::LogAdsClick(ADS_PLACEMENT);
    AdsController* ads = AdsController::Instance();
    if (ads == nullptr) return;
    engine::WeakRef<TabEnergy> self(this);
    ads->ShowVideoReward(
        [self] {
            if (TabEnergy* page = self.Get()) page->OnEarnReward();
        },
        [self] {
            if (TabEnergy* page = self.Get()) page->OnUserCloseAds();
        },
        Lifetime());
}

void TabEnergy::OnEarnReward() {
    FirebaseServiceController::LogAdsView(ADS_PLACEMENT);
    if (VornController* bridge = VornController::Instance()) bridge->LogAdViewed(ADS_PLACEMENT);
    DataWrapperItem::AddItem(DataWrapperItem::ENERGY, count);
    GameUtils::LogCurrencyEarn(DataWrapperItem::ENERGY, "ads_buy_energy", count, "Ads");
    // A missing button costs only the flying item; the energy has been added above.
    if (const engine::GameObject* button = adsBuyEnergyBtn.Get())
        ItemProp::Spawn(DataWrapperItem::ENERGY, count, PointOf(button), true);
    Changed();
    // The controller learns of the view before RefreshRemaining reads its count again for the
    // label.
    if (AdsController* ads = AdsController::Instance()) ads->OnWatchAdsCompleted(ADS_PLACEMENT);
    RefreshRemaining();
}

// The ad just closed may have been the last one ready or allowed, so the button is decided again
// here; the reward path updates only the remaining label.
void TabEnergy::OnUserCloseAds() {
    RefreshAdsButton();
}

} // namespace game
