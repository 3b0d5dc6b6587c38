// The crafting queues: start stamps, the time shifts of crafting, finishing and cancelling, the three-entry
// limit, collecting and sorting; each change saved and read back from the files.
#include "AccessorFixture.h"

#include "data/accessors/island/DataWrapperTool.h"
#include "data/records/saved/ToolState.h"

using namespace game;

namespace {

// Tools of the test sheet: t_01 5 min, t_02 10 min, t_03 3 min (all crafted in b_10), t_14 1 min (b_11).
class CraftingQueue : public testsupport::AccessorFixture {
protected:
    // A negative start lies in the past and a positive one is still waiting: {"t_02", 180} begins
    // three minutes from now.
    struct Entry {
        const char* id;
        int32_t start; // seconds from now
        bool operator==(const Entry&) const = default;
    };

    // Writes the queue directly, without paying materials or sending messages through CraftTool,
    // so a test can set up states such as an overfull queue. Clearing the list invalidates any
    // ToolState pointer taken earlier.
    void Place(const std::vector<Entry>& entries) {
        auto& list = Island().toolStates;
        list.clear();
        for (const Entry& e : entries)
            list.emplace_back(e.id, now + e.start);
    }
    // Stamps become offsets from now, so a failure prints small numbers that can be compared with
    // the tables below.
    std::vector<std::pair<std::string, int32_t>> Entries() {
        std::vector<std::pair<std::string, int32_t>> out;
        for (const ToolState& e : Island().toolStates)
            out.emplace_back(e.id, e.timeStampCreate - now);
        return out;
    }
    // Turns the ids into std::string, so that the comparison is by text and not by the address of
    // a literal.
    static std::vector<std::pair<std::string, int32_t>> Expected(const std::vector<Entry>& entries) {
        std::vector<std::pair<std::string, int32_t>> out;
        for (const Entry& e : entries)
            out.emplace_back(e.id, e.start);
        return out;
    }
    // The accessors take the island's own entry, not a copy. The position counts across buildings,
    // and the pointer holds only until the list changes.
    ToolState* At(std::size_t i) { return &Island().toolStates[i]; }

