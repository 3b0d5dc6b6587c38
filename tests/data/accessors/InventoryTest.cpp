// The inventory, food places, decoration storage, player level and capacity limits, with the messages in
// order.
#include "SaveFixture.h"
#include "data/records/saved/BuildingState.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperLevel.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace game;

namespace {

// Every message the accessors send, written as "Type[payload fields,...]".
struct Recorder : IMessageHandle {
    // Holds one line per delivered message in delivery order, so a test can compare the content
    // and the sequence in a single vector comparison.
    std::vector<std::string> seen;
    void Handle(const Message& m) override {
        std::string text = ZelMessageTypeName(m.type);
        switch (m.type) {
        case ZelMessageType::OnReceiveItem: {
            const auto& p = m.Payload<ZelMessageType::OnReceiveItem>();
            text += "[" + p.id + "," + std::to_string(p.amount) + "," + (p.isRemove ? "true" : "false") + "]";
            break;
        }
        case ZelMessageType::OnConsumeItem: {
            const auto& p = m.Payload<ZelMessageType::OnConsumeItem>();
            text += "[" + p.id + "," + std::to_string(p.amount) + "]";
            break;
        }
        case ZelMessageType::OnDecorToStorage:
            text += "[" + m.Payload<ZelMessageType::OnDecorToStorage>().id + "]";
            break;
        case ZelMessageType::OnCompletePassiveTutorial:
            text += "[" + std::to_string(m.Payload<ZelMessageType::OnCompletePassiveTutorial>().id) + "]";
            break;
        // The flag is written out just when it is set. A plain "OnDataChange" in an expected list
        // therefore also asserts that instant was false.
        case ZelMessageType::OnDataChange:
            if (m.Payload<ZelMessageType::OnDataChange>().instant) text += "[true]";
            break;
        // Types without a case, such as OnLevelUp, are recorded by their name alone.
        default:
            break;
        }
        seen.push_back(text);
    }
};

class InventoryTest : public testsupport::SaveFixture {
protected:
    // Booting comes first for two reasons: messages sent during the boot stay out of the
    // recording, and the handlers the boot subscribes stand ahead of the recorder, which fixes the
    // order the level-up tests expect.
    InventoryTest() {
        Boot();
        for (auto type :
             {ZelMessageType::OnReceiveItem, ZelMessageType::OnConsumeItem, ZelMessageType::OnDataChange,
              ZelMessageType::OnDecorToStorage, ZelMessageType::OnLevelUp, ZelMessageType::OnLevelUpCave,
              ZelMessageType::OnCompletePassiveTutorial}) {
            bus->AddSubscriber(type, &recorder);
        }
    }
    // The recorder is a member and dies right after this body, so the bus must let go of it here
    // or it would keep a dangling handler. The loop walks a range of type values instead of
    // repeating the constructor's list, so it also asks for removals of types that were not
    // subscribed.
    ~InventoryTest() override {
        if (bus) {
            for (int t = 0; t < 200; ++t)
                bus->RemoveSubscriber(static_cast<ZelMessageType>(t), &recorder);
        }
    }
    // Taking the list also empties it. Each call returns what was sent since the previous call,
    // and a call whose result is dropped discards the messages of the setup.
    std::vector<std::string> Messages() { return std::exchange(recorder.seen, {}); }
    int Counter(AchievementType type, const std::string& id) {
        return DataWrapperQuest::GetAchievement(type, id)->count;
    }

    Recorder recorder;
    const std::string food = "t_07"; // a tool with energy: a food
};

TEST_F(InventoryTest, CountsStayBetweenZeroAnd999999) {
    // The last row starts at 2000000000 and adds as much again. The sum of 4000000000 is beyond a
    // 32-bit int, whose maximum is 2147483647, yet the result must be 999999 and not a wrapped
    // negative number.
    struct Case {
        int start;
        int add;
        int remove;
        int expected;
    } const cases[] = {{0, 999998, 0, 999998}, {10, 999999, 0, 999999},
                       {999999, 1, 0, 999999}, {5, 0, 9, 0},
                       {5, 0, 5, 0},           {2000000000, 2000000000, 0, 999999}};
    for (const Case& c : cases) {
        // These two calls bring the entry to a known state between rows. The start value is then
        // written straight into the record, which bypasses the limit and lets a row begin at
        // 2000000000.
        DataWrapperItem::AddItem("m_01", 0);
        DataWrapperItem::RemoveItem("m_01", DataWrapperItem::MAX_COUNT);
        for (auto& entry : Data().inventory) {
            if (entry.id == "m_01") entry.count = c.start;
        }
        if (c.add) DataWrapperItem::AddItem("m_01", c.add);
        if (c.remove) DataWrapperItem::RemoveItem("m_01", c.remove);
        EXPECT_EQ(DataWrapperItem::GetItem("m_01"), c.expected)
            << c.start << " + " << c.add << " - " << c.remove;
    }
}

TEST_F(InventoryTest, ReadingAnIdCreatesItsEntryButAnEmptyIdCreatesNothing) {
    const auto before = Data().inventory.size();
    EXPECT_EQ(DataWrapperItem::GetItem(""), 0);
    EXPECT_EQ(Data().inventory.size(), before);
    // A read of an unknown id appends an entry with count 0, so even a getter changes the size of
    // the saved inventory.
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 0);
    ASSERT_EQ(Data().inventory.size(), before + 1);
    EXPECT_EQ(Data().inventory.back().id, "m_02");
    EXPECT_EQ(Data().inventory.back().count, 0);
}

