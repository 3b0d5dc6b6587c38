// The production buildings on island 1: the kiln's queue bubbles and its Working and Idle, the panels that
// open once a building is built, the cooking pots, and the dining table's plates and eating scene.
#include "BuildingKindsFixture.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/records/saved/ToolState.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/world2d/Camera.h"
#include "objects/buildings/production/CookingBuilding.h"
#include "objects/buildings/production/CraftingBuilding.h"
#include "objects/buildings/production/EatingBuilding.h"
#include "objects/buildings/production/HarvestTool.h"
#include "objects/buildings/production/SalvageBuilding.h"
#include "ui/panels/production/CookingUI.h"
#include "ui/panels/production/CraftingUI.h"
#include "ui/panels/production/EatingUI.h"
#include "ui/panels/production/salvage/SalvageUI.h"
#include "world/camera/CameraController.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"

#include <cmath>

using namespace game;

namespace {

// These tests drive production buildings through saved state and the clock: they change a queue, a
// pot list or a level, let the engine run, and compare what the building shows. Most changes are
// picked up by a check that repeats while the engine runs, so a test runs 1.1 seconds before it
// looks at bubbles or animations. Craft and QueueChanged are separate so that a test can alter the
// queue with or without announcing it. Start has to come before the lookups, since the kiln and
// the table are found on the map.
class IslandProductionBuildingsTest : public testsupport::BuildingKindsFixture {
protected:
    // Starts one craft in the kiln with its materials at hand, as the crafting panel does.
    static ToolState* Craft(const std::string& tool) {
        // Adds the full list of requirements first, so that the craft does not depend on what the
        // inventory held before.
        for (const CountObject& need : ConfigWrapperItem::GetToolData(tool)->requirements)
            DataWrapperItem::AddItem(need.id, need.count);
        return DataWrapperTool::CraftTool(tool);
    }
    static void QueueChanged() {
        ManagerContainer::FindManager<MessageManager>()->SendMessage(
            Message::Of<ZelMessageType::OnAlterCrafting>());
    }
    // Uses at(), so an index beyond the kiln's bubbles throws instead of reading outside the list.
    static HarvestTool& Bubble(const CraftingBuilding& kiln, std::size_t i) {
        return *kiln.listHarvest.at(i).Get();
    }
    // A panel that was not created yet counts as closed, so the question can be asked before the
    // first tap.
    template <class Panel> static bool Open() {
        const Panel* panel = Panel::ExistingInstance();
        return panel != nullptr && panel->IsOpen();
    }
};

TEST_F(IslandProductionBuildingsTest, TheKilnShowsItsQueueWorksWhileItRunsAndIdlesAfter) {
    Start();
    auto* kiln = dynamic_cast<CraftingBuilding*>(MapManager::Instance()->GetBuildingById("b_07"));
    ASSERT_NE(kiln, nullptr);
    ASSERT_GE(kiln->listHarvest.size(), 3u);
    // Sets the saved level directly, without LevelUp; the kiln's next check works from the saved
    // state.
    State("b_07").level = 1;
    engine.RunSeconds(1.1);
    EXPECT_TRUE(Playing(*kiln, BuildingObject::IDLE)) << "an empty queue";

    // A 5-minute and a 10-minute craft: two bound bubbles, the third hidden; the waiting one shows from its
    // start on.
    const std::string firstId = Craft("t_04")->id;
    // The id is copied at once. The returned pointer leads into a list that can move when another
    // craft is added, so it must not be kept across calls.
    const std::string secondId = Craft("t_05")->id;
    QueueChanged();
    engine.RunSeconds(1.1);
    EXPECT_EQ(Bubble(*kiln, 0).toolState()->id, firstId);
    EXPECT_EQ(Bubble(*kiln, 1).toolState()->id, secondId);
    // Two crafts leave the third bubble unbound, and an unbound bubble returns null.
    EXPECT_EQ(Bubble(*kiln, 2).toolState(), nullptr);
    EXPECT_TRUE(Bubble(*kiln, 0).gameObject()->activeSelf());
    EXPECT_FALSE(Bubble(*kiln, 1).gameObject()->activeSelf()) << "not started yet";
    EXPECT_FALSE(Bubble(*kiln, 2).gameObject()->activeSelf());
    EXPECT_TRUE(kiln->isCrafting);
    EXPECT_TRUE(Playing(*kiln, BuildingObject::WORKING));

    // The first is done: the next check moves it behind the running one, and the kiln keeps working.
    AdvanceClock(300);
    // 300 seconds are the 5 minutes of the first craft, so it is complete while the 10-minute one
    // has just begun.
    engine.RunSeconds(1.1);
    EXPECT_EQ(Bubble(*kiln, 0).toolState()->id, secondId);
    EXPECT_EQ(Bubble(*kiln, 1).toolState()->id, firstId);
    // A finished craft stays bound with no time remaining and its complete panel on, until it is
    // collected.
    EXPECT_EQ(Bubble(*kiln, 1).GetTimeRemain(), 0);
    EXPECT_TRUE(Bubble(*kiln, 1).panelComplete.Get()->activeSelf());
    EXPECT_TRUE(Playing(*kiln, BuildingObject::WORKING));

    // Both done and not collected: idle.
    AdvanceClock(600);
    // Another 600 seconds finish the second craft. Finished entries alone do not keep the kiln
    // working.
    engine.RunSeconds(1.1);
    EXPECT_FALSE(kiln->isCrafting);
    EXPECT_TRUE(Playing(*kiln, BuildingObject::IDLE));
}

TEST_F(IslandProductionBuildingsTest, BubblesFollowTheQueueEvenWhenNoChangeWasAnnounced) {
    Start();
    auto* kiln = dynamic_cast<CraftingBuilding*>(MapManager::Instance()->GetBuildingById("b_07"));
    State("b_07").level = 1;
    // Enough entries that the island's list moves in memory, and one collected, all without the message.
    for (const char* tool : {"t_04", "t_05", "t_06"})
        Craft(tool);
    // No message was sent, so the bubbles can only be right if the repeated check binds them anew
    // from the list.
    engine.RunSeconds(1.1);
    EXPECT_EQ(Bubble(*kiln, 2).toolState()->id, "t_06");
    // Takes t_04 from the front. The others move up: t_05 to bubble 0, t_06 to bubble 1, and
    // bubble 2 loses its craft.
    DataWrapperTool::HarvestTool(DataWrapperTool::GetCraftingToolsByBuildingId("b_07").front());
    engine.RunSeconds(1.1);
    EXPECT_EQ(Bubble(*kiln, 0).toolState()->id, "t_05");
    EXPECT_EQ(Bubble(*kiln, 2).toolState(), nullptr);
}

TEST_F(IslandProductionBuildingsTest, PanelsOpenOnceBuiltWithTheCameraMoveAndTheCaveKilnAtLevelZero) {
    Start();
    // Two levels, so that the building still has an upgrade to offer when it is tapped at level 0.
    AddBuildingRows(R"({"id":"b_17","level":1,"unlockLevel":1},{"id":"b_17","level":2,"unlockLevel":1})");
    auto* salvage = Place<SalvageBuilding>("b_17", BuildingKind::Salvage, 0);
    salvage->OnClick();
    EXPECT_FALSE(Open<SalvageUI>()) << "an unbuilt salvage building never opens its panel";
    EXPECT_TRUE(UpgradePanelOpen());
    UpgradeHouseUI::Instance()->gameObject()->SetActive(false);

    // The tap reads the saved level, so changing it is enough to switch from the upgrade panel to
    // the salvage panel.
    State("b_17").level = 1;
    salvage->OnClick();
    EXPECT_TRUE(Open<SalvageUI>());
    EXPECT_EQ(SalvageUI::ExistingInstance()->idBuilding, "b_17");
    // The camera reaches its size over time, so the zoom is compared only after the move has had
    // 1.1 seconds.
    engine.RunSeconds(1.1);
    EXPECT_NEAR(CameraController::Instance()->MainCamera()->orthographicSize, 5.0f, 1e-3);
    SalvageUI::ExistingInstance()->gameObject()->SetActive(false);

    auto* cave = Place<CraftingBuilding>("b_121", BuildingKind::Crafting, 0, {5, 2});
    cave->OnClick();
    EXPECT_TRUE(Open<CraftingUI>()) << "the cave's kiln opens at level 0";
    EXPECT_EQ(CraftingUI::ExistingInstance()->idBuilding, "b_121");
}

TEST_F(IslandProductionBuildingsTest, TheCookingBuildingWorksWhileAPotIsFreeAndOpensItsPanel) {
    Start();
    AddBuildingRows(R"({"id":"b_22","level":1,"unlockLevel":1})");
    auto* cooking = Place<CookingBuilding>("b_22", BuildingKind::Cooking, 1);
    // The slider is the index of the first free pot, or the number of pots when none is free, and
    // the building works while that index is below the count. With {15, 0} and {3, 0} the first
    // pot is taken and the second free: 1 is below 2, so it works. Once the second pot has a time
    // set, the index becomes 2 and it idles. An empty list gives 0 of 0, which is also idle.
    struct Case {
        std::vector<CookingState> pots;
        int slider;
        bool works;
    };
    const int32_t now = TimeManager::UnixTimeNow();
    for (const Case& c : {Case{{{15, 0}, {3, 0}}, 1, true}, Case{{{15, 0}, {3, now}}, 2, false},
                          Case{{{15, 0}, {15, 0}}, 2, false}, Case{{{0, 0}}, 0, true}, Case{{}, 0, false}}) {
        State("b_22").cookingStates = c.pots;
        engine.RunSeconds(1.1);
        EXPECT_EQ(cooking->GetIndexSlider(), c.slider) << c.pots.size() << " pots";
        EXPECT_EQ(cooking->CanCook(), c.works);
        EXPECT_TRUE(Playing(*cooking, c.works ? BuildingObject::WORKING : BuildingObject::IDLE));
    }
    // The last case left the building without pots, so this also shows that the panel opens with
    // an empty list.
    cooking->OnClick();
    EXPECT_TRUE(Open<CookingUI>());
    EXPECT_EQ(CookingUI::ExistingInstance()->idBuilding, "b_22");
}

TEST_F(IslandProductionBuildingsTest, TheTableShowsAPlatePerFoodAndSeatsTheCharactersWhoCanEat) {
    Start();
    auto* table = dynamic_cast<EatingBuilding*>(MapManager::Instance()->GetBuildingById("b_10"));
    ASSERT_NE(table, nullptr);
    State("b_10").level = 1;
    table->LevelUp();
    // Three foods are added below, so the food limit must leave room for three plates.
    ASSERT_GE(DataWrapperInfo::MaxFood(), 3);
    // Counts the active children, because plates that are not in use stay in the scene switched
    // off.
    auto platesShown = [table] {
        int shown = 0;
        engine::GameObject* placement = table->activeFoodPlacement.Get();
        for (std::size_t i = 0; i < placement->childCount(); ++i)
            shown += placement->GetChild(i)->activeSelf() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(platesShown(), 0);
    DataWrapperItem::AddItem("t_07", 3);
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnCollectToolCraft>());
    EXPECT_EQ(platesShown(), 3);
    // Unlike the adding above, no message is sent after the removal, and the plates must still
    // follow at once.
    DataWrapperItem::RemoveItem("t_07", 1);
    EXPECT_EQ(platesShown(), 2) << "eating one leaves two";

    // Karl eats; Lara cannot; Franklin is locked until he is unlocked.
    auto& characters = CharacterController::Instance()->characters;
    // The order matters: the index of a character in this list is also the index of the seat.
    ASSERT_EQ(characters.size(), 3u);
    Character* karl = characters[0].Get();
    Character* lara = characters[1].Get();
    Character* franklin = characters[2].Get();
    // Without a locked Franklin the first meal would seat him, and the comparison before and after
    // unlocking would show nothing.
    ASSERT_FALSE(DataWrapperCharacter::IsCharacterUnlocked(franklin->characterName));
    lara->canEat = false;
    // Positions are taken before the meal, since staying put is the sign that a character was left
    // out.
    const engine::Vector3 laraAt = lara->transform().position();
    const engine::Vector3 franklinAt = franklin->transform().position();
    engine::GameObject* seats = table->eatingPos.Get();
    table->Eat();
    EXPECT_EQ(karl->transform().position(), seats->GetChild(0)->transform().position());
    EXPECT_TRUE(karl->IsPlaying(PlayerAnimation::Eat));
    EXPECT_EQ(lara->transform().position(), laraAt);
    EXPECT_EQ(franklin->transform().position(), franklinAt) << "his seat stays empty";

    DataWrapperCharacter::UnlockCharacter(static_cast<int>(franklin->characterName));
    table->Eat();
    // Franklin takes seat 2 although Lara's seat 1 is empty: those left out do not shift the
    // others forward.
    EXPECT_EQ(franklin->transform().position(), seats->GetChild(2)->transform().position());
    EXPECT_EQ(lara->transform().position(), laraAt);

    table->OnClick();
    EXPECT_TRUE(Open<EatingUI>());
}

} // namespace
