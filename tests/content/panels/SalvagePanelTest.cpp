// The salvage panel on a salvage yard placed on island 1: the first salvage of a tool without materials,
// energy and gem requirements, tap salvaging, reward draws and broken reward tables, the ad cut, the
// collections from a slot, from the map and in the tutorial, and the panel's closing around its reward box.
#include "BuildingKindsFixture.h"
#include "core/clock/TimeManager.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/records/saved/ToolState.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperResource.h"
#include "data/tables/SalvageRewardTable.h"
#include "engine/base/Random.h"
#include "engine/input/InputSimulator.h"
#include "engine/world2d/Camera.h"
#include "objects/buildings/production/HarvestTool.h"
#include "objects/buildings/production/SalvageBuilding.h"
#include "progression/rewards/PopupGift.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/TutorialTaps.h"
#include "ui/panels/buildmenu/BuildingUI.h"
#include "ui/panels/production/crafting/ToolUI.h"
#include "ui/panels/production/salvage/SalvageSlotCrafting.h"
#include "ui/panels/production/salvage/SalvageToolDetails.h"
#include "ui/panels/production/salvage/SalvageUI.h"
#include "ui/panels/shortfall/ResourceMissingMultiple.h"
#include "world/camera/CameraController.h"

#include <cmath>

using namespace game;

namespace {

// Every draw in [min, max) gives the chosen number.
class ChosenDraw : public engine::Random {
public:
    using engine::Random::Range;
    // The bounds are ignored, so a test must pick a draw that lies within them. The using
    // declaration above keeps the base class's other overloads visible, which this override would
    // otherwise hide.
    std::int32_t Range(std::int32_t, std::int32_t) override { return draw; }
    // Left at 0, the draw falls into a table's first set, provided its first rate is above 0.
    std::int32_t draw = 0;
};

// Tests typically queue a tool with SalvageIn, shift its end with SetLeft and then call SortSlot,
// so the slots show the changed entries before one is harvested. The panel is a singleton and the
// queue belongs to the yard's building id, so panel and map bubbles work on the same entries.
class SalvagePanelTest : public testsupport::BuildingKindsFixture {
protected:
    // Island 1 with the salvage yard "b_17" built, a player high enough for its tools and a roomy storage.
    void SetUp() override {
        Start();
        yard = Place<SalvageBuilding>("b_17", BuildingKind::Salvage, 1);
        ASSERT_NE(yard, nullptr);
        DataWrapperInfo::SetLevel(12);
        DataWrapperInfo::SetMaxInventory(10000);
        // The generator is handed over as a plain pointer to a member of the fixture, so it has to
        // be taken out again before the fixture is destroyed.
        engine::Random::SetInstance(&chosen);
    }
    // Without this, the global generator would still point at chosen after the fixture is gone,
    // and the next draw would use a dead object.
    void TearDown() override { engine::Random::SetInstance(nullptr); }

