// Every shipped design sheet loads without an error, and every id a row names exists.
#include "ShippedContentFixture.h"
#include "data/tables/ConfigController.h"
#include "data/tables/ConfigWrapperAnimal.h"
#include "data/tables/ConfigWrapperBridge.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "data/tables/ConfigWrapperDialog.h"
#include "data/tables/ConfigWrapperEnergyPack.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "data/tables/ConfigWrapperMap.h"
#include "data/tables/ConfigWrapperOrder.h"
#include "data/tables/ConfigWrapperPlant.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "data/tables/ConfigWrapperResource.h"
#include "support/EngineFixture.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace game;

namespace {

// Loads the shipped sheets and checks that the ids in their rows lead to other rows. The
// constructor initializes the controller and then calls Collect, which needs loaded tables to
// gather the known ids into sets. The helper predicates answer from those sets or ask the table
// wrappers directly, and the tests walk the rows through them. GoogleTest builds a new fixture for
// each test, so the load and the sets are made anew each time.
class ShippedSheets : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    ShippedSheets() {
        controller.configHolders = ConfigController::AllConfigHolders();
        controller.Initialize();
        Collect();
    }

    void Collect() {
        // These ids are entered by hand next to the four item sheets, so a cost or reward may name
        // them. A further currency that has no item row must be added here, or ExpectItems reports
        // it as unknown.
        for (const char* currency : {"ss_000", "ss_001", "ss_002", "ss_003", "ss_004", "ss_999"})
            items.insert(currency);
        for (const auto& row : ConfigWrapperItem::GetAllMaterialData())
            items.insert(row.id);
        for (const auto& row : ConfigWrapperItem::GetAllToolData())
            items.insert(row.id);
        for (const auto& row : ConfigWrapperItem::GetAllSpecialItemData())
            items.insert(row.id);
        for (const auto& row : ConfigWrapperItem::GetAllBoosterTimeData())
            items.insert(row.id);
        for (const auto& row : ConfigWrapperBuilding::GetAllBuildings())
            buildings.insert(row.id);
        for (const auto& row : ConfigWrapperResource::GetAllResources())
            resources.insert(row.id);
        for (const auto& row : ConfigWrapperAnimal::GetAllAnimals())
            animals.insert(row.id);
        for (const auto& row : ConfigWrapperPlant::GetAllPlants())
            plants.insert(row.id);
        for (const auto& row : ConfigWrapperDecoration::GetAllDecorationData())
            decorations.insert(row.id);
        for (const auto& row : ConfigWrapperQuest::GetAllQuest())
            quests.insert(row.id);
        for (const auto& row : ConfigWrapperQuest::GetAllCaveQuest())
            caveQuests.insert(row.id);
    }

    bool IsItem(const std::string& id) const { return items.count(id) > 0; }
    // An order board exists when its reward boxes do (numbered from 0, or by the deliveries that open them).
    bool IsOrderBoard(const std::string& id) const {
        // One of the two boxes is enough: for a board id X, either X_0 or X_4 must have a row.
        return ConfigWrapperOrder::GetOrderRewardData(id + "_0") != nullptr ||
               ConfigWrapperOrder::GetOrderRewardData(id + "_4") != nullptr;
    }
    bool IsBridge(const std::string& id) const {
        const auto& all = ConfigWrapperBridge::GetAllBridges();
        return std::any_of(all.begin(), all.end(), [&id](const auto& b) { return b.id == id; });
    }
    // Main and cave quests both count, but daily quests do not.
    bool IsQuest(const std::string& id) const { return quests.count(id) > 0 || caveQuests.count(id) > 0; }
    bool IsDialog(const std::string& id) const {
        // An empty id means no dialog and passes. Otherwise the first line must have a translation
        // key, and front() relies on GetDialogById returning at least one line whatever the id.
        return id.empty() || !ConfigWrapperDialog::GetDialogById(id).front().dialogTranslationKey.empty();
    }
    // Quest requirements may point at many kinds of rows, so a match of one kind is enough.
    // Dialogs and daily quests are not among them.
    bool IsAnything(const std::string& id) const {
        return IsItem(id) || buildings.count(id) || resources.count(id) || animals.count(id) ||
               plants.count(id) || decorations.count(id) || IsOrderBoard(id) || IsBridge(id) || IsQuest(id);
    }