    // Must equal the time set by the fixture's constructor, or the offsets would be wrong.
    const int32_t now = testsupport::kAccessorNow;
};

TEST_F(CraftingQueue, EveryTimeShiftRuleOfTheQueue) {
    Boot();
    enum class Action { Craft, Force, Cancel, Read, Sort };
    struct Case {
        const char* name;
        std::vector<Entry> before;
        Action action;
        const char* tool;  // Craft
        std::size_t entry; // Force, Cancel: position in the island's list
        std::vector<Entry> after;
    };
    // t_01 lasts 300 s and has run for 120, so 180 s are left, exactly when t_02 is due to start.
    const std::vector<Entry> runningAndWaiting{{"t_01", -120}, {"t_02", 180}};
    // t_03 ended 220 s ago but is uncollected; t_01 has 60 s left, and t_02 starts when it ends.
    const std::vector<Entry> doneRunningWaiting{{"t_03", -400}, {"t_01", -240}, {"t_02", 60}};
    // Finishing sets the start back by the whole craft time, so the item ends exactly now (-300
    // for t_01, -600 for t_02), and moves it to the end of the list. Followers move up by the time
    // that was left: t_02 goes from 180 to 180 - 180 = 0. Cancelling moves them up by the full
    // craft time instead, 180 - 300 = -120, so t_02 already counts as running for 120 s.
    const Case cases[] = {
        {"an empty queue starts now", {}, Action::Craft, "t_01", 0, {{"t_01", 0}}},
        {"a new item waits for the running one's rest and the waiting one's whole time",
         runningAndWaiting,
         Action::Craft,
         "t_03",
         0,
         {{"t_01", -120}, {"t_02", 180}, {"t_03", 180 + 600}}},
        {"a finished item delays nothing",
         {{"t_01", -900}},
         Action::Craft,
         "t_03",
         0,
         {{"t_01", -900}, {"t_03", 0}}},
        {"another building's queue delays nothing",
         {{"t_14", 0}},
         Action::Craft,
         "t_01",
         0,
         {{"t_14", 0}, {"t_01", 0}}},
        {"finishing the running item moves the waiting one up by its 180 s left",
         runningAndWaiting,
         Action::Force,
         nullptr,
         0,
         {{"t_02", 0}, {"t_01", -300}}},
        {"finishing the waiting item moves nothing else",
         runningAndWaiting,
         Action::Force,
         nullptr,
         1,
         {{"t_01", -120}, {"t_02", -600}}},
        {"finishing behind an uncollected item shifts by the time left, not the whole craft",
         doneRunningWaiting,
         Action::Force,
         nullptr,
         1,
         {{"t_03", -400}, {"t_02", 0}, {"t_01", -300}}},
        {"cancelling the running item moves the waiting one up by its whole 300 s",
         runningAndWaiting,
         Action::Cancel,
         nullptr,
         0,
         {{"t_02", -120}}},
        {"cancelling the waiting item moves nothing else",
         runningAndWaiting,
         Action::Cancel,
         nullptr,
         1,
         {{"t_01", -120}}},
        {"a read of four entries keeps three and deletes the fourth",
         {{"t_01", -10}, {"t_02", 290}, {"t_14", 0}, {"t_03", 890}, {"t_01", 1070}},
         Action::Read,
         nullptr,
         0,
         {{"t_01", -10}, {"t_02", 290}, {"t_14", 0}, {"t_03", 890}}},
        {"sorting moves finished items behind the others",
         doneRunningWaiting,
         Action::Sort,
         nullptr,
         0,
         {{"t_01", -240}, {"t_02", 60}, {"t_03", -400}}},
    };
    // The cases share one booted game. Place() resets only the queue, while items and achievements
    // carry over, so the cases compare nothing but the queue.
    for (const Case& c : cases) {
        Place(c.before);
        switch (c.action) {
        case Action::Craft:
            ASSERT_NE(DataWrapperTool::CraftTool(c.tool), nullptr) << c.name;
            break;
        case Action::Force:
            DataWrapperTool::ForceCompleteTool(At(c.entry));
            break;
        case Action::Cancel:
            DataWrapperTool::CancelCraftTool(At(c.entry));
            break;
        case Action::Read:
            // The read itself trims the list, which is why it is an action of its own. t_14
            // belongs to b_11 and neither counts towards the limit of b_10 nor is removed.
            EXPECT_EQ(DataWrapperTool::GetCraftingToolsByBuildingId("b_10").size(), 3u) << c.name;
            break;
        case Action::Sort:
            DataWrapperTool::SortCraftToolByBuildingId("b_10");
            break;
        }
        EXPECT_EQ(Entries(), Expected(c.after)) << c.name;
        Save();
        ExpectReloadGivesSameState();
    }
}

TEST_F(CraftingQueue, AnItemQueuedIntoAFullQueueIsDeletedAtTheNextRead) {
    Boot();
    Place({{"t_01", -60}, {"t_02", 240}, {"t_03", 840}});
    ToolState* extra = DataWrapperTool::CraftTool("t_01");
    ASSERT_NE(extra, nullptr);
    // The rest of t_01 (300 - 60 = 240) plus the whole of t_02 (600) and t_03 (180) makes 1020.
    EXPECT_EQ(extra->timeStampCreate, now + 1020);
    // Crafting does not enforce the limit; the fourth entry stays until a read.
    EXPECT_EQ(Island().toolStates.size(), 4u);
    // Deletes the entry that extra points to, so the pointer must not be used after this.
    EXPECT_EQ(DataWrapperTool::GetCraftingToolsByBuildingId("b_10").size(), 3u);
    EXPECT_EQ(Island().toolStates.size(), 3u);
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(CraftingQueue, TheRunningListEndsAtNowAndIsOrderedByEnd) {
    Boot();
    // Ends: t_01 at now - 1 (left out), t_03 exactly now (kept), t_02 at now + 400, t_14 at now + 30.
    Place({{"t_01", -301}, {"t_03", -180}, {"t_02", -200}, {"t_14", -30}});
    std::vector<std::string> ids;
    for (const ToolState* e : DataWrapperTool::GetAllCraftingTools())
        ids.push_back(e->id);
    // The list spans both buildings, and its order comes from the end times 0, 30 and 400, not
    // from the order of placing.
    EXPECT_EQ(ids, (std::vector<std::string>{"t_03", "t_14", "t_02"}));
    // The finished t_01 was only left out of the running list; it stays on the island until it is
    // collected.
    EXPECT_EQ(DataWrapperTool::GetAllToolStatesById("t_01").size(), 1u);
}

TEST_F(CraftingQueue, CraftingPaysAndCountsCollectingGrantsAndCancellingRefundsAndIsSaved) {
    Boot();
    Listen(ZelMessageType::OnStartCrafting);
    Listen(ZelMessageType::OnReceiveItem);
    // Exactly the recipe of t_02, so paying for it must leave both counts at zero.
    DataWrapperItem::AddItem("m_02", 1);
    DataWrapperItem::AddItem("m_03", 3);
    ToolState* entry = DataWrapperTool::CraftTool("t_02");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 0);
    EXPECT_EQ(DataWrapperItem::GetItem("m_03"), 0);
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, "t_02")->count, 1);
    ASSERT_EQ(recorder.Count(ZelMessageType::OnStartCrafting), 1u);
    Save();
    ExpectReloadGivesSameState();

    // Cancelling refunds each material flagged as a refund and marks the state: a cancelled craft must not
    // come back after a restart.
    recorder.received.clear();
    // Cleared so that the flags checked below can only have been set by the cancelling.
    controller->shouldSave = controller->shouldSaveMap = false;
    DataWrapperTool::CancelCraftTool(At(0));
    EXPECT_TRUE(Island().toolStates.empty());
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 1);
    EXPECT_EQ(DataWrapperItem::GetItem("m_03"), 3);
    // One message for each material of the recipe, whatever its amount: three m_03 arrive as a
    // single delivery.
    ASSERT_EQ(recorder.Count(ZelMessageType::OnReceiveItem), 2u);
    EXPECT_TRUE(recorder.received[0].Payload<ZelMessageType::OnReceiveItem>().isRemove);
    // The refund changes the player's items and the removal changes the island, so both flags are
    // needed.
    EXPECT_TRUE(controller->shouldSave);
    EXPECT_TRUE(controller->shouldSaveMap);
    // Save() is not used here because it marks the data itself and would hide a missing mark.
    ASSERT_TRUE(controller->CheckSaveData(true));
    controller->WaitForPendingWrites();
    ExpectReloadGivesSameState();

    // Both are past their end: t_01 by 100 s, t_03 by 220 s.
    Place({{"t_01", -400}, {"t_03", -400}});
    DataWrapperTool::HarvestTool(At(0));
    EXPECT_EQ(DataWrapperItem::GetItem("t_01"), 1);
    // Position 0 is now t_03, because collecting t_01 removed its entry.
    DataWrapperTool::HarvestSalvageTool(At(0));
    EXPECT_TRUE(Island().toolStates.empty());
    EXPECT_EQ(DataWrapperItem::GetItem("t_03"), 0) << "a salvage result is granted by its caller";
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(CraftingQueue, EntriesThatAreNotOnTheIslandAndToolsWithoutARowAreRefused) {
    Boot();
    Place({{"t_01", 0}});
    // Has the same id and start as the island's entry, so the refusals below show that an entry is
    // recognised by its address and not by its contents.
    ToolState stray("t_01", now);
    DataWrapperTool::ForceCompleteTool(&stray);
    DataWrapperTool::CancelCraftTool(&stray);
    DataWrapperTool::HarvestTool(&stray);
    DataWrapperTool::HarvestTool(nullptr);
    EXPECT_EQ(Entries(), Expected({{"t_01", 0}}));
    EXPECT_EQ(DataWrapperItem::GetItem("t_01"), 0);
    // One error for each of the three calls with the stray entry; the null pointer is ignored
    // without this message.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "not on this island"), 3);

    // The fourth entry of a building is deleted by the read that finishing starts: nothing is finished.
    Place({{"t_01", -10}, {"t_02", 290}, {"t_03", 890}, {"t_01", 1070}});
    DataWrapperTool::ForceCompleteTool(At(3));
    // The starts are unchanged as well, so the refused finish shifted nothing.
    EXPECT_EQ(Entries(), Expected({{"t_01", -10}, {"t_02", 290}, {"t_03", 890}}));

    const int m01 = DataWrapperItem::GetItem("m_01");
    // t_77 has no row in the tool sheet; the call returns null and takes no materials.
    EXPECT_EQ(DataWrapperTool::CraftTool("t_77"), nullptr);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), m01);
    Save();
    ExpectReloadGivesSameState();
}

} // namespace
