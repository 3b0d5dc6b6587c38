// The crafting panel on island 1's kilns: first crafts, the drop with a full queue, the ad reduction spread
// along the queue, finish-now prices, cancelling, collection against the storage and the dining table, the
// way between built kilns, and the bubble's collection on the map.
#include "BuildingKindsFixture.h"
#include "core/clock/TimeManager.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/records/saved/ToolState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "objects/buildings/production/CraftingBuilding.h"
#include "objects/buildings/production/HarvestTool.h"
#include "ui/panels/production/CraftingUI.h"
#include "ui/panels/production/crafting/SlotCrafting.h"

using namespace game;

namespace {

class CraftingPanelTest : public testsupport::BuildingKindsFixture {
protected:
    // Island 1 with its kiln "b_07" built, the food kiln "b_09" placed and built, and a player high enough
    // for every tool of both.
    void SetUp() override {
        Start();
        State("b_07").level = 1;
        if (MapManager::Instance()->GetBuildingById("b_09") == nullptr)
            Place<CraftingBuilding>("b_09", BuildingKind::Crafting, 1, {6, 2});
        State("b_09").level = 1;
        DataWrapperInfo::SetLevel(12);
        DataWrapperInfo::SetMaxInventory(10000);
        DataWrapperInfo::SetMaxFood(100);
    }

    static void Materials(const std::string& tool, int times = 1) {
        for (const CountObject& need : ConfigWrapperItem::GetToolData(tool)->requirements)
            DataWrapperItem::AddItem(need.id, need.count * times);
    }
    static CraftingUI& Panel(const std::string& building) {
        CraftingUI* panel = CraftingUI::Instance();
        panel->Init(building);
        return *panel;
    }
    // Crafts through the panel as the second tap on a card does, with the materials at hand; the new entry
    // (the latest stamp of the tool), valid until the island's queue changes again.
    static ToolState* CraftIn(CraftingUI& panel, const std::string& tool) {
        Materials(tool);
        panel.currentToolDrag = tool;
        panel.ConfirmCrafting();
        ToolState* made = nullptr;
        for (ToolState* entry : panel.Queue())
            if (entry->id == tool && (made == nullptr || entry->timeStampCreate > made->timeStampCreate))
                made = entry;
        return made;
    }
    static int64_t Left(const ToolState& entry) {
        return DataWrapperTool::EndOf(entry) - TimeManager::UnixTimeNow();
    }
    // Moves an entry's stamp so that `left` seconds remain.
    static void SetLeft(ToolState& entry, int64_t left) {
        entry.timeStampCreate =
            static_cast<int32_t>(TimeManager::UnixTimeNow() + left - DataWrapperTool::CraftSeconds(entry.id));
    }
    SlotCrafting& Slot(CraftingUI& panel, std::size_t i) { return *panel.slot.at(i).Get(); }
};

TEST_F(CraftingPanelTest, TheFirstCraftsOfTheQuickToolsAreShortenedAndLaterOnesTakeTheirFullTime) {
    CraftingUI& food = Panel("b_09");
    ToolState* first = CraftIn(food, "t_08");
    ASSERT_NE(first, nullptr);
    EXPECT_LE(Left(*first), 0) << "done at once";
    ToolState* second = CraftIn(food, "t_08");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Left(*second), DataWrapperTool::CraftSeconds("t_08"));

    CraftingUI& kiln = Panel("b_07");
    ToolState* plank = CraftIn(kiln, "t_02");
    ASSERT_NE(plank, nullptr);
    EXPECT_EQ(Left(*plank), 30);
    const int64_t firstEnd = DataWrapperTool::EndOf(*plank);
    ToolState* another = CraftIn(kiln, "t_02");
    ASSERT_NE(another, nullptr);
    EXPECT_EQ(DataWrapperTool::EndOf(*another) - firstEnd, DataWrapperTool::CraftSeconds("t_02"));
}

TEST_F(CraftingPanelTest, ADropOnAFullQueueCollectsTheReadyEntryFirstAndAFullStorageCraftsNothing) {
    CraftingUI& kiln = Panel("b_07");
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(CraftIn(kiln, "t_03"), nullptr);
    SetLeft(*kiln.Queue().front(), -5);
    DataWrapperTool::SortCraftToolByBuildingId("b_07");
    kiln.SortSlot();
    ASSERT_TRUE(Slot(kiln, 2).IsComplete()) << "the done entry sorts last";

    // Full storage: the toast, the queue and the materials stay.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount());
    Materials("t_06");
    kiln.currentToolDrag = "t_06";
    kiln.OnDrop({kiln.slotCraftZone.Get()});
    EXPECT_EQ(Notice(), GameUtils::GetTranslateText("Max storage"));
    EXPECT_EQ(kiln.Queue().size(), 3u);
    EXPECT_TRUE(DataWrapperTool::GetAllToolStatesById("t_06").empty());
    EXPECT_EQ(DataWrapperItem::GetItem("m_05"), 1) << "nothing was paid";

    // A drop outside both zones does nothing.
    DataWrapperInfo::SetMaxInventory(10000);
    kiln.OnDrop({kiln.btnNext.Get()});
    EXPECT_EQ(DataWrapperItem::GetItem("t_03"), 0);

    // With room: the ready block is collected and the new tool queued.
    kiln.OnDrop({kiln.btnNext.Get(), kiln.center.Get()});
    EXPECT_EQ(DataWrapperItem::GetItem("t_03"), 1);
    const std::vector<ToolState*> queue = kiln.Queue();
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.back()->id, "t_06");
    EXPECT_EQ(DataWrapperItem::GetItem("m_05"), 0);
}

