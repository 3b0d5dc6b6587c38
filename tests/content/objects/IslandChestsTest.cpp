// Chests on island 1: the panel's chance list and bubbles, the price, the opening view and the rewards it
// grants exactly once, and the chest leaving the map.
#include "MineralVariantsFixture.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/ResourceState.h"
#include "engine/input/InputSimulator.h"
#include "engine/io/DataFolder.h"
#include "engine/ui/canvas/Text.h"
#include "objects/minerals/MineralChest.h"
#include "ui/panels/chest/BubbleChest.h"
#include "ui/panels/chest/ChestElement.h"
#include "ui/panels/chest/OpenChest.h"
#include "ui/panels/chest/OpenChestPanel.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Drives a chest the way a player does: the catalogue row is rewritten first, a chest is placed
// and clicked, and the panel is then read or pressed. The helpers reach the panel through its
// existing instance, so a test clicks a chest before it uses them. Opening takes the price at
// once, but the rewards stay owed until a pause or a press after 4 s hands them over, and the
// tests step engine time to either side of that limit. Balances are compared with values read
// before the opening.
class IslandChestsTest : public testsupport::MineralVariantsFixture {
protected:
    // A chest on a free cell near the workers.
    MineralChest* PlaceChest(const std::string& id = "r_002") {
        // The offset of one picks the middle of the free 3 x 3 block: a block starting at (4, 6)
        // puts the chest at (5, 7). The cast gives null when the placed object is no chest, which
        // is why the callers assert the result.
        const engine::Vector2Int at = FreeBlock({3, 3}) + engine::Vector2Int{1, 1};
        return dynamic_cast<MineralChest*>(Place(id, at));
    }
    // One press of the finger, anywhere.
    void Press() {
        // Down and up each get a frame of their own, so the game sees the finger held in one frame
        // and lifted in the next.
        engine::InputSimulator::TouchDown({10, 10});
        Frames(1);
        engine::InputSimulator::TouchUp({10, 10});
        Frames(1);
    }
    static std::string RateOf(std::size_t row) {
        // at() throws on a row beyond the panel's elements. A switched-off row is reported as
        // "hidden" whatever text it still carries, so an old rate cannot pass for a shown one.
        ChestElement* element = OpenChestPanel::ExistingInstance()->elements.at(row).Get();
        return element->gameObject()->activeSelf() ? std::string(element->rateText.Get()->text) : "hidden";
    }
    static OpenChest* View() { return OpenChestPanel::ExistingInstance()->popupOpen.Get(); }

    // Nine reward lists of one item each, m_01 x 1 ... m_09 x 9, and the rates given.
    static void NineLists(ResourceData& row, std::vector<int> rates) {
        // Fixed rewards are dropped so that only the drawn lists remain. Each count equals its
        // item's number, so a mixed-up row shows a wrong quantity.
        row.rewards.clear();
        row.randomRewards.assign(9, {});
        for (int i = 0; i < 9; ++i)
            row.randomRewards[static_cast<std::size_t>(i)].array = {
                CountObject("m_0" + std::to_string(i + 1), i + 1)};
        row.randomRates = std::move(rates);
    }
};

TEST_F(IslandChestsTest, TheChanceListShowsEachListsShareAndHidesRowsTheChestDoesNotHave) {
    Ready();
    auto row = Row("r_002");
    ASSERT_TRUE(row);
    // Eight rising limits serve nine lists. A share is a limit less the one before it, 20 - 10 =
    // 10%, and the ninth list gets 100 - 80 = 20%.
    NineLists(*row.operator->(), {10, 20, 30, 40, 50, 60, 70, 80});
    MineralChest* chest = PlaceChest();
    ASSERT_NE(chest, nullptr);
    chest->OnClick();
    OpenChestPanel* panel = OpenChestPanel::ExistingInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(RateOf(i), "10%") << "row " << i;
    EXPECT_EQ(RateOf(8), "20%") << "the ninth list takes what the last rate leaves";
    // Row 4 belongs to m_05 x 5 and bubble 2 to m_03 x 3: the index is one below the count.
    EXPECT_EQ(std::string(panel->elements[4].Get()->quantityText.Get()->text), "5");
    EXPECT_EQ(std::string(panel->bubbles[2].Get()->quantityText.Get()->text), "3");
    // A draw of 85 passes every rate and takes the ninth list.
    EXPECT_EQ(Mineral::ChooseRewards(*row.operator->(), 85).at(0).id, "m_09");

    // A chest with five lists: the other rows and bubbles are hidden, never read past the lists.
    row->randomRewards.resize(5);
    // The shares are now 10, 20, 30, 30 and 100 - 90 = 10.
    row->randomRates = {10, 30, 60, 90};
    // The panel was last filled with nine lists, so this second filling must also switch off rows
    // that were showing.
    panel->InitPanel("r_002");
    EXPECT_EQ(RateOf(0), "10%");
    EXPECT_EQ(RateOf(3), "30%");
    EXPECT_EQ(RateOf(4), "10%");
    for (std::size_t i = 5; i < 9; ++i) {
        EXPECT_EQ(RateOf(i), "hidden") << "row " << i;
        EXPECT_FALSE(panel->bubbles[i].Get()->gameObject()->activeSelf()) << "bubble " << i;
    }
}

