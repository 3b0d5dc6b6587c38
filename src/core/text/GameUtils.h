// Translated texts, currency analytics and quest descriptions.
#pragma once

#include "engine/io/Localization.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class GameUtils {
public:
    // The entry of "string_table_collection" in the selected language; the key itself when it has none.
    static std::string GetTranslateText(const std::string& key);
    // The same with {0}, {1}, ... filled from `args`.
    static std::string GetTranslateText(const std::string& key, const std::vector<std::string>& args);
    // Completes on a later frame; no fallback to the key.
    static std::shared_ptr<engine::Localization::Request> GetTranslateTextAsync(const std::string& key);
    static bool ContainTranslateText(const std::string& key);

    // The display text of a quest from its sheet type, first requirement id and amount.
    static std::string GetQuestName(int questType, const std::string& requirement, int quantity);

    // Currency flows of gem ("ss_001"), energy ("ss_000") and coin ("ss_003"): one game-services resource
    // log each, and for gem and energy the per-island cloud event; nothing for other ids or amounts <= 0.
    // Defined by the platform layer (platform/GameUtilsCurrency.cpp), whose services they report through.
    static void LogCurrencyEarn(const std::string& currencyId, const std::string& source, int amount,
                                const std::string& sourceSub);
    static void LogCurrencySpend(const std::string& currencyId, const std::string& source, int amount);
    static void LogGemEarn(const std::string& source, int amount, const std::string& sourceSub);
    static void LogEnergyEarn(const std::string& source, int amount, const std::string& sourceSub);
    static void LogCoinEarn(const std::string& source, int amount, const std::string& sourceSub);
    static void LogGemSpend(const std::string& source, int amount);
    static void LogEnergySpend(const std::string& source, int amount);
    static void LogCoinSpend(const std::string& source, int amount);

private:
    static std::optional<std::string> Lookup(const std::string& key);
};

} // namespace game
