// Translated texts, currency analytics and quest descriptions.
#include "core/text/GameUtils.h"

#include "core/ids/Constants.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/MapState.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/DotNetFormat.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"

namespace game {

namespace {
constexpr std::string_view kMissing = "No translation found";
} // namespace

std::optional<std::string> GameUtils::Lookup(const std::string& key) {
    auto text = engine::Localization::Lookup(key);
    if (!text || text->starts_with(kMissing)) return std::nullopt;
    return text;
}

std::string GameUtils::GetTranslateText(const std::string& key) {
    return Lookup(key).value_or(key);
}

std::string GameUtils::GetTranslateText(const std::string& key, const std::vector<std::string>& args) {
    const std::string text = GetTranslateText(key);
    std::vector<engine::FormatArg> formatArgs(args.begin(), args.end());
    return engine::DotNetFormat::Format(text, std::span<const engine::FormatArg>(formatArgs));
}

std::shared_ptr<engine::Localization::Request> GameUtils::GetTranslateTextAsync(const std::string& key) {
    return engine::Localization::LookupAsync(engine::Localization::kStringTable, key);
}

bool GameUtils::ContainTranslateText(const std::string& key) {
    return Lookup(key).has_value();
}

std::string GameUtils::GetQuestName(int questType, const std::string& requirement, int quantity) {
    if (requirement.size() < 2) return "";
    const std::string name = GetTranslateText("name_" + requirement);
    const std::string q = std::to_string(quantity);
    auto starts = [&](const char* prefix) { return requirement.starts_with(prefix); };
    switch (questType) {
    case 0:
        return starts("b_") ? GetTranslateText("name_quest_harvest_energy", {name, q})
                            : GetTranslateText("name_quest_harvest", {q, name});
    case 1:
        return GetTranslateText("name_quest_collect", {q, name});
    case 2:
        return starts("a_") ? GetTranslateText("name_quest_build_animal", {name})
                            : GetTranslateText("name_quest_build", {name, q});
    case 3:
        if (starts("a_")) return GetTranslateText("name_quest_feed_animal", {name, q});
        if (starts("p_")) return GetTranslateText("name_quest_plant", {q, name});
        if (starts("os_")) return GetTranslateText("name_quest_order", {q, name});
        return GetTranslateText("name_quest_create", {q, name});
    case 4:
    case 9:
        return GetTranslateText("name_quest_use", {q, name});
    default:
        return "";
    }
}

namespace {
// The island being played; the saved preference before one is loaded.
int CurrentMapId() {
    if (const MapState* map = DataWrapperInfo::CurrentMap()) return map->id;
    return PlayerPrefController::CurrentMap();
}
} // namespace

void GameUtils::LogCurrencyEarn(const std::string& currencyId, const std::string& source, int amount,
                                const std::string& sourceSub) {
    if (amount <= 0) return;
    if (currencyId == Constants::ID::GEM_ID) {
        LogGemEarn(source, amount, sourceSub);
    } else if (currencyId == Constants::ID::ENERGY_ID) {
        LogEnergyEarn(source, amount, sourceSub);
    } else if (currencyId == Constants::ID::COIN_ID) {
        LogCoinEarn(source, amount, sourceSub);
    }
}

void GameUtils::LogCurrencySpend(const std::string& currencyId, const std::string& source, int amount) {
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
    FirebaseServiceController::LogValueEvent("earn_gem_map_" + std::to_string(CurrentMapId()), amount);
}
void GameUtils::LogEnergyEarn(const std::string& source, int amount, const std::string& sourceSub) {
    Earn("energy", source, amount, sourceSub);
    FirebaseServiceController::LogValueEvent("earn_energy_map_" + std::to_string(CurrentMapId()), amount);
}
void GameUtils::LogCoinEarn(const std::string& source, int amount, const std::string& sourceSub) {
    Earn("coin", source, amount, sourceSub);
}
void GameUtils::LogGemSpend(const std::string& source, int amount) {
    Spend("gem", source, amount);
    FirebaseServiceController::LogValueEvent("spend_gem_map_" + std::to_string(CurrentMapId()), amount);
}
void GameUtils::LogEnergySpend(const std::string& source, int amount) {
    Spend("energy", source, amount);
    FirebaseServiceController::LogValueEvent("spend_energy_map_" + std::to_string(CurrentMapId()), amount);
}
void GameUtils::LogCoinSpend(const std::string& source, int amount) {
    Spend("coin", source, amount);
}

} // namespace game
