// The whole chain of islands holds together: each island with a final quest runs its main chain from its
// first quest to that final quest with what the island and the build menu offer, the levels climb from
// island to island on the experience the chains pay and the repeatable work open in between, every id,
// row, template, dialog and text the islands name exists, and the object kinds each island holds are
// printed, island by island.
#include "content/templates/BuildingKindTemplates.h"
#include "content/templates/MapTemplates.h"
#include "content/templates/MineralVariantTemplates.h"
#include "core/text/GameUtils.h"
#include "data/ShippedContentFixture.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace game;

namespace {

nlohmann::json Sheet(const std::string& name) {
    const auto text = engine::Resources::LoadText(name);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

int Count(const nlohmann::json& entry) {
    const auto& count = entry["count"];
    return count.is_string() ? std::stoi(count.get<std::string>()) : count.get<int>();
}

const nlohmann::json* Row(const nlohmann::json& sheet, const std::string& key, const std::string& value) {
    for (const auto& row : sheet)
        if (row.value(key, std::string()) == value) return &row;
    return nullptr;
}

bool Lists(const nlohmann::json& list, const std::string& id) {
    return list.is_array() && std::find(list.begin(), list.end(), id) != list.end();
}

// The player level daily quests open at; they pay experience every day from then on.
constexpr int DAILY_QUESTS_LEVEL = 5;

// One island of the chain: its rows, its quests, its layout and its zones.
struct Island {
    int id = 0;
    const nlohmann::json* row = nullptr; // its row of the island list
    nlohmann::json quests;
    nlohmann::json layout;
    nlohmann::json config;

    std::string FinalQuest() const { return row->value("finalQuest", std::string()); }
    int UnlockLevel() const { return (*row)["unlockLevel"].get<int>(); }
    std::map<std::pair<int, int>, int> Zones() const {
        std::map<std::pair<int, int>, int> zones;
        for (const auto& zone : config["zones"])
            for (const auto& cell : zone["positionsWithin"])
                zones[{cell["x"].get<int>(), cell["y"].get<int>()}] = zone["zoneId"].get<int>();
        return zones;
    }
    // The zone an object of the layout stands in, -1 outside every zone.
    int ZoneOf(const nlohmann::json& object, const std::map<std::pair<int, int>, int>& zones) const {
        const auto at = zones.find({object["cell"]["x"].get<int>(), object["cell"]["y"].get<int>()});
        return at == zones.end() ? -1 : at->second;
    }
};

class IslandChain : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    IslandChain() {
        for (const auto& row : maps) {
            if (row.value("finalQuest", std::string()).empty()) continue;
            Island island;
            island.id = row["mapId"].get<int>();
            island.row = &row;
            island.quests = Sheet("Config/ConfigQuests_" + std::to_string(island.id));
            island.layout = Sheet("Maps/MAP_" + std::to_string(island.id));
            island.config = Sheet("MAPCONFIG_" + std::to_string(island.id));
            islands.push_back(std::move(island));
        }
        // Played in the order their levels open them.
        std::stable_sort(islands.begin(), islands.end(),
                         [](const Island& a, const Island& b) { return a.UnlockLevel() < b.UnlockLevel(); });
    }

    nlohmann::json maps = Sheet("Config/ConfigMapDatas");
    nlohmann::json levels = Sheet("Config/ConfigLevels");
    nlohmann::json buildings = Sheet("Config/ConfigBuildings");
    nlohmann::json tools = Sheet("Config/ConfigTools");
    nlohmann::json materials = Sheet("Config/ConfigMaterials");
    nlohmann::json resources = Sheet("Config/ConfigResources");
    nlohmann::json animals = Sheet("Config/ConfigAnimals");
    nlohmann::json plants = Sheet("Config/ConfigPlants");
    nlohmann::json decorations = Sheet("Config/ConfigDecorations");
    nlohmann::json specials = Sheet("Config/ConfigSpecials");
    nlohmann::json bridges = Sheet("Config/ConfigBridges");
    nlohmann::json orders = Sheet("Config/ConfigOrders");
    nlohmann::json caveQuests = Sheet("Config/ConfigCaveQuests");
    std::vector<Island> islands;

    const nlohmann::json* LevelRow(int level) const {
        for (const auto& row : levels)
            if (row["level"] == level) return &row;
        return nullptr;
    }
    const nlohmann::json* BuildingRow(const std::string& id, int level) const {
        for (const auto& row : buildings)
            if (row["id"] == id && row["level"] == level) return &row;
        return nullptr;
    }
    // Whether an item id has its row in a design sheet.
    bool Known(const std::string& id) const {
        if (id.starts_with("ss_")) return true; // the currencies and the experience
        for (const nlohmann::json* sheet : {&tools, &materials, &resources, &animals, &plants, &decorations,
                                            &specials, &bridges, &buildings})
            if (Row(*sheet, "id", id) != nullptr) return true;
        return false;
    }

    // The island's main chain: from its one first quest (no previous quest, not a side quest), each quest's
    // one follow-up on the island.
    std::vector<const nlohmann::json*> Chain(const Island& island) const {
        std::vector<const nlohmann::json*> chain;
        const nlohmann::json* at = nullptr;
        for (const auto& row : island.quests) {
            const std::string id = row["id"];
            if (!row["previous"].empty() || id.starts_with("qs")) continue;
            EXPECT_EQ(at, nullptr) << "island " << island.id << " has two first quests";
            if (at == nullptr) at = &row;
        }
        while (at != nullptr && chain.size() < island.quests.size()) {
            chain.push_back(at);
            if ((*at)["id"] == island.FinalQuest()) break;
            const nlohmann::json* next = nullptr;
            for (const auto& row : island.quests) {
                if (row["id"].get<std::string>().starts_with("qs") || !Lists(row["previous"], (*at)["id"]))
                    continue;
                EXPECT_EQ(next, nullptr) << (*at)["id"] << " has two follow-ups";
                next = &row;
            }
            at = next;
        }
        return chain;
    }

    // The minerals of the open zones, with the stages they shrink to.
    std::set<std::string> Minerals(const Island& island, const std::set<int>& open) const {
        const auto zones = island.Zones();
        std::set<std::string> ids;
        for (const auto& object : island.layout["objects"])
            if (open.contains(island.ZoneOf(object, zones)))
                ids.insert(object["template"].get<std::string>());
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& row : resources) {
                const std::string spawn = row.value("spawn", std::string());
                if (ids.contains(row["id"]) && !spawn.empty() && ids.insert(spawn).second) grew = true;
            }
        }
        return ids;
    }
};

