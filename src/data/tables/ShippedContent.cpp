// The content a run cannot start without.
#include "data/tables/ShippedContent.h"

#include "data/tables/ConfigWrapperQuest.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

constexpr const char* kSheets[] = {
    "ConfigAnimals",    "ConfigBoosterTime",   "ConfigBridges",     "ConfigBuildings",    "ConfigCaveLevels",
    "ConfigCaveQuests", "ConfigDailyQuests",   "ConfigDecorations", "ConfigEnergyPacks",  "ConfigLevels",
    "ConfigMapDatas",   "ConfigMapEventDatas", "ConfigMaterials",   "ConfigOrderRewards", "ConfigOrders",
    "ConfigPlants",     "ConfigResources",     "ConfigSpecials",    "ConfigTools",
};

constexpr const char* kOtherFiles[] = {
    "build_version",           "player_classify_data", "level_bundle_data", "Localization/Locales.json",
    "Dialogs/DialogList.json", "Bundles/catalog.json",
};

std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

std::vector<std::string> ShippedContent::RequiredFiles() {
    std::vector<std::string> files;
    for (const char* sheet : kSheets)
        files.push_back(std::string("Config/") + sheet);
    for (int mapId : ConfigWrapperQuest::QUEST_MAP_IDS)
        files.push_back("Config/ConfigQuests_" + std::to_string(mapId));
    for (const char* file : kOtherFiles)
        files.emplace_back(file);
    return files;
}

std::optional<std::string> ShippedContent::Prepare(const std::optional<std::filesystem::path>& chosen) {
    const engine::Resources::Search search = engine::Resources::FindContentRoot(chosen);
    const std::string places =
        "Looked in:\n" + search.Describe() +
        "Name the folder with --content-dir DIR or the environment variable ISLAND_CONTENT_DIR.";
    if (!search.root) return "the game's content folder was not found. " + places;

    // The files are read from the folder found, whatever the run used before.
    const std::optional<engine::Resources::Path> before = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(*search.root);
    std::vector<std::string> missing;
    std::vector<std::string> unreadable;
    for (const std::string& name : RequiredFiles()) {
        if (!engine::Resources::Exists(name)) {
            missing.push_back(name);
        } else if (auto text = engine::Resources::LoadText(name); !text || !nlohmann::json::accept(*text)) {
            unreadable.push_back(name);
        }
    }
    if (missing.empty() && unreadable.empty()) return std::nullopt;
    engine::Resources::SetContentRoot(before.value_or(engine::Resources::Path()));

    std::string what;
    if (!missing.empty()) what = "missing " + Join(missing);
    if (!unreadable.empty())
        what += (what.empty() ? "" : "; ") + std::string("unreadable ") + Join(unreadable);
    return "the content folder " + search.root->string() + " is incomplete: " + what + ". " + places;
}

} // namespace game
