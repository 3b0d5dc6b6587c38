// The currency reports of GameUtils. They are declared with the translations in the kernel, which every
// unit may include, and defined here because they report through the platform services and read the
// island being played from the saved data, both above the kernel.
#include "core/text/GameUtils.h"

#include "core/ids/Constants.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/MapState.h"
#include "data/save/PlayerPrefController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"

namespace game {

namespace {
// The island being played; the saved preference before one is loaded.
int CurrentMapId() {
    // The loaded map wins over the preference, so reports follow the island in play even if the
    // two differ.
    if (const MapState* map = DataWrapperInfo::CurrentMap()) return map->id;
    return PlayerPrefController::CurrentMap();
}
} // namespace

void GameUtils::LogCurrencyEarn(const std::string& currencyId, const std::string& source, int amount,
                                const std::string& sourceSub) {
    // Zero and negative amounts are dropped before the currency is looked at. The per-currency
    // methods below do not repeat this test, so a direct caller has to make it.
    if (amount <= 0) return;
    if (currencyId == Constants::ID::GEM_ID) {
        LogGemEarn(source, amount, sourceSub);
    } else if (currencyId == Constants::ID::ENERGY_ID) {
        LogEnergyEarn(source, amount, sourceSub);
    } else if (currencyId == Constants::ID::COIN_ID) {
        // The last currency known here. Another id, such as that of an ordinary item, falls
        // through without a report or an error, so callers may pass any reward id.
        LogCoinEarn(source, amount, sourceSub);
    }
}

void GameUtils::LogCurrencySpend(const std::string& currencyId, const std::string& source, int amount) {
    // Spending is given as a positive number: 20 gems spent is 20, while -20 would be dropped. The
    // direction lies in the method called and the event name.
    if (amount <= 0) return;
    if (currencyId == Constants::ID::GEM_ID) {
        LogGemSpend(source, amount);
    } else if (currencyId == Constants::ID::ENERGY_ID) {
        LogEnergySpend(source, amount);
    } else if (currencyId == Constants::ID::COIN_ID) {
        LogCoinSpend(source, amount);
    }
}

namespace {
void Earn(const char* currency, const std::string& source, int amount, const std::string& sourceSub) {
    // Without a bridge this half of the report is dropped. The map event of the calling method is
    // sent all the same.
    if (auto* bridge = VornController::Instance()) {
        bridge->LogResourceEarn(VornController::PlayerLevel(), currency, source, amount, sourceSub);
    }
}
void Spend(const char* currency, const std::string& source, int amount) {
    if (auto* bridge = VornController::Instance())
        bridge->LogResourceSpend(VornController::PlayerLevel(), currency, source, amount);
}
} // namespace

void GameUtils::LogGemEarn(const std::string& source, int amount, const std::string& sourceSub) {
    Earn("gem", source, amount, sourceSub);
    // The map id is part of the event name: 50 gems earned on map 3 send "earn_gem_map_3" with
    // value 50. Source and sub-source reach the bridge alone.
    FirebaseServiceController::LogValueEvent("earn_gem_map_" + std::to_string(CurrentMapId()), amount);
}
void GameUtils::LogEnergyEarn(const std::string& source, int amount, const std::string& sourceSub) {
    Earn("energy", source, amount, sourceSub);
    FirebaseServiceController::LogValueEvent("earn_energy_map_" + std::to_string(CurrentMapId()), amount);
}
void GameUtils::LogCoinEarn(const std::string& source, int amount, const std::string& sourceSub) {
    // Coins go to the bridge and have no event per map, unlike gems and energy.
    Earn("coin", source, amount, sourceSub);
}
void GameUtils::LogGemSpend(const std::string& source, int amount) {
    Spend("gem", source, amount);
    FirebaseServiceController::LogValueEvent("spend_gem_map_" + std::to_string(CurrentMapId()), amount);
}
void GameUtils::LogEnergySpend(const std::string& source, int amount) {
    Spend("energy", source, amount);
    // Uses the same map id rule as the earn event, so the two names for one island differ only in
    // their first word.
    FirebaseServiceController::LogValueEvent("spend_energy_map_" + std::to_string(CurrentMapId()), amount);
}
void GameUtils::LogCoinSpend(const std::string& source, int amount) {
    Spend("coin", source, amount);
}

} // namespace game