    // Each call runs Init for the yard again but returns the same object, so references from
    // earlier calls stay usable.
    static SalvageUI& Panel() {
        SalvageUI* panel = SalvageUI::Instance();
        panel->Init("b_17");
        return *panel;
    }
    // Throws when no card matches, which fails the test with the tool's name instead of handing
    // back a null card.
    static ToolUI& Card(SalvageUI& panel, const std::string& tool) {
        for (const auto& element : panel.toolElements)
            if (ToolUI* card = element.Get(); card != nullptr && card->ID == tool) return *card;
        throw std::runtime_error("no card for " + tool);
    }
    static SalvageSlotCrafting& Slot(SalvageUI& panel, std::size_t i) { return *panel.slot.at(i).Get(); }
    // Adds the full cost of one salvage on top of what is already held, so two calls pay for two
    // salvages.
    static void Materials(const std::string& tool) {
        for (const CountObject& need : ConfigWrapperItem::GetToolData(tool)->requirements)
            DataWrapperItem::AddItem(need.id, need.count);
    }
    // A tool salvaged on this island before: its next salvage needs its materials.
    static void SalvagedBefore(const std::string& tool) {
        // The achievement's count decides whether a salvage is the tool's first; 1 is enough to
        // end the free start.
        DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, tool)->count = 1;
    }
    // Sets the dragged tool as a drop on the yard would and confirms. The new entry is taken from
    // the back of the queue; null means that the queue is empty.
    static ToolState* SalvageIn(SalvageUI& panel, const std::string& tool) {
        Materials(tool);
        panel.currentToolDrag = tool;
        panel.ConfirmCrafting();
        return panel.Queue().empty() ? nullptr : panel.Queue().back();
    }
    // An entry ends at its start plus its craft time, so the start is solved from the wanted end.
    // With a craft time of 600 s and left = 200, the start becomes 400 s ago. A left of -1 puts
    // the end one second in the past, which makes the entry done.
    static void SetLeft(ToolState& entry, int64_t left) {
        entry.timeStampCreate =
            static_cast<int32_t>(TimeManager::UnixTimeNow() + left - DataWrapperTool::CraftSeconds(entry.id));
    }
    // Null both when the popup was never created and when it exists but is hidden, so a null
    // result means that no shortfall is on screen.
    static const ResourceMissingMultiple* MissingItems() {
        const ResourceMissingMultiple* popup = ResourceMissingMultiple::ExistingInstance();
        return popup != nullptr && popup->gameObject()->activeSelf() ? popup : nullptr;
    }
    // Turns the items into pairs that can be compared with ==. The order is kept, so the
    // comparison checks it too.
    static std::vector<std::pair<std::string, int>> Listed(const std::vector<CountObject>& items) {
        std::vector<std::pair<std::string, int>> listed;
        for (const CountObject& item : items)
            listed.emplace_back(item.id, item.count);
        return listed;
    }
    // A press anywhere, as the player claims an opened reward box.
    void PressAnywhere() {
        // Touch down and up fall in separate frames, so the input code sees a press and then a
        // release.
        engine::InputSimulator::TouchDown({4, 4});
        Frames(1);
        engine::InputSimulator::TouchUp({4, 4});
        Frames(1);
    }

    SalvageBuilding* yard = nullptr;
    ChosenDraw chosen;
};

using Items = std::vector<std::pair<std::string, int>>;

TEST_F(SalvagePanelTest, TheFirstSalvageOfAToolNeedsNoMaterialsAndTheSecondAsksForThem) {
    SalvageUI& panel = Panel();
    // The tool costs three m_02 and one m_05, as the shortfall below shows. With a single m_02
    // held, the free first start takes that one and leaves m_05 at 0.
    DataWrapperItem::AddItem("m_02", 1);
    const int stored = DataWrapperItem::InventoryCount();
    panel.currentToolDrag = "t_70";
    panel.ConfirmCrafting();
    ASSERT_EQ(panel.Queue().size(), 1u) << "started with one of its four materials";
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 0);
    EXPECT_EQ(DataWrapperItem::GetItem("m_05"), 0) << "never below 0";
    EXPECT_EQ(DataWrapperItem::InventoryCount(), stored - 1) << "only what was held leaves the storage";
    EXPECT_EQ(MissingItems(), nullptr);

    // currentToolDrag still holds t_70. The first start has been counted, so the full cost applies
    // now, and as nothing is held any more all of it is missing.
    panel.ConfirmCrafting();
    EXPECT_EQ(panel.Queue().size(), 1u);
    const ResourceMissingMultiple* missing = MissingItems();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(Listed(missing->missingItems), (Items{{"m_02", 3}, {"m_05", 1}}));

    // Buying them starts the salvage.
    DataWrapperItem::SetGem(1000);
    // The purchase resumes the refused salvage by itself; no further confirm is needed to fill the
    // second place in the queue.
    ResourceMissingMultiple::ExistingInstance()->OnClickBuy();
    EXPECT_EQ(panel.Queue().size(), 2u);
}