    // An empty list passes, and so does a count of 0, but a negative count fails. The expectations
    // do not stop the test, so one run reports every bad entry; where only labels the message.
    void ExpectItems(const std::vector<CountObject>& list, const std::string& where) const {
        for (const CountObject& c : list) {
            EXPECT_TRUE(IsItem(c.id)) << where << " names the unknown item " << c.id;
            EXPECT_GE(c.count, 0) << where;
        }
    }

    ConfigController controller;
    // Sets fold repeated ids together: a building has one row per level but appears here once.
    std::set<std::string> items, buildings, resources, animals, plants, decorations, quests, caveQuests;
};

TEST_F(ShippedSheets, EverySheetLoadsWithoutAnError) {
    // The load already ran in the fixture's constructor, so this looks back at what it logged.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // An empty sheet would let the row loops of the other tests pass without checking anything, so
    // the sheets are required to have rows here.
    EXPECT_FALSE(ConfigWrapperItem::GetAllMaterialData().empty());
    EXPECT_FALSE(ConfigWrapperItem::GetAllSpecialItemData().empty());
    EXPECT_FALSE(ConfigWrapperItem::GetAllBoosterTimeData().empty());
    EXPECT_FALSE(ConfigWrapperAnimal::GetAllAnimals().empty());
    EXPECT_FALSE(ConfigWrapperPlant::GetAllPlants().empty());
    EXPECT_FALSE(ConfigWrapperDecoration::GetAllDecorationData().empty());
    EXPECT_FALSE(ConfigWrapperEnergyPack::GetAllEnergyPacks().empty());
    EXPECT_FALSE(ConfigWrapperOrder::GetAllOrderData().empty());
    EXPECT_FALSE(ConfigWrapperQuest::GetAllDailyQuest().empty());
    EXPECT_FALSE(ConfigWrapperQuest::GetAllCaveQuest().empty());
    for (int i = 1; i <= 13; ++i) {
        // Single digits are padded to two places: 9 gives t_09 and 10 gives t_10.
        std::string id = i < 10 ? "t_0" + std::to_string(i) : "t_" + std::to_string(i);
        EXPECT_NE(ConfigWrapperItem::GetToolData(id), nullptr) << id;
    }
    for (const char* id : {"b_02", "b_03", "b_10", "b_121"})
        EXPECT_GT(ConfigWrapperBuilding::GetBuildingMaxLevel(id), 0) << id;
    for (const char* id : {"r_006", "r_010", "r_011", "r_012"})
        EXPECT_NE(ConfigWrapperResource::GetResourceData(id), nullptr) << id;
    EXPECT_NE(ConfigWrapperItem::GetToolData("t_01"), nullptr) << "the random quest's default tool";
}

TEST_F(ShippedSheets, IslandsRunOneToTenAndIslandTenIsTheEventIsland) {
    ASSERT_EQ(ConfigWrapperMap::MaxMap(), 10);
    EXPECT_EQ(ConfigWrapperMap::MaxMapId(), 10);
    // The two maxima alone would not show a gap, so each id from 1 to 10 must also have its own
    // row.
    for (int id = 1; id <= 10; ++id) {
        const MapData* map = ConfigWrapperMap::GetMapDataById(id);
        // This must stop the test on null, because the row is dereferenced next.
        ASSERT_NE(map, nullptr) << id;
        // Looked up among the main quests only, so a cave quest would fail here although IsQuest
        // accepts it.
        EXPECT_TRUE(map->finalQuest.empty() || quests.count(map->finalQuest)) << map->finalQuest;
        EXPECT_TRUE(IsDialog(map->dialogId)) << map->dialogId;
        ExpectItems(map->rewards, "island " + std::to_string(id));
        EXPECT_NE(ConfigWrapperBridge::GetBridgeData("br_" + std::to_string(id) + "_0"), nullptr)
            << "a new island's bridge";
    }
    const MapEventData* event = ConfigWrapperMap::GetMapEventDataById(10);
    ASSERT_NE(event, nullptr);
    for (const std::string& date : {event->timeStart, event->timeEnd}) {
        int day = 0, month = 0, year = 0;
        // The day comes first: 25/12/2023 passes, while 12/25/2023 fails the range check on month
        // 25. All three numbers must be read before their ranges mean anything.
        ASSERT_EQ(std::sscanf(date.c_str(), "%d/%d/%d", &day, &month, &year), 3) << date;
        EXPECT_TRUE(day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 2023) << date;
    }
    EXPECT_GT(event->timeActive, 0);
}

