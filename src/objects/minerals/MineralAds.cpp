// The ad mineral's reward amount.
#include "objects/minerals/MineralAds.h"

#include "engine/ui/canvas/Text.h"
#include "platform/FirebaseServiceController.h"

#include <algorithm>

namespace game {

int MineralAds::RewardAmount() const {
    // A remote amount below 0 would take items away from the player.
    return std::max(FirebaseServiceController::GetAdsReward(adsName).intValue, 0);
}

void MineralAds::Start() {
    if (engine::Text* label = textReward.Get()) label->text = "+" + std::to_string(RewardAmount());
}

} // namespace game