TEST_F(InventoryTest, AddingOrRemovingAnEmptyIdDoesNothing) {
    // A sheet row whose reward member is absent (an animal without "reward") hands over "".
    const auto items = Data().inventory.size();
    // The achievement counters live on the island and not in the player's record, so both lists
    // are measured to show that an empty id leaves no trace in either.
    const auto counters = DataWrapperInfo::CurrentMap()->achievement.size();
    DataWrapperItem::AddItem("", 5);
    DataWrapperItem::RemoveItem("", 3);
    EXPECT_EQ(Data().inventory.size(), items);
    EXPECT_TRUE(std::none_of(Data().inventory.begin(), Data().inventory.end(),
                             [](const CountObject& entry) { return entry.id.empty(); }));
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->achievement.size(), counters);
    EXPECT_EQ(DataWrapperItem::InventoryCount(), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(InventoryTest, AddingAndRemovingSendTheirMessagesAndCountAchievements) {
    // The third argument travels unchanged into the isRemove field of OnReceiveItem. Each change
    // sends its item message first and OnDataChange second.
    DataWrapperItem::AddItem("m_01", 4, false);
    DataWrapperItem::AddItem("t_01", 2, true);
    DataWrapperItem::RemoveItem("m_01", 3);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"OnReceiveItem[m_01,4,false]", "OnDataChange",
                                                    "OnReceiveItem[t_01,2,true]", "OnDataChange",
                                                    "OnConsumeItem[m_01,3]", "OnDataChange"}));
    // The unit count runs over different ids: 4 of m_01 plus 2 of t_01 minus 3 of m_01 gives 3.
    EXPECT_EQ(DataWrapperItem::InventoryCount(), 3);
    EXPECT_EQ(DataWrapperItem::GetInventoryQuantity(), 3);
    // The two counters are separate and only grow with their own kind of change: receiving stays
    // at 4 although 3 of those units were consumed afterwards.
    EXPECT_EQ(Counter(AchievementType::ReceiveItem, "m_01"), 4);
    EXPECT_EQ(Counter(AchievementType::ConsumeItem, "m_01"), 3);

    // Removing more than is held leaves 0 and lowers the unit count by the whole amount.
    DataWrapperItem::RemoveItem("t_01", 5);
    EXPECT_EQ(DataWrapperItem::GetItem("t_01"), 0);
    EXPECT_EQ(DataWrapperItem::InventoryCount(), -2);
}

TEST_F(InventoryTest, FoodsFillTheFoodPlacesAndNeverCountAsInventoryUnits) {
    DataWrapperInfo::SetMaxFood(2);
    // Three units arrive with two places free. The count takes all three, while the list of places
    // stops at two.
    DataWrapperItem::AddItem(food, 3);
    EXPECT_EQ(DataWrapperItem::GetItem(food), 3);
    EXPECT_EQ(Data().foods, (std::vector<std::string>{food, food}));
    EXPECT_EQ(DataWrapperItem::InventoryCount(), 0);
    EXPECT_EQ(DataWrapperItem::GetInventoryQuantity(), 0);
    // One unit removed empties one place, although the 2 units left would still fill both. Places
    // are not refilled from the count.
    DataWrapperItem::RemoveItem(food, 1);
    EXPECT_EQ(Data().foods.size(), 1u);
    DataWrapperItem::RemoveItem(food, 5);
    EXPECT_TRUE(Data().foods.empty());

    DataWrapperItem::AddFood(food);
    DataWrapperItem::AddFood("t_08");
    EXPECT_EQ(DataWrapperItem::FoodCount(), 2);
    // This id is not in the list, so the call changes nothing. The next one takes out the matching
    // entry and leaves t_08.
    DataWrapperItem::ConsumeFood("t_09");
    DataWrapperItem::ConsumeFood(food);
    EXPECT_EQ(Data().foods, std::vector<std::string>{"t_08"});
}