TEST_F(IslandChestsTest, TheRewardsAreGrantedOnceAcrossAPauseAndAPressAndTheChestLeavesTheMap) {
    Ready();
    auto row = Row("r_002");
    // 5 out of the 20 energy set below leaves 15; a second payment would show as 10.
    row->cost = CountObject(DataWrapperItem::ENERGY, 5);
    // Without random lists the grant is fixed, so the balances can be checked to the exact count.
    row->randomRewards.clear();
    row->randomRates.clear();
    row->rewards = {CountObject("m_01", 4), CountObject(DataWrapperItem::GEM, 3)};
    MineralChest* chest = PlaceChest();
    ASSERT_NE(chest, nullptr);
    // Read while the chest stands, because its harvest record is looked up by this cell after the
    // chest has left.
    const engine::Vector2Int cell = chest->CurrentCellPos();
    // The storage is full: a chest still grants all it holds.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount());
    DataWrapperItem::SetEnergy(20);
    const int material = DataWrapperItem::GetItem("m_01");
    const int gems = DataWrapperItem::Gem();

    chest->OnClick();
    OpenChestPanel* panel = OpenChestPanel::ExistingInstance();
    ASSERT_NE(panel, nullptr);
    panel->OnClickOpen();
    panel->OnClickOpen(); // a second press of the button takes nothing more
    EXPECT_EQ(DataWrapperItem::Energy(), 15);
    ASSERT_TRUE(View()->gameObject()->activeSelf());
    chest->OnClick();
    EXPECT_EQ(DataWrapperItem::Energy(), 15) << "a chest being opened takes no second payment";

    // 3 s and the two frames of the press stay below the 4 s limit.
    engine.RunSeconds(3);
    Press();
    EXPECT_TRUE(View()->gameObject()->activeSelf()) << "a press within 4 s does nothing";
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), material);

    // The rewards are still owed here. The balances are read before the pause ends, so the grant
    // may not wait for the game to resume.
    engine.SetPaused(true);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), material + 4) << "a pause grants what is owed";
    EXPECT_EQ(DataWrapperItem::Gem(), gems + 3);
    engine.SetPaused(false);

    // Together with the 3 s above this passes the 4 s mark.
    engine.RunSeconds(1.2);
    EXPECT_FALSE(chest->gameObject()->activeSelf()) << "the chest leaves the map 4 s after it was paid";
    EXPECT_NE(DataWrapperResource::GetResourceState(cell)->timeStampHarvest, 0);
    EXPECT_EQ(harvests.Count("r_002"), 1);
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::MiningResource, "r_002")->count, 1);

    // The pause has already paid out, so this press has only the view and the panel to close; a
    // second grant would show as material + 8.
    Press();
    EXPECT_FALSE(View()->gameObject()->activeSelf()) << "the press after 4 s leaves the view";
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), material + 4) << "granted once";
    EXPECT_EQ(DataWrapperItem::Gem(), gems + 3);
}

TEST_F(IslandChestsTest, APressAfterFourSecondsGrantsTheRewardsAndWritesThemAtOnce) {
    Ready();
    auto row = Row("r_002");
    // A count of 0 makes the opening free, so the energy balance plays no part.
    row->cost = CountObject(DataWrapperItem::ENERGY, 0);
    row->randomRewards.clear();
    row->randomRates.clear();
    row->rewards = {CountObject("m_02", 2)};
    MineralChest* chest = PlaceChest();
    ASSERT_NE(chest, nullptr);
    const int material = DataWrapperItem::GetItem("m_02");
    chest->OnClick();
    OpenChestPanel::ExistingInstance()->OnClickOpen();
    engine.RunSeconds(4.1);

    auto* data = ManagerContainer::FindManager<DataController>();
    // A forced save that is waited out puts everything up to here into the file, so a later
    // difference comes from the press.
    data->CheckSaveData(true);
    data->WaitForPendingWrites();
    const auto before = engine::DataFolder::ReadAll("data.dat");
    ASSERT_TRUE(before);
    // Only the down half of a press: the grant and the closing are expected on the touch itself,
    // before the finger lifts.
    engine::InputSimulator::TouchDown({10, 10});
    Frames(1);
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), material + 2);
    EXPECT_FALSE(View()->gameObject()->activeSelf());
    // The test asks for no save this time; it only waits for a write that the grant has started.
    data->WaitForPendingWrites();
    const auto after = engine::DataFolder::ReadAll("data.dat");
    ASSERT_TRUE(after);
    EXPECT_NE(*after, *before) << "the grant is written at once, not left to the saver's next round";
    engine::InputSimulator::TouchUp({10, 10});
    Frames(1);
}

TEST_F(IslandChestsTest, AChestThePlayerCannotPayStaysAndALockedOneSaysSo) {
    Ready();
    auto row = Row("r_003");
    // The test never sets the m_01 balance, so it relies on the player holding fewer than 50 at
    // this point.
    row->cost = CountObject("m_01", 50);
    MineralChest* chest = PlaceChest("r_003");
    ASSERT_NE(chest, nullptr);
    chest->OnClick();
    OpenChestPanel::ExistingInstance()->OnClickOpen();
    EXPECT_FALSE(chest->isHarvesting);
    EXPECT_FALSE(View()->gameObject()->activeSelf());
    // Longer than the 4 s after which a paid chest leaves, so one still standing was never opened.
    engine.RunSeconds(5);
    EXPECT_TRUE(Standing(chest));
    EXPECT_EQ(harvests.Count("r_003"), 0);

    auto locked = Row("r_004");
    locked->unlockQuest = "q1_10";
    auto* closed = dynamic_cast<MineralChest*>(Place("r_004", FreeBlock({3, 3}) + engine::Vector2Int{1, 1}));
    ASSERT_NE(closed, nullptr);
    // Closed first, so that the last check can tell whether the click on the locked chest brought
    // the panel up.
    OpenChestPanel::ExistingInstance()->Close();
    closed->OnClick();
    EXPECT_EQ(NoticeText(), GameUtils::GetTranslateText("Not unlocked"));
    EXPECT_FALSE(OpenChestPanel::ExistingInstance()->gameObject()->activeSelf());
}

} // namespace