TEST_F(SalvagePanelTest, EnergyOpensTheEnergyTabWheneverAnotherRequirementIsShort) {
    SalvagedBefore("t_69");
    SalvageUI& panel = Panel();
    DataWrapperItem::AddItem(DataWrapperItem::ENERGY, 100);
    // Energy and m_04 are covered by this, which leaves m_01 as the only shortage. The energy tab
    // is expected to open all the same.
    DataWrapperItem::AddItem("m_04", 2);
    panel.currentToolDrag = "t_69";
    panel.ConfirmCrafting();
    EXPECT_TRUE(panel.Queue().empty());
    const BuildingUI* menu = BuildingUI::ExistingInstance();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->gameObject()->activeSelf()) << "with energy to spare";
    EXPECT_EQ(menu->currentTab(), BuildingUI::TAB_ENERGY);
    ASSERT_NE(MissingItems(), nullptr);
    EXPECT_EQ(Listed(MissingItems()->missingItems), (Items{{"m_01", 3}})) << "energy is never bought there";

    // Everything held: it starts and takes its energy.
    const int energy = DataWrapperItem::Energy();
    DataWrapperItem::AddItem("m_01", 3);
    // The refusal left currentToolDrag in place, so confirming again retries the same tool.
    panel.ConfirmCrafting();
    EXPECT_EQ(panel.Queue().size(), 1u);
    EXPECT_EQ(DataWrapperItem::Energy(), energy - 5);
}

TEST_F(SalvagePanelTest, WithOneToolsDetailsShowingATapOnAnotherCardSalvagesThatOne) {
    SalvagedBefore("t_69");
    SalvagedBefore("t_70");
    // Only t_70 can be paid for. An entry in the queue therefore shows that the tapped card was
    // salvaged, not the tool whose details were open.
    Materials("t_70");
    SalvageUI& panel = Panel();
    panel.OnClickElement(Card(panel, "t_69"));
    EXPECT_TRUE(panel.Queue().empty()) << "the first tap shows the details";
    ASSERT_TRUE(panel.toolDetail.Get()->gameObject()->activeSelf());
    panel.OnClickElement(Card(panel, "t_70"));
    ASSERT_EQ(panel.Queue().size(), 1u);
    EXPECT_EQ(panel.Queue().front()->id, "t_70");
    // The details move on to the tapped tool as well.
    EXPECT_EQ(panel.toolDetail.Get()->nameText.Get()->text, GameUtils::GetTranslateText("name_t_70"));
}