TEST_F(InventoryTest, AFoodListLongerThanThePlacesIsTrimmedOneByOne) {
    DataWrapperInfo::SetMaxFood(2);
    for (const char* id : {"t_07", "t_08", "t_09", "t_10"}) {
        DataWrapperItem::AddItem(id, 1);
        DataWrapperItem::AddFood(id);
    }
    // The list is assigned directly so that it holds four foods against a limit of two, whatever
    // the calls above left in it.
    Data().foods = {"t_07", "t_08", "t_09", "t_10"};
    // The messages and log lines of the setup are dropped here. Otherwise the empty message list
    // and the count of two log lines below would not describe the trimming alone.
    Messages();
    log.Clear();
    // The getter itself does the trimming. It cuts the list from the end until the limit fits and
    // takes one unit of each dropped food, so t_09 and t_10 go from 1 to 0 without a message.
    const auto& foods = DataWrapperItem::GetAllFoodInInventory();
    EXPECT_EQ(foods, (std::vector<std::string>{"t_07", "t_08"}));
    EXPECT_EQ(DataWrapperItem::GetItem("t_09"), 0);
    EXPECT_EQ(DataWrapperItem::GetItem("t_10"), 0);
    EXPECT_EQ(DataWrapperItem::GetItem("t_07"), 1);
    EXPECT_TRUE(Messages().empty());
    int removed = 0;
    for (const auto& entry : log.Entries())
        removed += entry.message == "Remove food" ? 1 : 0;
    EXPECT_EQ(removed, 2);
}

TEST_F(InventoryTest, DecorationsGoToTheStorageAndOnlyAnnounceThat) {
    const auto inventory = Data().inventory.size();
    // A decoration is routed by its id to the storage. The inventory gets no entry, and neither
    // OnReceiveItem nor OnDataChange is sent.
    DataWrapperItem::AddItem("d_01", 1);
    EXPECT_EQ(DataWrapperStorage::GetObjectInStorage("d_01").count, 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"OnDecorToStorage[d_01]"});
    EXPECT_EQ(Data().inventory.size(), inventory);
    DataWrapperItem::RemoveItem("d_01", 1);
    EXPECT_EQ(DataWrapperStorage::GetObjectInStorage("d_01").count, 0);
    EXPECT_TRUE(Messages().empty());

    DataWrapperStorage::AddObjectToStorage("d_02", 3);
    DataWrapperStorage::RemoveObjectFromStorage("d_02", 1);
    EXPECT_EQ(DataWrapperStorage::GetObjectInStorage("d_02").count, 2);
    // The storage keeps d_01 with count 0 next to d_02 with count 2, so the size of the list is
    // not the number of kinds owned.
    EXPECT_EQ(DataWrapperStorage::GetAllObjectsInStorage().size(), 2u);
}

TEST_F(InventoryTest, SettingACurrencyToItsValueStillAnnouncesIt) {
    // A setter turns the new value into a difference from the held one. A rise is announced as
    // OnReceiveItem and anything else as OnConsumeItem, so 0 to 5 receives 5, 5 to 5 consumes 0,
    // and 2 to 1 consumes 1.
    DataWrapperItem::SetGem(5);
    DataWrapperItem::SetGem(5);
    DataWrapperItem::SetCoin(2);
    DataWrapperItem::SetCoin(1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"OnReceiveItem[ss_001,5,false]", "OnDataChange",
                                                    "OnConsumeItem[ss_001,0]", "OnDataChange",
                                                    "OnReceiveItem[ss_003,2,false]", "OnDataChange",
                                                    "OnConsumeItem[ss_003,1]", "OnDataChange"}));
    EXPECT_EQ(DataWrapperItem::Gem(), 5);
    EXPECT_EQ(DataWrapperItem::Coin(), 1);
}