TEST_F(ShippedSheets, LevelsHaveNoGaps) {
    ASSERT_EQ(ConfigWrapperLevel::GetMaxLevel(), 50);
    // Starting from 0 forces level 1 to need more than 0 experience. Each later level must need
    // strictly more than the one before, so 100 followed by 100 fails.
    int previous = 0;
    for (int level = 1; level <= 50; ++level) {
        const LevelData* row = ConfigWrapperLevel::GetLevelData(level);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->level, level);
        EXPECT_GT(row->expNeed, previous);
        previous = row->expNeed;
    }
    // Cave levels start at 0, unlike the player levels above, and the highest one is included.
    for (int level = 0; level <= ConfigWrapperLevel::GetMaxLevelCave(); ++level) {
        const LevelCaveData* row = ConfigWrapperLevel::GetLevelCaveData(level);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->level, level);
        ExpectItems(row->rewards, "cave level " + std::to_string(level));
    }
    // The loop would be content with level 0 alone, so this asks for at least one level above it.
    EXPECT_GT(ConfigWrapperLevel::GetMaxLevelCave(), 0);
}

TEST_F(ShippedSheets, ItemsAndBuildingsNameOnlyRowsThatExist) {
    for (const auto& m : ConfigWrapperItem::GetAllMaterialData())
        for (const auto& r : m.createFrom)
            EXPECT_TRUE(resources.count(r)) << m.id << " from " << r;
    for (const auto& s : ConfigWrapperItem::GetAllSpecialItemData())
        for (const auto& r : s.createFrom)
            EXPECT_TRUE(resources.count(r)) << s.id << " from " << r;
    for (const auto& t : ConfigWrapperItem::GetAllToolData()) {
        ExpectItems(t.requirements, t.id);
        EXPECT_FALSE(t.requirements.empty()) << t.id;
        // Follows the link from the tool to its building. The canCraft loop below follows the
        // opposite direction, from the building to its tools.
        const std::string* building = ConfigWrapperItem::GetToolCraftFrom(t.id);
        // Stops the test on null because the next line dereferences the pointer.
        ASSERT_NE(building, nullptr) << t.id << " is crafted nowhere";
        EXPECT_TRUE(buildings.count(*building));
        // A supply tool names the item it yields, a salvage tool its reward table.
        EXPECT_TRUE(t.rewardId.empty() || IsItem(t.rewardId) || resources.count(t.rewardId)) << t.id;
    }
    // Holds the last level seen for each building id; a new id starts at 0.
    std::map<std::string, int> levels;
    for (const auto& b : ConfigWrapperBuilding::GetAllBuildings()) {
        ExpectItems(b.requirements, b.id);
        // A single reward is wrapped in a list to go through ExpectItems. Unlike an empty list it
        // is always checked, so each building row must name a known item as its reward.
        ExpectItems({b.reward}, b.id);
        for (const auto& t : b.canCraft)
            EXPECT_NE(ConfigWrapperItem::GetToolData(t), nullptr) << b.id << " crafts " << t;
        for (const auto& q : b.unlockQuest)
            EXPECT_TRUE(IsQuest(q)) << b.id << " waits for " << q;
        EXPECT_TRUE(b.baseID.empty() || buildings.count(b.baseID)) << b.id;
        // The counter is raised before the comparison, so the first row of an id must be level 1.
        // Rows 1, 2, 3 pass; rows 1, 3 fail at the second, where 2 is expected. Rows of other
        // buildings may stand between them, but the levels of one building must appear in rising
        // order.
        EXPECT_EQ(b.level, ++levels[b.id]) << b.id << ": levels run from 1 without gaps";
    }
}