TEST_F(SalvagePanelTest, TheDrawTakesTheFirstRateAboveItAndATableShortOfAHundredGivesItsLastSet) {
    ResourceData table;
    table.id = "r_test";
    // Rates are running totals, not single chances: draws 0 to 49 belong to the first set and 50
    // to 99 to the second, an even split.
    table.randomRates = {50, 100};
    table.randomRewards = {CountArray{{CountObject("m_01", 1)}}, CountArray{{CountObject("m_02", 2)}}};
    EXPECT_EQ(SalvageRewardTable::Problem(table), "");
    struct Case {
        int draw;
        const char* id;
    };
    // The cases sit on both sides of the limit. The rate must be greater than the draw, so 50
    // passes the first rate of 50 and lands on the second set.
    for (const Case c : {Case{0, "m_01"}, Case{49, "m_01"}, Case{50, "m_02"}, Case{99, "m_02"}}) {
        SCOPED_TRACE(c.draw);
        chosen.draw = c.draw;
        EXPECT_EQ(Listed(SalvageSlotCrafting::CalculateReward(table)), (Items{{c.id, c.draw < 50 ? 1 : 2}}));
        // The slot and the map bubble have to draw alike, so both are checked with the same
        // number.
        EXPECT_EQ(Listed(SalvageHarvestTool::CalculateReward(table)), (Items{{c.id, c.draw < 50 ? 1 : 2}}));
    }
    EXPECT_FALSE(log.Contains("SalvageRewardTable"));

    // A last rate of 90 leaves the draws 90 to 99 without a set. The 95 drawn below is above both
    // rates and falls back to the last set, m_02.
    table.randomRates = {60, 90};
    EXPECT_NE(SalvageRewardTable::Problem(table), "");
    chosen.draw = 95;
    EXPECT_EQ(Listed(SalvageSlotCrafting::CalculateReward(table)), (Items{{"m_02", 2}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "r_test"), 1);

    // Lists of different lengths never read past the shorter one.
    table.randomRates = {60, 90, 100};
    EXPECT_NE(SalvageRewardTable::Problem(table), "");
    // Draw 92 passes 60 and 90 and stops at 100, the third rate, but there are only two sets. The
    // index is held to the last one, so m_02 comes out.
    EXPECT_EQ(Listed(SalvageRewardTable::SetFor(table, 92)), (Items{{"m_02", 2}}));
}

TEST_F(SalvagePanelTest, ABrokenRewardTableIsReportedWhenTheSheetsLoad) {
    SalvageRewardTable::CheckTables();
    EXPECT_FALSE(log.Contains("cannot serve every draw")) << "the shipped tables serve every draw";

    std::string sheet = engine::Resources::LoadText("Config/ConfigResources").value_or("[]");
    const std::string rates = "\"randomRates\": [60, 90, 100]";
    // Stops here if the sheet no longer contains this text, because std::string::replace throws on
    // a position of npos.
    ASSERT_NE(sheet.find(rates), std::string::npos);
    // Takes away the third rate while the three sets stay, which makes the lists unequal in
    // length.
    sheet.replace(sheet.find(rates), rates.size(), "\"randomRates\": [60, 90]");
    auto& remote = engine::CloudRemoteConfig::Current();
    // The sheet has to go through all three steps in this order: a value set on the server counts
    // only once it has been fetched and then activated.
    remote.SetServerValue("ConfigResources", sheet);
    remote.FetchAsync(0, {});
    remote.ActivateAsync({});
    Frames(2);
    if (auto* firebase = FirebaseServiceController::Instance()) {
        // Set before the reload, so that the config loader can take the activated remote sheet.
        // The error expected below shows that it did, since only that sheet is broken.
        firebase->isTestMode = false;
        firebase->hasCompleteInitFirebase = true;
    }
    // CheckTables works on the tables already loaded, so the reload has to come before it.
    ConfigWrapperResource::Instance()->LoadConfig();
    SalvageRewardTable::CheckTables();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "reward table r_901 of t_69 cannot serve every draw"), 1)
        << "two rates for three sets";
}

TEST_F(SalvagePanelTest, TheAdCutIsTheFirstEntrysTimeLeftTakenOnceForTheWholeQueue) {
    // The reward of 600 s is deliberately larger than the 200 s left on the first entry, so the
    // limit on the cut becomes visible.
    ASSERT_EQ(FirebaseServiceController::GetAdsReward(SalvageUI::ADS_PLACEMENT).intValue, 600);
    SalvageUI& panel = Panel();
    ASSERT_NE(SalvageIn(panel, "t_70"), nullptr);
    ASSERT_NE(SalvageIn(panel, "t_69"), nullptr);
    std::vector<ToolState*> queue = panel.Queue();
    SetLeft(*queue[0], 200);
    // The queue works one entry at a time, so the second is made to start exactly where the first
    // one ends.
    queue[1]->timeStampCreate = static_cast<int32_t>(DataWrapperTool::EndOf(*queue[0]));
    const int32_t first = queue[0]->timeStampCreate;
    const int32_t second = queue[1]->timeStampCreate;
    // The cut is the smaller of 600 and the 200 s left. Both start times move back by those 200 s,
    // which keeps the entries joined end to start.
    panel.OnReduceTimeReward();
    // The first is done now and sorts behind the other.
    EXPECT_EQ(DataWrapperTool::GetAllToolStatesById("t_70").at(0)->timeStampCreate, first - 200);
    EXPECT_EQ(DataWrapperTool::GetAllToolStatesById("t_69").at(0)->timeStampCreate, second - 200)
        << "the rest of the reward is not carried over";
}