TEST_F(InventoryTest, SettingEnergyAtTheCapRestartsRegenerationFromNow) {
    StartClock();
    const int32_t now = TimeManager::UnixTimeNow();
    DataWrapperInfo::SetMaxEnergy(100);
    DataWrapperItem::SetEnergy(100);
    // The stamp of 5 and the cooldown of 7 are planted markers. If SetEnergy did not restart the
    // count, they would still be there afterwards.
    Data().energyAddTimeStamp = 5;
    DataWrapperInfo::SetEnergyCoolDown(7);
    // Energy leaves the cap here, 100 to 60. Time spent at a full bar must not count towards the
    // next unit, so the stamp becomes now and the full 120 seconds lie ahead.
    DataWrapperItem::SetEnergy(60);
    EXPECT_EQ(Data().energyAddTimeStamp, now);
    EXPECT_EQ(DataWrapperInfo::EnergyCoolDown(), 120);

    // Below the cap a refill that reaches it restarts the count as well.
    Data().energyAddTimeStamp = 5;
    DataWrapperItem::SetEnergy(100);
    EXPECT_EQ(Data().energyAddTimeStamp, now);
    DataWrapperItem::SetEnergy(80);
    // The drop from 100 to 80 has just restarted the count, so the marker is planted again. The
    // step from 80 to 90 stays below the cap on both sides and must leave it alone, or frequent
    // small gains would keep postponing the next unit.
    Data().energyAddTimeStamp = 5;
    DataWrapperItem::SetEnergy(90);
    EXPECT_EQ(Data().energyAddTimeStamp, 5) << "below the cap the count goes on";
}

TEST_F(InventoryTest, ALevelUpRefillsEnergyToTheCap) {
    DataWrapperInfo::SetMaxEnergy(100);
    DataWrapperItem::SetEnergy(40);
    Messages();
    // Exactly the need of level 1 is granted, which is enough for one level. The refill then adds
    // 100 - 40 = 60 units.
    DataWrapperInfo::AddExp(ConfigWrapperLevel::GetLevelData(1)->expNeed);
    EXPECT_EQ(DataWrapperItem::Energy(), 100);
    // The bus delivers at once: the refill subscribed before this recorder, so its messages come first.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"OnReceiveItem[ss_000,60,false]", "OnDataChange", "OnLevelUp",
                                        "OnReceiveItem[ss_999,10,false]", "OnDataChange"}));
    // Above the cap the refill removes nothing but is still announced.
    DataWrapperItem::SetEnergy(150);
    Messages();
    DataWrapperInfo::AddExp(ConfigWrapperLevel::GetLevelData(2)->expNeed);
    EXPECT_EQ(DataWrapperItem::Energy(), 150);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"OnConsumeItem[ss_000,0]", "OnDataChange", "OnLevelUp",
                                                    "OnReceiveItem[ss_999,27,false]", "OnDataChange"}));
}

TEST_F(InventoryTest, DuplicateSavedEntriesReadAsTheLargerCountAndChangeTheFirst) {
    GameData data = KeptSave();
    // The smaller duplicate stands first, so reading the larger count and writing to the first
    // entry give different, visible results.
    data.inventory = {CountObject("ss_000", 70), CountObject("m_01", 5), CountObject("m_01", 9)};
    DataWrapperItem item;
    // The static accessors now work on this local record, and the booted one is no longer read or
    // changed by them.
    item.Initialize(data);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 9);
    // Duplicates are not added up: the units are 9 and not 5 + 9 = 14.
    EXPECT_EQ(DataWrapperItem::InventoryCount(), 9);
    // The new count is built from the value that was read, 9 + 1 = 10, and stored in the first
    // entry, which held 5. The second entry keeps its 9, and later reads give 10.
    DataWrapperItem::AddItem("m_01", 1);
    EXPECT_EQ(data.inventory[1].count, 10);
    EXPECT_EQ(data.inventory[2].count, 9);
    // Initialising again keeps one level-up subscription.
    item.Initialize(data);
    item.Initialize(data);
    // This accessor has been initialised three times by now. One subscription for each time would
    // make the total 5.
    EXPECT_EQ(bus->SubscriberCount(ZelMessageType::OnLevelUp), 3u)
        << "the booted accessor, this one, the recorder";
}

TEST_F(InventoryTest, ExperienceGainsAtMostOneLevelPerCall) {
    const int need1 = ConfigWrapperLevel::GetLevelData(1)->expNeed;
    const int need2 = ConfigWrapperLevel::GetLevelData(2)->expNeed;
    DataWrapperInfo::AddExp(need1);
    EXPECT_EQ(DataWrapperInfo::Level(), 2);
    EXPECT_EQ(DataWrapperInfo::Exp(), 0);

    // At level 2 with no experience, twice the need pays for level 3 once and leaves need2 over.
    // The surplus stays as experience even if it would cover another level.
    DataWrapperInfo::AddExp(2 * need2);
    EXPECT_EQ(DataWrapperInfo::Level(), 3);
    EXPECT_EQ(DataWrapperInfo::Exp(), need2);

    // A surplus that already covers the next need levels up on a grant of nothing.
    DataWrapperInfo::SetExp(ConfigWrapperLevel::GetLevelData(3)->expNeed);
    DataWrapperInfo::AddExp(0);
    EXPECT_EQ(DataWrapperInfo::Level(), 4);
}