TEST_F(CraftingPanelTest, TheAdRewardSpreadsAlongTheQueueAndTheRestIsDropped) {
    // The workshop "b_05" makes the 15- and 30-minute tools; the ad gives 600 s.
    State("b_05").level = 1;
    DataWrapperInfo::SetLevel(12);
    ASSERT_EQ(FirebaseServiceController::GetAdsReward(CraftingUI::ADS_PLACEMENT).intValue, 600);
    CraftingUI& shop = Panel("b_05");
    ASSERT_NE(CraftIn(shop, "t_11"), nullptr);
    ASSERT_NE(CraftIn(shop, "t_13"), nullptr);
    ToolState* running = shop.Queue().at(0);
    ToolState* queued = shop.Queue().at(1);
    SetLeft(*running, 240);
    queued->timeStampCreate = static_cast<int32_t>(DataWrapperTool::EndOf(*running));
    shop.OnReduceTimeReward();
    std::vector<ToolState*> queue = shop.Queue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_LE(Left(*queue[0]), 0);
    EXPECT_EQ(Left(*queue[1]), 1440);
    EXPECT_EQ(shop.reduceTime, 0);

    // One entry with 200 s left uses 200 s.
    for (ToolState* entry : queue)
        SetLeft(*entry, -10);
    DataWrapperTool::SortCraftToolByBuildingId("b_05");
    while (!shop.Queue().empty())
        DataWrapperTool::HarvestTool(shop.Queue().front());
    ToolState* single = CraftIn(shop, "t_11");
    SetLeft(*single, 200);
    shop.OnReduceTimeReward();
    EXPECT_EQ(Left(*shop.Queue().front()), 0);
    EXPECT_EQ(shop.reduceTime, 400);
}

TEST_F(CraftingPanelTest, FinishingNowCostsAGemPerStartedFiveMinutesAndIsFreeInTheLastHalfMinute) {
    State("b_05").level = 1;
    Listen({ZelMessageType::OnFinishTime});
    struct Case {
        int64_t left;
        int price;
    };
    for (const Case c : {Case{31, 1}, Case{300, 1}, Case{301, 2}, Case{3600, 12}, Case{30, 0}}) {
        SCOPED_TRACE(c.left);
        CraftingUI& shop = Panel("b_05");
        ToolState* entry = CraftIn(shop, "t_13");
        ASSERT_NE(entry, nullptr);
        SetLeft(*entry, c.left);
        shop.SortSlot();
        DataWrapperItem::SetGem(c.price);
        messages.received.clear();
        Slot(shop, 0).OnClickComplete();
        EXPECT_EQ(DataWrapperItem::Gem(), 0) << "exactly enough gems";
        EXPECT_EQ(messages.received.size(), c.price > 0 ? 1u : 0u);
        ASSERT_FALSE(shop.Queue().empty());
        EXPECT_LE(Left(*shop.Queue().front()), 0) << "done";
        DataWrapperTool::HarvestTool(shop.Queue().front());
    }

    // Short of gems: the entry stays and the purchase reason is kept.
    CraftingUI& shop = Panel("b_05");
    ToolState* entry = CraftIn(shop, "t_13");
    SetLeft(*entry, 900);
    shop.SortSlot();
    DataWrapperItem::SetGem(2);
    Slot(shop, 0).OnClickComplete();
    EXPECT_EQ(DataWrapperItem::Gem(), 2);
    EXPECT_EQ(Left(*shop.Queue().front()), 900);
    EXPECT_EQ(PlayerPrefController::DemandIAP(), "finish_time");
}