TEST_F(SalvagePanelTest, ADoneSlotCollectsOnlyWithRoomAndTheBoxClosed) {
    SalvageUI& panel = Panel();
    ASSERT_NE(SalvageIn(panel, "t_70"), nullptr);
    ASSERT_NE(SalvageIn(panel, "t_70"), nullptr);
    for (ToolState* done : panel.Queue())
        SetLeft(*done, -1);
    // The entries were changed behind the panel's back; sorting binds the slots to them again, and
    // only then does slot 0 read as complete.
    panel.SortSlot();
    ASSERT_TRUE(Slot(panel, 0).IsComplete());

    // The limit equals what is stored, so there is no room at all.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount());
    EXPECT_FALSE(Slot(panel, 0).Harvest());
    EXPECT_EQ(Notice(), GameUtils::GetTranslateText("Max storage"));
    EXPECT_EQ(panel.Queue().size(), 2u) << "nothing is drawn, the entry stays done";

    // One unit of room is enough for a set of any size; the box shows it and the entry goes.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount() + 1);
    chosen.draw = 80;
    // Level and Exp are folded into one number, so a level-up that starts Exp again from a low
    // value still counts as a gain, as long as Exp stays below 100000.
    const int exp = DataWrapperInfo::Exp() + DataWrapperInfo::Level() * 100000;
    EXPECT_TRUE(Slot(panel, 0).Harvest());
    EXPECT_EQ(panel.Queue().size(), 1u);
    EXPECT_GT(DataWrapperInfo::Exp() + DataWrapperInfo::Level() * 100000, exp);
    ASSERT_TRUE(panel.IsRewardBoxShown());
    EXPECT_EQ(Listed(panel.popupGift.Get()->rewards), (Items{{"m_05", 2}}));
    EXPECT_EQ(DataWrapperItem::GetItem("m_05"), 0) << "the box grants it";
    // The other t_70 is done as well, and the free unit is still there because the box has not
    // granted anything, so the open box is what refuses the harvest.
    EXPECT_FALSE(Slot(panel, 0).Harvest()) << "not while the box shows";
    EXPECT_EQ(panel.Queue().size(), 1u);
}

TEST_F(SalvagePanelTest, ADoneSlotShowsItsRewardTableAndADoneBubbleItsTool) {
    SalvageUI& panel = Panel();
    ASSERT_NE(SalvageIn(panel, "t_69"), nullptr);
    ASSERT_NE(SalvageIn(panel, "t_70"), nullptr);
    for (ToolState* done : panel.Queue())
        SetLeft(*done, -1);
    panel.SortSlot();
    // The panel's slots and the yard's bubbles are separate views of one queue, and each has to be
    // sorted after the entries change.
    yard->SortSlot();
    Frames(3);
    struct Case {
        const char* tool;
        const char* slotIcon;
        const char* bubbleIcon;
    };
    for (const Case c : {Case{"t_69", "Icons/r_901.png", "Icons/r_102.png"},
                         Case{"t_70", "Icons/r_902.png", "Icons/t_70.png"}}) {
        // The bubble's icon cannot be derived from the tool's id alone: t_70 uses its own name,
        // but t_69 uses r_102.
        SCOPED_TRACE(c.tool);
        const auto queue = panel.Queue();
        // Both entries ended at the same moment, so their order is looked up by id instead of
        // assumed. Slot and bubble are then read at the same index as the queue entry.
        const std::size_t i = queue[0]->id == c.tool ? 0 : 1;
        ASSERT_EQ(queue[i]->id, c.tool);
        const engine::Image* slotIcon = Slot(panel, i).icon.Get();
        ASSERT_TRUE(slotIcon != nullptr && slotIcon->sprite != nullptr);
        EXPECT_EQ(slotIcon->sprite->address, c.slotIcon);
        const engine::Image* bubbleIcon = yard->listHarvest.at(i).Get()->iconComplete.Get();
        ASSERT_TRUE(bubbleIcon != nullptr && bubbleIcon->sprite != nullptr);
        EXPECT_EQ(bubbleIcon->sprite->address, c.bubbleIcon);
    }
}

