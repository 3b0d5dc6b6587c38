// The content a run cannot start without.
#include "data/tables/ShippedContent.h"

#include "data/records/sheets/AnimalData.h"
#include "data/records/sheets/BoosterTimeData.h"
#include "data/records/sheets/BridgeData.h"
#include "data/records/sheets/BuildingData.h"
#include "data/records/sheets/CaveQuestData.h"
#include "data/records/sheets/DailyQuestData.h"
#include "data/records/sheets/DecorationData.h"
#include "data/records/sheets/GemToEnergy.h"
#include "data/records/sheets/LevelCaveData.h"
#include "data/records/sheets/LevelData.h"
#include "data/records/sheets/MapData.h"
#include "data/records/sheets/MapEventData.h"
#include "data/records/sheets/MaterialData.h"
#include "data/records/sheets/OrderData.h"
#include "data/records/sheets/OrderRewardData.h"
#include "data/records/sheets/PlantData.h"
#include "data/records/sheets/QuestData.h"
#include "data/records/sheets/ResourceData.h"
#include "data/records/sheets/SpecialItemData.h"
#include "data/records/sheets/ToolData.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "data/tables/SheetTexts.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

// Why a sheet's text does not read as the rows its table takes (empty when it does): a sheet of valid JSON
// in the wrong shape would otherwise start the game with an empty table.
using SheetCheck = std::string (*)(const std::string& name, const std::string& text);

// Reads the rows only to learn whether they read, then throws them away. Each instance has the
// SheetCheck signature, which lets the table below hold one function per row type.
template <class Row> std::string RowsOf(const std::string& name, const std::string& text) {
    std::string error;
    if (SheetTexts::ReadRows<Row>(text, name, &error)) return {};
    // The place and the reason; the sheet is named by the message around it.
    const std::string prefix = "sheet " + name + " does not read: ";
    // The prefix has to match the wording of DescribeError exactly. If the two drift apart, the
    // whole error is returned, and the sheet's name then shows twice in the final message.
    return error.starts_with(prefix) ? error.substr(prefix.size()) : error;
}

// Ties a sheet to the row type it must read as, through the check made for that type.
struct Sheet {
    // The name without its "Config/" folder, which RequiredFiles and CheckOf both put in front.
    const char* name;
    SheetCheck check;
};

// One entry here makes a sheet both required and checked by row. The row type should be the one
// its table loads, as ConfigResources does with ResourceData; otherwise the check passes or fails
// for the wrong shape.
constexpr Sheet kSheets[] = {
    {"ConfigAnimals", RowsOf<AnimalData>},
    {"ConfigBoosterTime", RowsOf<BoosterTimeData>},
    {"ConfigBridges", RowsOf<BridgeData>},
    {"ConfigBuildings", RowsOf<BuildingData>},
    {"ConfigCaveLevels", RowsOf<LevelCaveData>},
    {"ConfigCaveQuests", RowsOf<CaveQuestData>},
    {"ConfigDailyQuests", RowsOf<DailyQuestData>},
    {"ConfigDecorations", RowsOf<DecorationData>},
    {"ConfigEnergyPacks", RowsOf<GemToEnergy>},
    {"ConfigLevels", RowsOf<LevelData>},
    {"ConfigMapDatas", RowsOf<MapData>},
    {"ConfigMapEventDatas", RowsOf<MapEventData>},
    {"ConfigMaterials", RowsOf<MaterialData>},
    {"ConfigOrderRewards", RowsOf<OrderRewardData>},
    {"ConfigOrders", RowsOf<OrderData>},
    {"ConfigPlants", RowsOf<PlantData>},
    {"ConfigResources", RowsOf<ResourceData>},
    {"ConfigSpecials", RowsOf<SpecialItemData>},
    {"ConfigTools", RowsOf<ToolData>},
};

// These are tested only for being valid JSON, whatever their shape. Unlike the sheets, they carry
// their full resource name.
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

// The check of a required file: the row check of its sheet, else that it is JSON.
SheetCheck CheckOf(const std::string& file) {
    // The name is built as a std::string so that the comparison is by text and not by pointer.
    for (const Sheet& sheet : kSheets)
        if (file == std::string("Config/") + sheet.name) return sheet.check;
    // The quest sheets are matched by prefix because there is one for each island number, and all
    // of them hold the same row type.
    if (file.starts_with("Config/ConfigQuests_")) return RowsOf<QuestData>;
    // The lambda captures nothing, which is what allows it to convert to the plain function
    // pointer. accept() reports bad syntax as false and does not throw.
    return [](const std::string&, const std::string& text) {
        return nlohmann::json::accept(text) ? std::string() : std::string("not JSON");
    };
}

} // namespace

// The order here is also the order in which Prepare lists problems: the sheets, then the quest
// sheets by island, then the other files.
std::vector<std::string> ShippedContent::RequiredFiles() {
    std::vector<std::string> files;
    for (const Sheet& sheet : kSheets)
        files.push_back(std::string("Config/") + sheet.name);
    for (int mapId : ConfigWrapperQuest::QUEST_MAP_IDS)
        files.push_back("Config/ConfigQuests_" + std::to_string(mapId));
    for (const char* file : kOtherFiles)
        files.emplace_back(file);
    return files;
}

// Works in three steps: find a folder, switch the content root to it, then test each required
// file. The switch stays only if no file failed. All problems are gathered before returning, so
// one message covers the whole folder.
std::optional<std::string> ShippedContent::Prepare(const std::optional<std::filesystem::path>& chosen) {
    const engine::Resources::Search search = engine::Resources::FindContentRoot(chosen);
    // Built up front because both failure messages end with it.
    const std::string places =
        "Looked in:\n" + search.Describe() +
        "Name the folder with --content-dir DIR or the environment variable ISLAND_CONTENT_DIR.";
    if (!search.root) return "the game's content folder was not found. " + places;

    // The files are read from the folder found, whatever the run used before.
    const std::optional<engine::Resources::Path> before = engine::Resources::ContentRoot();
    // This has to come before the loop: Exists and LoadText take a bare name and look it up under
    // the current root.
    engine::Resources::SetContentRoot(*search.root);
    std::vector<std::string> missing;
    std::vector<std::string> unreadable;
    for (const std::string& name : RequiredFiles()) {
        // Each file lands in at most one list, since the chain stops at its first failure: absent,
        // then not loadable, then not reading as its rows or as JSON. The text loaded in the
        // second condition is still in scope for the third.
        if (!engine::Resources::Exists(name)) {
            missing.push_back(name);
        } else if (auto text = engine::Resources::LoadText(name); !text) {
            unreadable.push_back(name);
        } else if (const std::string why = CheckOf(name)(name, *text); !why.empty()) {
            unreadable.push_back(name + " (" + why + ")");
        }
    }
    if (missing.empty() && unreadable.empty()) return std::nullopt;
    // Puts the earlier root back on failure; if there was none, an empty path is set.
    engine::Resources::SetContentRoot(before.value_or(engine::Resources::Path()));

    std::string what;
    if (!missing.empty()) what = "missing " + Join(missing);
    if (!unreadable.empty())
        what += (what.empty() ? "" : "; ") + std::string("unreadable ") + Join(unreadable);
    // With both kinds of problem the middle part reads like "missing build_version; unreadable
    // Config/ConfigLevels (row 4, field ...)".
    return "the content folder " + search.root->string() + " is incomplete: " + what + ". " + places;
}

} // namespace game