TEST_F(InventoryTest, ReachingLevelFiveCompletesPassiveTutorialsFourAndFiveOnce) {
    DataWrapperInfo::SetLevel(4);
    Messages();
    DataWrapperInfo::AddExp(ConfigWrapperLevel::GetLevelData(4)->expNeed);
    auto messages = Messages();
    // The size is asserted first because the next check builds a range of two elements from the
    // start, which would run past the end of a shorter list.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.begin() + 2),
              (std::vector<std::string>{"OnCompletePassiveTutorial[4]", "OnCompletePassiveTutorial[5]"}))
        << "before the level-up is announced";
    EXPECT_NE(std::find(messages.begin(), messages.end(), "OnLevelUp"), messages.end());
    // The list holds exactly 4 and 5, so setting the level to 4 directly completed no tutorial.
    // The ids stored here are what keeps the next level-up from announcing them again.
    EXPECT_EQ(Data().passiveTutorialCompleted, (std::vector<int>{4, 5}));
    DataWrapperInfo::AddExp(ConfigWrapperLevel::GetLevelData(5)->expNeed);
    for (const auto& m : Messages())
        EXPECT_EQ(m.find("OnCompletePassiveTutorial"), std::string::npos) << m;
    EXPECT_EQ(DataWrapperInfo::Level(), 6);
}

TEST_F(InventoryTest, CaveExperienceLevelsTheCaveBuildingWithIt) {
    // The cave starts at level 0 and its table is read from row 0, unlike the player's levels,
    // which start at 1.
    DataWrapperInfo::AddExpCave(ConfigWrapperLevel::GetLevelCaveData(0)->expNeed);
    EXPECT_EQ(DataWrapperInfo::LevelCave(), 1);
    ASSERT_NE(DataWrapperBuilding::GetBuildingState("b_121"), nullptr);
    EXPECT_EQ(DataWrapperBuilding::GetBuildingState("b_121")->level, 1);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"OnLevelUpCave", "OnReceiveItem[ss_999,20,false]", "OnDataChange"}));
}

TEST_F(InventoryTest, CapacityLimitsFollowTheBuildingsOfTheIsland) {
    struct Case {
        int b02, b03;
        int energy, inventory;
    } const cases[] = {
        {-1, -1, 100, 100}, // never built: the level-1 rows still give the base
        {2, -1, 120, 100},
        {1, 1, 100, 200}, // the storage base counts a second time once it stands on the island
        {3, 2, 140, 300},
    };
    // Writing a building's level does not update the limits, so they must be calculated again
    // before they are read. For energy, levels 1, 2 and 3 of b_02 give 100, 120 and 140, and the
    // unbuilt level -1 gives the same 100 as level 1.
    for (const Case& c : cases) {
        DataWrapperBuilding::GetBuildingState("b_02")->level = c.b02;
        DataWrapperBuilding::GetBuildingState("b_03")->level = c.b03;
        DataWrapperBuilding::CalculateMaxEnergy();
        DataWrapperBuilding::CalculateMaxInventory();
        EXPECT_EQ(DataWrapperInfo::MaxEnergy(), c.energy) << c.b02;
        EXPECT_EQ(DataWrapperInfo::MaxInventory(), c.inventory) << c.b03;
    }
    DataWrapperBuilding::CalculateMaxFood();
    EXPECT_EQ(DataWrapperInfo::MaxFood(), ConfigWrapperBuilding::GetBuildingData("b_10", 1)->maxFood);
}

TEST_F(InventoryTest, WithoutAnIslandTheCountersAreSkippedNotACrash) {
    DataWrapperInfo::SetCurrentMap(nullptr);
    // The item count belongs to the player's record and is stored even with no island set. What
    // depends on the island is skipped, a building lookup gives null, and the limit calculation
    // leaves a log entry.
    DataWrapperItem::AddItem("m_01", 2);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 2);
    EXPECT_EQ(DataWrapperBuilding::GetBuildingState("b_02"), nullptr);
    DataWrapperBuilding::CalculateMaxEnergy();
    EXPECT_TRUE(log.Contains("no island is being played"));
}

} // namespace