TEST_F(SalvagePanelTest, CancellingAWaitingSalvageIsSaved) {
    SalvageUI& panel = Panel();
    ASSERT_NE(SalvageIn(panel, "t_70"), nullptr);
    ASSERT_NE(SalvageIn(panel, "t_69"), nullptr);
    panel.SortSlot();
    auto* data = ManagerContainer::FindManager<DataController>();
    // Saves what the two starts left pending, so that the true returned further down can come only
    // from the cancel.
    data->CheckSaveData(true);
    // Slot 1 holds t_69, which waits behind the running t_70.
    Slot(panel, 1).OnClickCancel();
    EXPECT_EQ(panel.Queue().size(), 1u);
    EXPECT_TRUE(data->CheckSaveData(true)) << "the cancel marked the island for saving";
}

TEST_F(SalvagePanelTest, AResultCollectedOnTheMapOpensThePanelForTheBoxAndTheNextCloseIsImmediate) {
    SalvageUI& first = Panel();
    ToolState* entry = SalvageIn(first, "t_70");
    ASSERT_NE(entry, nullptr);
    SetLeft(*entry, -1);
    // The panel is closed first, so that the collection really starts from the map and has to open
    // it.
    first.gameObject()->SetActive(false);
    yard->SortSlot();
    // The list holds the bubbles by a more general type; the cast also checks that the yard made a
    // salvage bubble.
    auto* bubble = dynamic_cast<SalvageHarvestTool*>(yard->listHarvest.at(0).Get());
    ASSERT_NE(bubble, nullptr);
    chosen.draw = 10;
    bubble->OnClickHarvest();

    SalvageUI* panel = SalvageUI::ExistingInstance();
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->idBuilding, "b_17");
    EXPECT_TRUE(panel->IsRewardBoxShown());
    // The entry leaves the queue on collection, before the box has granted the reward.
    EXPECT_TRUE(panel->Queue().empty());
    engine.RunSeconds(1.1);
    EXPECT_NEAR(CameraController::Instance()->MainCamera()->orthographicSize, SalvageUI::MAP_ZOOM, 1e-3);

    panel->Close();
    EXPECT_TRUE(panel->IsOpen()) << "a close while the box shows does nothing";
    // Gives the box time to finish opening, so the press claims the reward.
    engine.RunSeconds(3);
    PressAnywhere();
    EXPECT_EQ(DataWrapperItem::GetItem("m_03"), 3) << "the first set, granted by the box";
    EXPECT_FALSE(panel->IsOpen()) << "the box's continue closes the panel at once";

    // The immediate close applied to that one opening from the map. Opened through Init, the panel
    // is still open right after Close and gone 0.6 s later.
    panel->Init("b_17");
    engine.RunSeconds(0.6);
    panel->Close();
    EXPECT_TRUE(panel->IsOpen()) << "later closes animate";
    engine.RunSeconds(0.6);
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(SalvagePanelTest, TheTutorialCollectionGivesOneM24WithAFullStorageAndCountsItAtOnce) {
    SalvageUI& panel = Panel();
    ToolState* entry = SalvageIn(panel, "t_69");
    ASSERT_NE(entry, nullptr);
    SetLeft(*entry, -1);
    panel.SortSlot();
    // With no room left, an ordinary harvest from the slot would be refused, as the slot test
    // above shows.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount());
    // The tutorial reaches the first slot through the panel's seam.
    ISalvageSlotTaps* taps = Seam<ISalvageSlotTaps>::ExistingInstance();
    ASSERT_EQ(taps, &panel);
    taps->HarvestFirstSlotOnTut();
    // The tutorial's collection removes the entry in spite of the full storage.
    EXPECT_TRUE(panel.Queue().empty());
    ASSERT_TRUE(panel.IsRewardBoxShown());
    EXPECT_EQ(Listed(panel.popupGift.Get()->rewards), (Items{{"m_24", 1}}));
    // The quest count rises at the collection while the item itself waits for the box, so a quest
    // can see the m_24 before the storage does.
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::ReceiveItem, "m_24")->count, 1);
    EXPECT_EQ(DataWrapperItem::GetItem("m_24"), 0) << "not granted before the box does";
}

} // namespace
