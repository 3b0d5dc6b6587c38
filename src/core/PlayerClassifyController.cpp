// The player segment.
#include "core/PlayerClassifyController.h"

#include "data/DataWrapperInfo.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "platform/FirebaseServiceController.h"

#if __has_include("data/DataWrapperIAP.h")
#include "data/DataWrapperIAP.h"
#define GAME_HAS_PURCHASES 1
#endif

#include <string>

namespace game {

namespace {
// A limit the table does not give reads as its default, so a short list cannot be read past its end.
int32_t Limit(const std::vector<int32_t>& limits, std::size_t index, int32_t fallback) {
    return index < limits.size() ? limits[index] : fallback;
}

// What the player has paid for purchase packs.
float TotalSpend() {
#ifdef GAME_HAS_PURCHASES
    return DataWrapperIAP::GetTotalIAPBought();
#else
    return 0;
#endif
}
} // namespace

void PlayerClassifyController::Initialize() {
    const std::string text = FirebaseServiceController::GetPlayerClassifyData();
    std::string error;
    if (auto parsed = engine::JsonRecord::FromJson<PlayerClassifyData>(text, &error)) {
        playerClassifyData = std::move(*parsed);
    } else {
        engine::Log::Error("player_classify_data does not read: " + error);
        playerClassifyData = PlayerClassifyData{};
    }
}

int PlayerClassifyController::Classify(const PlayerClassifyData& data, float spend, int level) {
    const auto& money = data.moneyThresholds;
    const auto& levels = data.levelThresholds;
    if (spend > static_cast<float>(Limit(money, 2, 50))) return 6;
    if (spend > static_cast<float>(Limit(money, 1, 20))) return 5;
    if (spend > static_cast<float>(Limit(money, 0, 5))) return 4;
    if (spend > 0) return 3;
    if (level > Limit(levels, 1, 10)) return 2;
    if (level > Limit(levels, 0, 5)) return 1;
    return 0;
}

int PlayerClassifyController::GetPlayerClassifyLevel() const {
    return Classify(playerClassifyData, TotalSpend(), DataWrapperInfo::Level());
}

} // namespace game
