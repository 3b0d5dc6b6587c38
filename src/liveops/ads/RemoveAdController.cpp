// The interstitial gate, the day's first offer and the HUD's remove-ads button.
#include "liveops/ads/RemoveAdController.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/player/PlayerClassifyController.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "liveops/ads/AdsController.h"

namespace game {

namespace {
// Whether the player is beyond ads for good: a high segment or any purchase.
bool AdsEnded(const PlayerClassifyController& classify) {
    // Strictly greater: a player exactly at MAX_SEGMENT still gets ads unless a purchase was made.
    return classify.GetPlayerClassifyLevel() > RemoveAdController::MAX_SEGMENT ||
           DataWrapperIAP::HasBoughtIAP();
}

// For -1 this gives (-1 - 86399) / 86400 = -1, where plain division would give 0, the same day as
// stamp 1. Stamps 86399 and 86400 fall on days 0 and 1.
int64_t UtcDay(int64_t stamp) {
    // Floor division: a stamp before 1970 still falls on its own day.
    return stamp >= 0 ? stamp / 86400 : (stamp - 86399) / 86400;
}
} // namespace

int32_t RemoveAdController::RequiredLevel() {
    // A live instance answers with the level it took in OnEnable; without one the classifier is
    // asked directly, and without that the condition's default applies.
    if (const RemoveAdController* self = Instance()) return self->levelRequired;
    const auto* classify = ManagerContainer::FindManager<PlayerClassifyController>();
    return classify != nullptr ? classify->GetAdsFullCondition().level : AdsFullCondition{}.level;
}

// Every test must pass, and a missing service counts as a refusal. Whether an ad is loaded is
// asked last, once the player is known to qualify.
bool RemoveAdController::IsAdFullActive() {
    const auto* classify = ManagerContainer::FindManager<PlayerClassifyController>();
    if (classify == nullptr || AdsEnded(*classify)) return false;
    if (DataWrapperInfo::Level() < RequiredLevel()) return false;
    const int64_t now = TimeManager::UnixTimeNow();
    if (now < engine::PlayerPrefs::GetInt(START_REMOVE_AD, 0)) return false;
    const AdsFullCondition condition = classify->GetAdsFullCondition();
    // The cooldown must be exceeded, not just reached: with a stamp of 1000 and a cooldown of 60,
    // 1060 is still refused and 1061 passes. A stamp never written reads as 0.
    if (now - engine::PlayerPrefs::GetInt(ADS_FULL_TIMESTAMP, 0) <= condition.adsCooldown) return false;
    AdsController* ads = AdsController::Instance();
    // Not a pure query: on a new day it zeroes the placement's counter before deciding.
    if (ads == nullptr || !ads->CanShowAds(INTERSTITIAL_PLACEMENT)) return false;
    return ads->IsInterstitialAdsReady();
}

bool RemoveAdController::IsPopupFirst() {
    // An unset flag reads as 1, so a new player counts as first whatever the date.
    if (engine::PlayerPrefs::GetInt(REMOVE_SHOW_FIRST, 1) != 0) return true;
    return UtcDay(TimeManager::UnixTimeNow()) != UtcDay(engine::PlayerPrefs::GetInt(FIRST_SHOW_PANEL, 0));
}

// Only ever turns the button on; hiding it is left to OnEnable and Handle.
void RemoveAdController::ShowBtn() {
    RemoveAdController* self = Instance();
    const auto* classify = ManagerContainer::FindManager<PlayerClassifyController>();
    if (self == nullptr || classify == nullptr || AdsEnded(*classify)) return;
    if (DataWrapperInfo::Level() < self->levelRequired) return;
    if (engine::GameObject* button = self->btnRemoveAd.Get()) button->SetActive(true);
    if (engine::GameObject* badge = self->btnStatus.Get())
        badge->SetActive(static_cast<int64_t>(TimeManager::UnixTimeNow()) -
                             engine::PlayerPrefs::GetInt(START_REMOVE_AD, 0) >
                         0);
}

void RemoveAdController::OnClickBtn() {
    // The second argument is worked out at the click, so it reflects the gate at that moment.
    if (offerOpener_) offerOpener_({}, IsAdFullActive());
}

void RemoveAdController::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnBuyIAP) return;
    if (engine::GameObject* button = btnRemoveAd.Get(); button != nullptr && button->activeSelf())
        button->SetActive(false);
}

void RemoveAdController::OnEnable() {
    const auto* classify = ManagerContainer::FindManager<PlayerClassifyController>();
    // Taken before ShowBtn can run below, which compares the player's level with it.
    levelRequired = classify != nullptr ? classify->GetAdsFullCondition().level : AdsFullCondition{}.level;
    if (engine::GameObject* button = btnRemoveAd.Get()) button->SetActive(false);
    // The flag is set only once the bus was found, so an enable without a bus leaves the next one
    // free to try again.
    if (!subscribed_)
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->AddSubscriber(ZelMessageType::OnBuyIAP, this);
            subscribed_ = true;
        }
    // The button waits until the first offer has been settled.
    if (engine::PlayerPrefs::GetInt(REMOVE_SHOW_FIRST, 1) != 1) ShowBtn();
}

void RemoveAdController::OnDisable() {
    if (subscribed_)
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(ZelMessageType::OnBuyIAP, this);
    // Cleared even when the bus has gone, so a later enable subscribes afresh.
    subscribed_ = false;
}

void RemoveAdController::OnDestroy() {
    // Harmless after an earlier disable: the flag is already false, so nothing is removed twice.
    OnDisable();
    SceneService<RemoveAdController>::OnDestroy();
}

} // namespace game
