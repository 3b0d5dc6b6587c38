// Translated texts, currency analytics and quest descriptions.
#pragma once

#include "engine/Localization.h"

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

private:
    static std::optional<std::string> Lookup(const std::string& key);
};

} // namespace game