// What the walk of one island has reached: the level and experience, what stands and what is done.
struct Walk {
    int level = 1;
    int exp = 0;
    std::set<std::string> done;      // quests of every island played so far
    std::set<std::string> built;     // buildings, animals and plots of the island being played
    std::set<int> open = {0};        // the island's open zones
    std::map<std::string, int> held; // items the chains' rewards handed out
    bool orders = false;             // the trade boat takes orders
    bool menu = false;               // the build menu sells buildings, animals and plots: on island 1 only
    std::vector<std::string> gaps;   // where repeatable work carries the level on
};

class IslandChainWalk : public IslandChain {
protected:
    bool Harvestable(const Island& island, const std::string& item, const Walk& walk) const {
        const auto minerals = Minerals(island, walk.open);
        for (const auto& row : resources) {
            if (!minerals.contains(row["id"]) || row.value("unlockLevel", 1) > walk.level) continue;
            for (const auto& reward : row["rewards"])
                if (reward["id"] == item) return true;
            // A random reward is had in time: the island's minerals of the kind grow back day after day.
            for (const auto& draw : row["randomRewards"])
                for (const auto& reward : draw["array"])
                    if (reward["id"] == item) return true;
        }
        return false;
    }
    // A plot stands, or the build menu sells one at the level reached.
    bool PlotAtHand(const Walk& walk) const {
        const nlohmann::json* plot = BuildingRow("b_01", 1);
        return walk.built.contains("b_01") ||
               (walk.menu && plot != nullptr && (*plot)["buildable"].get<bool>() &&
                (*plot)["unlockLevel"].get<int>() <= walk.level);
    }
    // Whether a building the walk has built crafts the tool.
    bool Crafted(const std::string& tool, const Walk& walk) const {
        for (const auto& row : buildings)
            if (walk.built.contains(row["id"]) && Lists(row["canCraft"], tool)) return true;
        return false;
    }
    // An item at hand: harvested, handed out, crafted, grown on a plot or given by an animal standing.
    bool Obtainable(const Island& island, const std::string& item, const Walk& walk, int depth = 0) const {
        if (depth > 4) return false;
        if (item.starts_with("ss_") || walk.held.contains(item) || Harvestable(island, item, walk))
            return true;
        if (const nlohmann::json* tool = Row(tools, "id", item)) {
            if ((*tool)["unlockLevel"].get<int>() > walk.level || !Crafted(item, walk)) return false;
            for (const auto& material : (*tool)["requirements"])
                if (!Obtainable(island, material["id"], walk, depth + 1)) return false;
            return true;
        }
        for (const auto& plant : plants)
            if (plant["reward"]["id"] == item && PlotAtHand(walk) &&
                plant["unlockLevel"].get<int>() <= walk.level)
                return true;
        for (const auto& animal : animals)
            if (animal["reward"]["id"] == item && walk.built.contains(animal["id"]) &&
                Obtainable(island, animal["requirement"]["id"], walk, depth + 1))
                return true;
        return false;
    }