TEST_F(CraftingPanelTest, CancellingAWaitingEntryGivesItsMaterialsBackMovesLaterOnesAndIsSaved) {
    CraftingUI& kiln = Panel("b_07");
    ASSERT_NE(CraftIn(kiln, "t_03"), nullptr);
    ASSERT_NE(CraftIn(kiln, "t_04"), nullptr);
    ASSERT_NE(CraftIn(kiln, "t_06"), nullptr);
    kiln.SortSlot();
    EXPECT_FALSE(Shown(Slot(kiln, 1).btnComplete));
    EXPECT_TRUE(Shown(Slot(kiln, 1).btnCancel)) << "a waiting entry offers only the cancel";
    const int32_t lastStart = kiln.Queue()[2]->timeStampCreate;
    Slot(kiln, 1).OnClickCancel();
    EXPECT_EQ(DataWrapperItem::GetItem("m_05"), 2);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 1);
    const std::vector<ToolState*> queue = kiln.Queue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[1]->id, "t_06");
    EXPECT_EQ(queue[1]->timeStampCreate, lastStart - DataWrapperTool::CraftSeconds("t_04"));

    // After a restart from the files the entry is still gone and the materials still held.
    auto* data = ManagerContainer::FindManager<DataController>();
    ASSERT_TRUE(data->CheckSaveData(true)) << "the cancel marked the record and the island for saving";
    data->WaitForPendingWrites();
    data->LoadData();
    data->LoadAllMap();
    data->InitializeWrappers(); // as the start does: the accessors read the record just loaded
    EXPECT_TRUE(DataWrapperTool::GetAllToolStatesById("t_04").empty());
    EXPECT_EQ(DataWrapperItem::GetItem("m_05"), 2);
}

TEST_F(CraftingPanelTest, CollectingChecksOneUnitOfRoomAndAFullTableKeepsTheFoodAndShowsTheTable) {
    CraftingUI& food = Panel("b_09");
    ASSERT_NE(CraftIn(food, "t_08"), nullptr); // the first is done at once
    food.SortSlot();
    ASSERT_TRUE(Slot(food, 0).IsComplete());
    DataWrapperInfo::SetMaxFood(DataWrapperItem::FoodCount());
    engine.RunSeconds(0.6); // the opening tween ends: the panel may close
    EXPECT_FALSE(Slot(food, 0).Harvest());
    EXPECT_EQ(Notice(), GameUtils::GetTranslateText("Dining table is full"));
    EXPECT_EQ(food.Queue().size(), 1u) << "the food stays in the queue";
    engine.RunSeconds(0.6);
    EXPECT_FALSE(food.IsOpen());

    CraftingUI& kiln = Panel("b_07");
    SetLeft(*CraftIn(kiln, "t_03"), -1);
    kiln.SortSlot();
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount() + 1);
    const int exp = DataWrapperInfo::Exp();
    EXPECT_TRUE(Slot(kiln, 0).Harvest()) << "one short of full still takes one";
    EXPECT_EQ(DataWrapperItem::GetItem("t_03"), 1);
    EXPECT_GT(DataWrapperInfo::Exp() + DataWrapperInfo::Level(), exp);
    EXPECT_TRUE(kiln.Queue().empty());
}

TEST_F(CraftingPanelTest, WithOneBuiltKilnNextAndPreviousReopenIt) {
    State("b_09").level = 0;
    if (MapManager::Instance()->GetBuildingById("b_05") != nullptr) State("b_05").level = 0;
    CraftingUI& kiln = Panel("b_07");
    kiln.OnClickGoToNextHouse();
    EXPECT_EQ(kiln.idBuilding, "b_07");
    EXPECT_TRUE(kiln.IsOpen());
    kiln.OnClickGoToPreviousHouse();
    EXPECT_EQ(kiln.idBuilding, "b_07");
    EXPECT_TRUE(kiln.IsOpen());

    // Two built kilns: next wraps around.
    State("b_09").level = 1;
    kiln.OnClickGoToNextHouse();
    const std::string next = kiln.idBuilding;
    EXPECT_NE(next, "b_07");
    kiln.OnClickGoToNextHouse();
    kiln.OnClickGoToNextHouse();
    EXPECT_EQ(kiln.idBuilding, next);
}

TEST_F(CraftingPanelTest, TheBubbleCollectsADoneToolAndAnnouncesItOneFrameLater) {
    auto* kiln = dynamic_cast<CraftingBuilding*>(MapManager::Instance()->GetBuildingById("b_07"));
    ASSERT_NE(kiln, nullptr);
    CraftingUI& panel = Panel("b_07");
    ToolState* block = CraftIn(panel, "t_03");
    ASSERT_NE(block, nullptr);
    SetLeft(*block, 10);
    kiln->SortSlot();
    HarvestTool& bubble = *kiln->listHarvest.at(0).Get();
    bubble.OnClickHarvest();
    EXPECT_EQ(DataWrapperItem::GetItem("t_03"), 0) << "not done yet";
    SetLeft(*block, -1);
    Listen({ZelMessageType::OnCollectToolCraft});
    bubble.OnClickHarvest();
    EXPECT_EQ(DataWrapperItem::GetItem("t_03"), 1);
    EXPECT_TRUE(panel.Queue().empty());
    EXPECT_TRUE(messages.received.empty()) << "sent in the next frame";
    Frames(2);
    EXPECT_EQ(messages.received.size(), 1u);
}

} // namespace
