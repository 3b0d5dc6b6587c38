// Translated texts and quest descriptions; the currency reports are in platform/GameUtilsCurrency.cpp.
#include "core/text/GameUtils.h"

#include "core/ids/Constants.h"
#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"

#include <mutex>
#include <unordered_set>
#include <utility>

namespace game {

namespace {
// Turns localization keys into display texts and builds quest descriptions out of them. Both
// GetTranslateText forms and ContainTranslateText go through Lookup, so they agree on what counts
// as missing, while the asynchronous form asks the localization directly and skips that check.
constexpr std::string_view kMissing = "No translation found";
} // namespace

// A text that begins with kMissing counts as no entry, so a real translation must not begin with
// those words.
std::optional<std::string> GameUtils::Lookup(const std::string& key) {
    auto text = engine::Localization::Lookup(key);
    if (!text || text->starts_with(kMissing)) return std::nullopt;
    return text;
}

std::string GameUtils::GetTranslateText(const std::string& key) {
    if (auto text = Lookup(key)) return *std::move(text);
    // The key itself stands in for the text; each missing key is reported once, not every frame.
    static std::mutex mutex;
    // Shared by all calls and kept until the program ends; the lock covers both the insert and the
    // log call.
    static std::unordered_set<std::string> reported;
    const std::scoped_lock lock(mutex);
    if (reported.insert(key).second) engine::Log::Warning("no translation for the key \"" + key + "\"");
    return key;
}

// A missing key is formatted too: the key then serves as the pattern.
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
    // Too short for an id: returns before any lookup, so no missing key is reported.
    if (requirement.size() < 2) return "";
    const std::string name = GetTranslateText("name_" + requirement);
    const std::string q = std::to_string(quantity);
    auto starts = [&](const char* prefix) { return requirement.starts_with(prefix); };
    // The argument order belongs to each text: type 0 with "b_x" and 5 passes the name as {0} and
    // "5" as {1}, while other harvest ids pass "5" first. Swapping them would exchange number and
    // name on screen.
    switch (questType) {
    case 0:
        return starts("b_") ? GetTranslateText("name_quest_harvest_energy", {name, q})
                            : GetTranslateText("name_quest_harvest", {q, name});
    case 1:
        return GetTranslateText("name_quest_collect", {q, name});
    case 2:
        // The animal text gets no quantity, only the name.
        return starts("a_") ? GetTranslateText("name_quest_build_animal", {name})
                            : GetTranslateText("name_quest_build", {name, q});
    case 3:
        if (starts("a_")) return GetTranslateText("name_quest_feed_animal", {name, q});
        if (starts("p_")) return GetTranslateText("name_quest_plant", {q, name});
        if (starts("os_")) return GetTranslateText("name_quest_order", {q, name});
        // Reached by every id without one of the three prefixes above.
        return GetTranslateText("name_quest_create", {q, name});
    case 4:
    case 9:
        return GetTranslateText("name_quest_use", {q, name});
    default:
        return "";
    }
}

} // namespace game