    // Raises the level on the experience paid, one row at a time.
    void Pay(Walk& walk, int exp) const {
        walk.exp += exp;
        while (const nlohmann::json* row = LevelRow(walk.level)) {
            if (walk.exp < (*row)["expNeed"].get<int>()) break;
            walk.exp -= (*row)["expNeed"].get<int>();
            ++walk.level;
        }
    }
    // Carries the level up to `level` on repeatable work (the trade boat's orders, the daily quests), which
    // must be open at the level reached; the experience it takes is noted.
    void Reach(Walk& walk, int level, const std::string& what) const {
        if (walk.level >= level) return;
        int owed = -walk.exp;
        for (int at = walk.level; at < level; ++at)
            if (const nlohmann::json* row = LevelRow(at)) owed += (*row)["expNeed"].get<int>();
        EXPECT_TRUE(walk.orders || walk.level >= DAILY_QUESTS_LEVEL)
            << what << " needs level " << level << " at level " << walk.level
            << " with no repeatable work open to earn the " << owed << " experience";
        std::ostringstream gap;
        gap << what << ": level " << walk.level << " -> " << level << ", " << owed << " experience of orders"
            << (walk.level >= DAILY_QUESTS_LEVEL ? " and daily quests" : "");
        walk.gaps.push_back(gap.str());
        walk.level = level;
        walk.exp = 0;
    }