TEST_F(ShippedSheets, MapObjectsNameOnlyRowsThatExist) {
    for (const auto& r : ConfigWrapperResource::GetAllResources()) {
        ExpectItems({r.cost}, r.id);
        ExpectItems(r.rewards, r.id);
        for (const auto& set : r.randomRewards)
            ExpectItems(set.array, r.id);
        // Each random reward set needs one rate. Only the sizes are compared, not the values of
        // the rates.
        EXPECT_EQ(r.randomRates.size(), r.randomRewards.size()) << r.id;
        for (const auto& from : r.createFrom)
            EXPECT_TRUE(resources.count(from)) << r.id << " from " << from;
        EXPECT_TRUE(r.unlockQuest.empty() || IsQuest(r.unlockQuest)) << r.id;
        // A successor chain ends: following spawn never comes back to where it began.
        std::set<std::string> seen{r.id};
        // The step expression dereferences the row of next, so the first assertion in the body
        // must leave the test before an unknown id gets that far.
        for (std::string next = r.spawn; !next.empty();
             next = ConfigWrapperResource::GetResourceData(next)->spawn) {
            ASSERT_TRUE(resources.count(next)) << r.id << " turns into the unknown " << next;
            // A repeat anywhere in the chain fails, not just a return to the start. With A, B, C
            // and then B again, the second insert of B returns false, and without this stop the
            // loop would never end.
            ASSERT_TRUE(seen.insert(next).second) << r.id << "'s successors loop";
        }
    }
    for (const auto& b : ConfigWrapperBridge::GetAllBridges()) {
        ExpectItems(b.requirements, b.id);
        EXPECT_TRUE(b.unlockQuest.empty() || IsQuest(b.unlockQuest)) << b.id;
        EXPECT_NE(ConfigWrapperMap::GetMapDataById(b.mapId), nullptr) << b.id;
    }
    for (const auto& a : ConfigWrapperAnimal::GetAllAnimals())
        ExpectItems({a.requirement, a.reward}, a.id);
    for (const auto& p : ConfigWrapperPlant::GetAllPlants())
        ExpectItems({p.reward}, p.id);
    for (const auto& d : ConfigWrapperDecoration::GetAllDecorationData()) {
        // Cost and reward are both checked, so each decoration must name a known item for either.
        ExpectItems({d.cost, d.reward}, d.id);
        EXPECT_TRUE(ConfigWrapperDecoration::IsStorageObject(d.id)) << d.id;
    }
}

TEST_F(ShippedSheets, ProgressionNamesOnlyRowsThatExist) {
    for (const auto& o : ConfigWrapperOrder::GetAllOrderData())
        ExpectItems({o.requirement}, o.id);
    for (const auto& q : ConfigWrapperQuest::GetAllQuest()) {
        // Predecessors must be main quests, while the cave loop below accepts only cave quests, so
        // the two progressions cannot depend on each other.
        for (const auto& p : q.previous)
            EXPECT_TRUE(quests.count(p)) << q.id << " after " << p;
        for (const auto& r : q.requirement)
            EXPECT_TRUE(IsAnything(r.id)) << q.id << " asks for " << r.id;
        ExpectItems(q.rewards, q.id);
        EXPECT_TRUE(IsDialog(q.dialogId)) << q.id << " plays " << q.dialogId;
    }
    // Goes from the listed island ids to the quests, which catches an island without any quest; a
    // walk over the quest rows alone would not notice it.
    for (int mapId : ConfigWrapperQuest::QUEST_MAP_IDS) {
        bool found = false;
        for (const auto& q : ConfigWrapperQuest::GetAllQuest())
            found |= q.mapId == mapId;
        EXPECT_TRUE(found) << "island " << mapId << " has quests";
    }
    for (const auto& q : ConfigWrapperQuest::GetAllCaveQuest()) {
        for (const auto& p : q.previous)
            EXPECT_TRUE(caveQuests.count(p)) << q.id << " after " << p;
        for (const auto& r : q.requirement)
            EXPECT_TRUE(IsAnything(r.id)) << q.id << " asks for " << r.id;
    }
    for (const auto& q : ConfigWrapperQuest::GetAllDailyQuest())
        ExpectItems({q.reward}, q.id);
    // Starts from the shipped dialog names, so dialogs that no quest or island refers to are
    // checked too.
    for (const std::string& name : ConfigWrapperDialog::ShippedDialogs()) {
        auto lines = ConfigWrapperDialog::GetDialogById(name);
        for (const auto& line : lines) {
            // Every line needs a key here, whereas IsDialog looks only at the first.
            EXPECT_FALSE(line.dialogTranslationKey.empty()) << name;
            // Character ids run from 0 to 5, both included.
            EXPECT_TRUE(line.characterId >= 0 && line.characterId <= 5) << name;
        }
    }
}

} // namespace
