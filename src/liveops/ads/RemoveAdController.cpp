// The interstitial conditions.
#include "liveops/ads/RemoveAdController.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/player/PlayerClassifyController.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "liveops/ads/AdsController.h"

namespace game {

namespace {
// The player may be offered ads at all: a low segment, no purchase, the level reached.
bool OfferedAds(const AdsFullCondition& condition, int segment) {
    return segment <= RemoveAdController::MAX_SEGMENT && !DataWrapperIAP::HasBoughtIAP() &&
           DataWrapperInfo::Level() >= condition.level;
}

int UtcDay(int32_t stamp) {
    return static_cast<int>(stamp / 86400);
}
} // namespace

bool RemoveAdController::IsAdFullActive() {
    const auto* classify = ManagerContainer::FindManager<PlayerClassifyController>();
    if (classify == nullptr) return false;
    const AdsFullCondition condition = classify->GetAdsFullCondition();
    if (!OfferedAds(condition, classify->GetPlayerClassifyLevel())) return false;
    const int32_t now = TimeManager::UnixTimeNow();
    if (now < engine::PlayerPrefs::GetInt(START_REMOVE_AD, 0)) return false;
    if (now - engine::PlayerPrefs::GetInt(ADS_FULL_TIMESTAMP, 0) < condition.adsCooldown) return false;
    AdsController* ads = AdsController::Instance();
    return ads != nullptr && ads->CanShowAds(INTERSTITIAL_PLACEMENT) && ads->IsInterstitialAdsReady();
}

bool RemoveAdController::IsPopupFirst() {
    if (engine::PlayerPrefs::GetInt(REMOVE_SHOW_FIRST, 1) != 0) return true;
    return UtcDay(TimeManager::UnixTimeNow()) != UtcDay(engine::PlayerPrefs::GetInt(FIRST_SHOW_PANEL, 0));
}

void RemoveAdController::ShowBtn() {
    RemoveAdController* self = Instance();
    const auto* classify = ManagerContainer::FindManager<PlayerClassifyController>();
    if (self == nullptr || classify == nullptr) return;
    const AdsFullCondition condition = classify->GetAdsFullCondition();
    if (!OfferedAds(condition, classify->GetPlayerClassifyLevel())) return;
    if (engine::GameObject* button = self->btnRemoveAd.Get()) button->SetActive(true);
    if (engine::GameObject* dot = self->statusDot.Get())
        dot->SetActive(TimeManager::UnixTimeNow() >= engine::PlayerPrefs::GetInt(START_REMOVE_AD, 0));
}

} // namespace game