    // One quest of an island's chain: what it asks can be done at the walk's point.
    void Play(const Island& island, const nlohmann::json& quest, Walk& walk) const {
        const std::string id = quest["id"];
        Reach(walk, quest["unlockLevel"].get<int>(), id);
        const int type = quest["type"];
        ASSERT_FALSE(quest["requirement"].empty());
        const std::string need = quest["requirement"][0]["id"];
        const int amount = Count(quest["requirement"][0]);
        switch (type) {
        case 0: { // a mineral of the open zones, open at this level
            EXPECT_TRUE(Minerals(island, walk.open).contains(need)) << need << " stands in an open zone";
            const nlohmann::json* row = Row(resources, "id", need);
            ASSERT_NE(row, nullptr) << need;
            EXPECT_LE(row->value("unlockLevel", 1), walk.level) << need;
            break;
        }
        case 1:
        case 4: // received, or used up: it must be had first
            EXPECT_TRUE(Obtainable(island, need, walk)) << need << " is had on island " << island.id;
            break;
        case 2: {
            if (need.starts_with("br_")) { // a bridge of the island opens the zones it joins
                const nlohmann::json* bridge = Row(bridges, "id", need);
                ASSERT_NE(bridge, nullptr) << need;
                EXPECT_EQ((*bridge)["mapId"], island.id) << need;
                EXPECT_LE((*bridge)["unlockLevel"].get<int>(), walk.level) << need;
                const std::string after = (*bridge)["unlockQuest"];
                EXPECT_TRUE(after.empty() || walk.done.contains(after)) << need << " waits for " << after;
                for (const auto& material : (*bridge)["requirements"])
                    EXPECT_TRUE(Obtainable(island, material["id"], walk))
                        << need << " needs " << material["id"];
                bool joins = false;
                for (const auto& link : island.config["bridges"])
                    if (link["id"] == need) {
                        joins = true;
                        for (const auto& zone : link["connectZones"])
                            walk.open.insert(zone.get<int>());
                    }
                EXPECT_TRUE(joins) << need << " joins zones of the island";
                break;
            }
            if (const nlohmann::json* animal = Row(animals, "id", need)) { // bought from the build menu
                EXPECT_TRUE(walk.menu) << need << ": the build menu sells animals on island 1 only";
                EXPECT_LE((*animal)["unlockLevel"].get<int>(), walk.level) << need;
                walk.built.insert(need);
                break;
            }
            const nlohmann::json* row = BuildingRow(need, amount);
            ASSERT_NE(row, nullptr) << need << " has a level " << amount;
            EXPECT_LE((*row)["unlockLevel"].get<int>(), walk.level) << need;
            for (const auto& after : (*row)["unlockQuest"])
                EXPECT_TRUE(walk.done.contains(after) || Row(caveQuests, "id", after) != nullptr)
                    << need << " waits for " << after;
            bool placed = false;
            for (const auto& object : island.layout["objects"])
                if (object["template"] == need) placed = true;
            EXPECT_TRUE(placed || amount > 1 || (walk.menu && (*row)["buildable"].get<bool>()))
                << need << " stands on the island or is offered by the build menu (island 1's only)";
            for (const auto& material : (*row)["requirements"])
                EXPECT_TRUE(Obtainable(island, material["id"], walk)) << need << " needs " << material["id"];
            walk.built.insert(need);
            break;
        }
        case 3: {
            if (need.starts_with("os_")) { // the trade boat's orders
                EXPECT_EQ(need, "os_1") << "the one order source";
                walk.orders = true;
                break;
            }
            if (const nlohmann::json* plant = Row(plants, "id", need)) { // sown on a plot
                EXPECT_LE((*plant)["unlockLevel"].get<int>(), walk.level) << need;
                EXPECT_TRUE(PlotAtHand(walk)) << need << " is sown on a plot";
                break;
            }
            EXPECT_EQ(Row(animals, "id", need), nullptr) << need << ": an animal is bought, never crafted";
            const nlohmann::json* tool = Row(tools, "id", need);
            ASSERT_NE(tool, nullptr) << need;
            EXPECT_LE((*tool)["unlockLevel"].get<int>(), walk.level) << need;
            EXPECT_TRUE(Crafted(need, walk)) << need << " is crafted by a building the chain has built";
            for (const auto& material : (*tool)["requirements"])
                EXPECT_TRUE(Obtainable(island, material["id"], walk)) << need << " needs " << material["id"];
            break;
        }
        case 6: {
            const nlohmann::json* decoration = Row(decorations, "id", need);
            ASSERT_NE(decoration, nullptr) << need << " is a decoration";
            EXPECT_LE((*decoration)["unlockLevel"].get<int>(), walk.level) << need;
            break;
        }
        case 7:
            EXPECT_TRUE(walk.done.contains(need)) << need << " is done before";
            break;
        default:
            ADD_FAILURE() << id << " has a type " << type << " no main quest counts";
            break;
        }
        if (type == 2 && need == "b_01") walk.built.insert("b_01");
        walk.done.insert(id);
        for (const auto& reward : quest["rewards"])
            walk.held[reward["id"]] += Count(reward);
        Pay(walk, quest["exp"].get<int>());
    }
};

} // namespace

TEST_F(IslandChainWalk, EveryIslandRunsItsChainToItsFinalQuestAndTheLevelsClimbAcrossTheChain) {
    ASSERT_GE(islands.size(), 2u);
    EXPECT_EQ(islands.front().id, 1) << "the chain starts on island 1";
    Walk walk;
    for (const Island& island : islands) {
        SCOPED_TRACE("island " + std::to_string(island.id));
        ASSERT_TRUE(island.quests.is_array() && !island.quests.empty()) << "its quest sheet";
        // Travel opens at the island's level, once the previous island is finished where it asks so.
        Reach(walk, island.UnlockLevel(), "island " + std::to_string(island.id));
        if (island.row->value("lockByPreviousMap", false)) {
            for (const Island& previous : islands) {
                if (previous.id == island.id - 1) {
                    EXPECT_TRUE(walk.done.contains(previous.FinalQuest())) << "island " << previous.id;
                }
            }
        }
        walk.built.clear();
        walk.open = {0};
        walk.menu = island.id == 1;
        for (const auto& object : island.layout["objects"])
            walk.built.insert(object["template"].get<std::string>());

        const auto chain = Chain(island);
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ((*chain.back())["id"], island.FinalQuest()) << "the chain reaches the final quest";
        for (const nlohmann::json* quest : chain) {
            SCOPED_TRACE((*quest)["id"].get<std::string>());
            Play(island, *quest, walk);
        }
    }
    for (const std::string& gap : walk.gaps)
        std::cout << "[ repeatable ] " << gap << '\n';
}

TEST_F(IslandChain, EveryIdTextDialogAndTemplateTheIslandsNameIsShipped) {
    const nlohmann::json dialogList = Sheet("Dialogs/DialogList.json");
    std::vector<std::string> missing;
    std::set<std::string> tunes; // each island plays its own music
    auto translated = [&](const std::string& key) {
        if (!GameUtils::ContainTranslateText(key)) missing.push_back(key);
    };
    for (const Island& island : islands) {
        SCOPED_TRACE("island " + std::to_string(island.id));
        translated("name_island_" + std::to_string(island.id));
        ASSERT_TRUE(island.layout.is_object()) << "its map";
        ASSERT_TRUE(island.config.is_object()) << "its zone sheet";
        EXPECT_EQ(island.layout["mapId"], island.id);
        EXPECT_EQ(island.config["mapId"], island.id);
        for (const auto& reward : (*island.row)["rewards"])
            EXPECT_TRUE(Known(reward["id"])) << reward["id"];

        std::vector<std::string> dialogs;
        if (!island.row->value("dialogId", std::string()).empty())
            dialogs.push_back((*island.row)["dialogId"]);
        for (const auto& quest : island.quests) {
            const std::string id = quest["id"];
            SCOPED_TRACE(id);
            EXPECT_EQ(quest["mapId"], island.id);
            for (const auto& previous : quest["previous"]) {
                bool found = false;
                for (const Island& other : islands)
                    if (Row(other.quests, "id", previous) != nullptr) found = true;
                EXPECT_TRUE(found) << previous;
            }
            for (const auto& need : quest["requirement"]) {
                const std::string needId = need["id"];
                const bool quests = quest["type"] == 7;
                bool found = false;
                for (const Island& other : islands)
                    if (Row(other.quests, "id", needId) != nullptr) found = true;
                EXPECT_TRUE(quests ? found : (Known(needId) || needId.starts_with("os_"))) << needId;
                EXPECT_GT(Count(need), 0) << needId;
            }
            for (const auto& reward : quest["rewards"])
                EXPECT_TRUE(Known(reward["id"])) << reward["id"];
            if (!GameUtils::ContainTranslateText("name_" + id))
                translated("name_" + quest["requirement"][0]["id"].get<std::string>());
            if (!quest["dialogId"].get<std::string>().empty()) dialogs.push_back(quest["dialogId"]);
        }
        for (const std::string& id : dialogs) {
            EXPECT_TRUE(Lists(dialogList, id)) << id << " is listed";
            const nlohmann::json dialog = Sheet("Dialogs/" + id + ".json");
            EXPECT_TRUE(dialog.is_array() && !dialog.empty()) << id;
            for (const auto& line : dialog)
                translated(line["dialogTranslationKey"].get<std::string>());
        }

        // Every object of the map has its template and its row, and stands in a zone of the island.
        const auto zones = island.Zones();
        std::set<int> zoneIds;
        for (const auto& zone : island.config["zones"])
            zoneIds.insert(zone["zoneId"].get<int>());
        EXPECT_TRUE(zoneIds.contains(0)) << "the zone the island opens with";
        for (const auto& object : island.layout["objects"]) {
            const std::string id = object["template"];
            EXPECT_TRUE(FindMapTemplate(id) || FindMineralVariantTemplate(id)) << id << " has a template";
            EXPECT_TRUE(Known(id)) << id << " has its row";
            EXPECT_GE(island.ZoneOf(object, zones), 0) << id << " at " << object["cell"].dump();
        }
        for (const auto& link : island.config["bridges"]) {
            const nlohmann::json* bridge = Row(bridges, "id", link["id"]);
            ASSERT_NE(bridge, nullptr) << link["id"];
            EXPECT_EQ((*bridge)["mapId"], island.id) << link["id"];
            for (const auto& zone : link["connectZones"])
                EXPECT_TRUE(zoneIds.contains(zone.get<int>())) << link["id"] << " joins zone " << zone;
        }
        const std::string music = island.layout.value("music", std::string());
        EXPECT_FALSE(music.empty()) << "its music";
        EXPECT_TRUE(std::filesystem::exists(*engine::Resources::ContentRoot() / "Audio" / (music + ".wav")))
            << music << " is shipped";
        EXPECT_TRUE(tunes.insert(music).second) << music << " is another island's music too";
        EXPECT_TRUE(island.layout["camera"].contains("bounds")) << "its camera bounds";
    }
    // The cave quests name quests and items the game holds.
    for (const auto& quest : caveQuests) {
        SCOPED_TRACE(quest["id"].get<std::string>());
        for (const auto& previous : quest["previous"]) {
            const std::string id = previous;
            bool found = Row(caveQuests, "id", id) != nullptr;
            for (const Island& island : islands)
                if (Row(island.quests, "id", id) != nullptr) found = true;
            EXPECT_TRUE(found) << id;
        }
        for (const auto& need : quest["requirement"])
            EXPECT_TRUE(Known(need["id"])) << need["id"];
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

namespace {

// The kind a map object or a build-menu offer is counted as.
std::string KindOf(const std::string& id) {
    static const std::map<std::string, std::string> variants = {
        {"r_002", "chest"},        {"r_003", "chest"},  {"r_004", "chest"},        {"r_007", "bomb mineral"},
        {"r_008", "bomb mineral"}, {"r_009", "supply"}, {"r_012", "supply offer"},
    };
    if (const auto variant = variants.find(id); variant != variants.end()) return variant->second;
    const auto entry = FindMapTemplate(id);
    if (!entry) return "unknown";
    switch (entry->kind) {
    case MapObjectKind::Farm:
        return "plot";
    case MapObjectKind::Mineral:
        return "mineral";
    case MapObjectKind::AdMineral:
        return "ad mineral";
    case MapObjectKind::Loot:
        return "loot";
    case MapObjectKind::Animal:
        return "animal";
    case MapObjectKind::Decoration:
        return "decoration";
    case MapObjectKind::Building:
        break;
    }
    if (!ObstacleVariantBase(id).empty()) return "obstacle variant";
    using enum BuildingKind;
    static const std::map<BuildingKind, std::string> names = {
        {Plain, "plain building"},
        {Crafting, "crafting"},
        {Salvage, "salvage"},
        {Cooking, "cooking"},
        {Eating, "dining table"},
        {Cave, "cave"},
        {NonFunctional, "house"},
        {Obstacle, "obstacle"},
        {SingleReward, "single reward"},
        {Storage, "storage"},
        {Wishing, "wishing"},
        {Energy, "energy"},
        {EnergyTrade, "energy trade"},
        {Gift, "gift"},
        {Harvest, "harvest"},
        {CaveQuestTable, "cave quest table"},
    };
    return names.at(BuildingKindOf(id));
}

} // namespace

TEST_F(IslandChain, EachKindOfObjectStandsOnAnIslandOrIsOfferedByTheBuildMenu) {
    // Where each kind stands: the islands whose maps place it, and the build menu at the level it opens.
    std::map<std::string, std::set<std::string>> where;
    std::map<std::string, int> opens; // the level each building's first level opens at
    for (const auto& row : buildings)
        if (row["level"] == 1) opens[row["id"]] = row["unlockLevel"].get<int>();
    for (const Island& island : islands) {
        // A building laid out on an island opens while the player is there: by the level the next island
        // of the chain opens at.
        int leaves = 0;
        for (const Island& next : islands)
            if (next.UnlockLevel() > island.UnlockLevel() && (leaves == 0 || next.UnlockLevel() < leaves))
                leaves = next.UnlockLevel();
        for (const auto& object : island.layout["objects"]) {
            const std::string id = object["template"];
            where[KindOf(id)].insert("island " + std::to_string(island.id));
            if (const auto level = opens.find(id); level != opens.end() && leaves > 0) {
                EXPECT_LE(level->second, leaves) << id << " on island " << island.id;
            }
        }
    }
    for (const auto& row : buildings)
        if (row["level"] == 1 && row["buildable"].get<bool>() && row["id"] != "b_121")
            where[KindOf(row["id"])].insert("menu at " + std::to_string(row["unlockLevel"].get<int>()));
    for (const nlohmann::json* sheet : {&animals, &decorations})
        for (const auto& row : *sheet)
            where[KindOf(row["id"])].insert("menu at " + std::to_string(row["unlockLevel"].get<int>()));

    const std::vector<std::string> kinds = {
        "mineral",      "ad mineral",     "chest",
        "bomb mineral", "supply",         "supply offer",
        "loot",         "plot",           "animal",
        "decoration",   "house",          "storage",
        "crafting",     "salvage",        "cooking",
        "dining table", "cave",           "cave quest table",
        "obstacle",     "single reward",  "wishing",
        "energy",       "energy trade",   "gift",
        "harvest",      "plain building", "obstacle variant",
    };
    for (const auto& [kind, places] : where)
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end())
            << "a kind the table names: " << kind;
    std::vector<std::string> nowhere;
    for (const std::string& kind : kinds) {
        std::string line;
        for (const std::string& place : where[kind])
            line.append(line.empty() ? "" : ", ").append(place);
        std::cout << "[ kind ] " << kind << ": " << (line.empty() ? "nowhere" : line) << '\n';
        if (line.empty()) nowhere.push_back(kind);
    }
    EXPECT_TRUE(nowhere.empty()) << "kinds the shipped game sets nowhere: "
                                 << ::testing::PrintToString(nowhere);
}
