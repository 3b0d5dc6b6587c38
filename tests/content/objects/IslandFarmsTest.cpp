// Farm plots on island 1: the seed picker's drag over the plots, the growth stages, the tap rules with the
// harvest bubble and the crop cutter, a full storage's crop pile, the gem skip, the first plot's hint, and
// saved crops the content does not know.
#include "PlacedObjectsFixture.h"
#include "core/clock/TimeManager.h"
#include "core/ids/Constants.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperLoot.h"
#include "data/accessors/island/DataWrapperPlant.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/FarmState.h"
#include "data/records/saved/LootState.h"
#include "data/records/sheets/PlantData.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperPlant.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/services/RemoteContent.h"
#include "engine/ui/canvas/Image.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/Material.h"
#include "engine/world2d/SpriteLibrary.h"
#include "engine/world2d/SpriteRenderer.h"
#include "objects/farms/Farm.h"
#include "objects/farms/HarvestCropUI.h"
#include "objects/farms/PlantCatalogue.h"
#include "objects/farms/PlantDetail.h"
#include "objects/farms/PlantElement.h"
#include "objects/farms/PlantingUI.h"
#include "objects/loot/Loot.h"
#include "world/harvest/HarvestMineralUI.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Three free 2 x 2 plots side by side on the screen (one row of the screen, each two cells along x - y).
constexpr engine::Vector2Int kPlots[] = {{0, 6}, {2, 4}, {4, 2}};

// Shared steps for the farm tests. A test starts the island, places plots, plants through the seed
// picker and ripens by force, then reads the outcome from the plot, its crop sprite, the saved
// records and the player's items. StartFarming has to run first, because the other helpers work on
// the live map, camera and scene.
class IslandFarmsTest : public testsupport::PlacedObjectsFixture {
protected:
    // beforeIsland receives the island's saved state, so a test can put farm records there before
    // the map is built from it. The level is set after Start, so a test that needs a locked seed
    // has to lower it after this call.
    void StartFarming(const std::function<void(MapState&)>& beforeIsland = {}) {
        Start(beforeIsland);
        DataWrapperInfo::SetLevel(10); // every crop unlocked
    }
    Farm* PlacePlot(engine::Vector2Int cell) {
        return Place<Farm>(Constants::ID::FARM_ID, MapManager::Instance()->farmParent.Get(), cell);
    }
    // Plants as a seed dragged from the picker does.
    void Plant(Farm* plot, const std::string& plant = "p_01") {
        // The order matters: Show ties the picker to the plot and OnDragPlantElement makes the
        // seed the current one. TryPlanting is given no plant id, so the seed has to be current by
        // then. No finger lifts here to close the picker, so it is hidden by hand.
        PlantingUI* picker = PlantingUI::Instance();
        picker->Show(plot);
        picker->OnDragPlantElement(plant, nullptr);
        plot->TryPlanting();
        picker->gameObject()->SetActive(false);
        Frames(1);
    }
    // ForceComplete alone is not taken as enough: the plot gets 1.5 seconds to notice that its
    // crop is due before CanHarvest is checked. A failed ASSERT in a helper leaves only the
    // helper, so the calling test would still run on.
    void Ripen(Farm* plot) {
        plot->ForceComplete();
        engine.RunSeconds(1.5);
        ASSERT_TRUE(plot->CanHarvest);
    }
    // The id must be one the table knows, since the pointer is dereferenced without a check. The
    // result refers to the table's own row, so a test that edits the row sees its edit here too.
    static const PlantData& Row(const std::string& plant) { return *ConfigWrapperPlant::GetPlantData(plant); }
    // The expected sprite is loaded through the catalogue's address for the stage, so tests name a
    // plant and a stage number and no asset path. Stages run from 0 for a fresh crop to 2 for a
    // ripe one in these tests.
    static engine::SpritePtr Stage(const std::string& plant, int stage) {
        return engine::SpriteLibrary::Current().Load(PlantCatalogue::StageAddress(plant, stage));
    }
    // A missing renderer and a switched-off one both give null, so comparing with nullptr asks
    // whether the player sees a crop, not whether a sprite is still assigned to a hidden object.
    static engine::SpritePtr CropLook(Farm* plot) {
        engine::SpriteRenderer* crop = plot->cropSprite.Get();
        return crop != nullptr && crop->gameObject()->activeSelf() ? crop->sprite : nullptr;
    }
    // The middle of the plot's touch shape on the screen.
    static engine::Vector2 ScreenOfPlot(Farm* plot) {
        // The point depends on where the camera stands at the moment of the call. Take it after
        // the camera has come to rest, or the finger will land beside the plot.
        const engine::Vector3 at = plot->gameObject()->GetComponent<engine::Collider2D>()->bounds().center;
        return Camera()->WorldToScreenPoint(at).XY();
    }
    static void LookAtPlots() {
        // Centres the view near the middle plot, whose origin is {2, 4}, so that the outer two are
        // in reach of a drag as well. Only x and y change; the camera keeps its z. A glide still
        // running would move the view away again, so callers let it end first.
        const engine::Vector3 middle = CellMiddle({3, 5});
        const engine::Vector3 eye = Camera()->transform().position();
        Camera()->transform().SetPosition({middle.x, middle.y + 0.5f, eye.z});
    }
    static PlantElement* Seed(const std::string& plant) {
        // Searches the scene for the picker's entries, so the picker has to be shown before.
        // Without a match the result is null, which the tests assert against before they touch the
        // seed.
        for (PlantElement* element : engine::Engine::Current().FindObjectsOfType<PlantElement>())
            if (element->id == plant) return element;
        return nullptr;
    }
};

TEST_F(IslandFarmsTest, ASeedDraggedOverThePlotsPlantsEachEmptyOneAndSkipsAPlantedOne) {
    StartFarming();
    struct Case {
        const char* name;
        bool middlePlanted;
        int planted;
    };
    // With the middle plot holding p_02, a drag over all three can plant only two p_01, so both
    // the count of planted plots and the rise of the achievement are 2 and not 3.
    const Case cases[] = {{"three empty plots", false, 3}, {"a planted plot in between", true, 2}};
    std::vector<Farm*> plots;
    for (const engine::Vector2Int cell : kPlots)
        plots.push_back(PlacePlot(cell));
    for (Farm* plot : plots)
        ASSERT_NE(plot, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same three plots. Clearing them by index removes the crops the first
        // case planted; otherwise the second would find no empty plot at all.
        for (Farm* plot : plots)
            DataWrapperPlant::HarvestPlant(plot->index);
        if (c.middlePlanted) Plant(plots[1], "p_02");
        // The achievement keeps counting from case to case, so its start value is read anew each
        // time. The first case adds 3, and the second expects 2 on top of that higher value.
        const int started = DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, "p_01")->count;
        const int seeds = DataWrapperItem::GetItem(Row("p_01").reward.id);

        PlantingUI::Instance()->Show(plots[0]);
        engine.RunSeconds(1.1); // the camera's glide
        LookAtPlots();
        PlantElement* seed = Seed("p_01");
        ASSERT_NE(seed, nullptr);
        // The screen points are collected only now, with the glide over and the camera placed. The
        // path goes through the plots in their order on the screen, so the finger has to cross the
        // middle one to reach the last.
        std::vector<engine::Vector2> path;
        for (Farm* plot : plots)
            path.push_back(ScreenOfPlot(plot));
        Drag(ScreenOf(seed->gameObject()), path);

        int planted = 0;
        for (Farm* plot : plots)
            planted += plot->PlantId() == "p_01" ? 1 : 0;
        EXPECT_EQ(planted, c.planted);
        EXPECT_EQ(plots[1]->PlantId(), c.middlePlanted ? "p_02" : "p_01");
        EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, "p_01")->count,
                  started + c.planted);
        EXPECT_EQ(DataWrapperItem::GetItem(Row("p_01").reward.id), seeds) << "planting is free";
        EXPECT_FALSE(PlantingUI::Instance()->gameObject()->activeSelf())
            << "the picker closes as the finger lifts";
        EXPECT_EQ(PlantingUI::Instance()->CurrentPlantId, "");
    }
}

TEST_F(IslandFarmsTest, WithAOneMinuteCropTheStagesSwitchAtThirtyAndSixtySeconds) {
    StartFarming();
    // The table hands out const rows, so the cast is what allows the shorter time. harvestTime
    // counts minutes: 1 gives 60 seconds, with the middle stage due at half of that, 30. It is set
    // before planting so that the whole growth uses it.
    auto* row = const_cast<PlantData*>(ConfigWrapperPlant::GetPlantData("p_01"));
    row->harvestTime = 1;
    Farm* plot = PlacePlot(kPlots[0]);
    ASSERT_NE(plot, nullptr);
    Plant(plot);
    const int32_t planted = plot->farmState()->timeStampPlant;
    // Runs frames until the game clock is the given number of seconds past the planting stamp.
    // Time only moves forward, so the calls must come with rising values; one for a moment already
    // gone would just run the two extra frames.
    auto at = [&](int seconds) {
        while (TimeManager::UnixTimeNow() - planted < seconds)
            Frames(1);
        Frames(2); // the task's next tick
    };
    // The samples lie on both sides of each switch: 25 and 35 around 30, 55 and 61 around 60. The
    // distance leaves room for the extra frames without crossing the next switch.
    at(25);
    EXPECT_EQ(CropLook(plot), Stage("p_01", 0));
    at(35);
    EXPECT_EQ(CropLook(plot), Stage("p_01", 1));
    EXPECT_FALSE(plot->CanHarvest);
    at(55);
    EXPECT_EQ(CropLook(plot), Stage("p_01", 1));
    at(61);
    EXPECT_EQ(CropLook(plot), Stage("p_01", 2));
    EXPECT_TRUE(plot->CanHarvest);
}

TEST_F(IslandFarmsTest, ARipeCropHarvestedWithAFullStorageDropsOneOfItsRewardAsACropPile) {
    StartFarming();
    Farm* plot = PlacePlot(kPlots[0]);
    ASSERT_NE(plot, nullptr);
    Plant(plot);
    Ripen(plot);
    const CountObject reward = Row("p_01").reward;
    // With a sheet count of 1 the check for a pile of one would prove nothing, as the full reward
    // would look the same.
    ASSERT_GT(reward.count, 1);
    // A limit equal to what is already stored leaves no room, which is what sends the harvest to
    // the ground.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount());
    const int held = DataWrapperItem::GetItem(reward.id);
    const std::size_t piles = DataWrapperInfo::CurrentMap()->loots.size();

    plot->TryHarvest(true);
    Frames(2);
    ASSERT_EQ(DataWrapperInfo::CurrentMap()->loots.size(), piles + 1);
    // This refers to an element of the island's loot list, so it is valid only until that list
    // changes. Its last use comes before the second harvest below.
    const LootState& pile = DataWrapperInfo::CurrentMap()->loots.back();
    EXPECT_EQ(pile.id, Constants::ID::LOOT_CROP);
    ASSERT_EQ(pile.items.size(), 1u);
    EXPECT_EQ(pile.items[0].id, reward.id);
    EXPECT_EQ(pile.items[0].count, 1) << "one, whatever the sheet count";
    EXPECT_LE(IsometricPathFinding::GetRadiusDistance(pile.position.ToVector2Int(), plot->OriginPos), 10);
    EXPECT_EQ(DataWrapperItem::GetItem(reward.id), held);
    EXPECT_FALSE(plot->HasPlant());
    EXPECT_FALSE(plot->CanHarvest);
    EXPECT_EQ(CropLook(plot), nullptr);

    // With room the whole reward goes into the storage.
    DataWrapperInfo::SetMaxInventory(DataWrapperItem::InventoryCount() + 1);
    Plant(plot);
    Ripen(plot);
    plot->TryHarvest(true);
    // One free place was enough for a reward of more than one. A crop is stored whole as long as
    // the storage is not full, even if that takes it past the limit.
    EXPECT_EQ(DataWrapperItem::GetItem(reward.id), held + reward.count);
}

// One plot is led through its states in order: empty, growing, ripe with a fresh bubble, ripe with
// a faded bubble, harvested. Each step starts from what the step before left, so they cannot be
// reordered.
TEST_F(IslandFarmsTest, TheTapRulesOfAPlot) {
    StartFarming();
    Farm* plot = PlacePlot(kPlots[0]);
    ASSERT_NE(plot, nullptr);

    plot->OnClick();
    ASSERT_NE(PlantingUI::ExistingInstance(), nullptr);
    EXPECT_TRUE(PlantingUI::ExistingInstance()->gameObject()->activeSelf())
        << "an empty plot opens the seeds";
    PlantingUI::ExistingInstance()->gameObject()->SetActive(false);

    Plant(plot);
    plot->OnClick();
    EXPECT_TRUE(Shown(plot->plantDetailPanel)) << "a growing crop shows its name and time";
    EXPECT_EQ(plot->textNamePlant.Get()->text.get(), GameUtils::GetTranslateText("name_p_01"));
    // Nothing is tapped in this time, so the panel has to close by itself within 4.5 seconds.
    engine.RunSeconds(4.5);
    EXPECT_FALSE(Shown(plot->plantDetailPanel));

    Ripen(plot);
    HarvestMineralUI* bubble = plot->harvestUI.Get();
    plot->OnClick();
    EXPECT_TRUE(bubble->IsShown());
    EXPECT_TRUE(bubble->IsActive());
    ASSERT_NE(HarvestCropUI::ExistingInstance(), nullptr);
    EXPECT_TRUE(HarvestCropUI::ExistingInstance()->gameObject()->activeSelf()) << "the cutter is offered";
    // Hidden by hand so that the later check means something: if the cutter is active again after
    // the next tap, that tap must have brought it back.
    HarvestCropUI::ExistingInstance()->gameObject()->SetActive(false);

    // A faded bubble only wakes, with the cutter offered again.
    bubble->Deactivate();
    Frames(1);
    plot->OnClick();
    Frames(1);
    EXPECT_TRUE(bubble->IsActive());
    EXPECT_TRUE(plot->HasPlant());
    EXPECT_TRUE(HarvestCropUI::ExistingInstance()->gameObject()->activeSelf());

    // An active one confirms.
    const int held = DataWrapperItem::GetItem(Row("p_01").reward.id);
    plot->OnClick();
    Frames(2);
    EXPECT_FALSE(plot->HasPlant());
    EXPECT_EQ(DataWrapperItem::GetItem(Row("p_01").reward.id), held + Row("p_01").reward.count);
}

TEST_F(IslandFarmsTest, TheCropCutterPulledOffItsButtonHarvestsTheRipePlotsItPassesOver) {
    StartFarming();
    std::vector<Farm*> plots;
    for (const engine::Vector2Int cell : kPlots)
        plots.push_back(PlacePlot(cell));
    // The outer plots are planted and ripened first, because each Ripen lets 1.5 seconds pass. The
    // middle one is planted last and is never forced, so it is still growing when the cutter
    // passes.
    Plant(plots[0]);
    Plant(plots[2]);
    Ripen(plots[0]);
    Ripen(plots[2]);
    Plant(plots[1]); // still growing
    // A tap on any ripe plot brings up the cutter. The wait that follows lets the camera's
    // movement end before the view is set by hand.
    plots[0]->OnClick();
    engine.RunSeconds(1.1);
    LookAtPlots();
    HarvestCropUI* cutter = HarvestCropUI::ExistingInstance();
    ASSERT_TRUE(cutter != nullptr && cutter->gameObject()->activeSelf());
    engine.RunSeconds(0.6); // the button's opening
    std::vector<engine::Vector2> path;
    for (Farm* plot : plots)
        path.push_back(ScreenOfPlot(plot));
    // The drag has to start on the cutter's own button, so its place is read after the camera has
    // settled and the button has opened.
    Drag(ScreenOf(cutter->popupCutter.Get()), path);

    EXPECT_FALSE(plots[0]->HasPlant());
    EXPECT_TRUE(plots[1]->HasPlant()) << "a growing crop is passed over";
    EXPECT_FALSE(plots[2]->HasPlant());
    EXPECT_FALSE(cutter->gameObject()->activeSelf()) << "the cutter goes as the finger lifts";
}

TEST_F(IslandFarmsTest, TheSkipIsFreeFromThirtySecondsDownAndOnlyAPaidOneAnnouncesTheFinish) {
    StartFarming();
    Listen({ZelMessageType::OnFinishTime});
    struct Case {
        int left;
        int gems;
        int paid;
        bool ends;
        bool finishTime;
    };
    // The limit is tested from both sides. With 30 seconds left the skip costs nothing and stays
    // silent, with 31 it costs one gem and sends the message, and with 31 and no gem nothing ends.
    const Case cases[] = {{30, 3, 0, true, false}, {31, 3, 1, true, true}, {31, 0, 0, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("left " + std::to_string(c.left) + " with " + std::to_string(c.gems) + " gems");
        // Each case gets a plot of its own, so a crop finished by one cannot affect the next. The
        // table may therefore not have more cases than kPlots has cells.
        Farm* plot = PlacePlot(kPlots[n++]);
        ASSERT_NE(plot, nullptr);
        Plant(plot);
        // Moves the planting back so that exactly c.left seconds remain. For a crop of 10 minutes
        // and 31 seconds left the stamp is now - 600 + 31, a planting 569 seconds ago.
        plot->farmState()->timeStampPlant =
            TimeManager::UnixTimeNow() - Row("p_01").harvestTime * 60 + c.left;
        DataWrapperItem::SetGem(c.gems);
        PlayerPrefController::SetDemandIAP("");
        const int finishes = messages.Count(ZelMessageType::OnFinishTime);
        plot->OnClickComplete();
        EXPECT_EQ(DataWrapperItem::Gem(), c.gems - c.paid);
        EXPECT_EQ(plot->CanHarvest, c.ends);
        // A finished skip leaves the stamp at 1, a time so long past that any crop is due. The
        // refused case must keep its real stamp.
        EXPECT_EQ(plot->farmState()->timeStampPlant == 1, c.ends);
        EXPECT_EQ(messages.Count(ZelMessageType::OnFinishTime), finishes + (c.finishTime ? 1 : 0));
        if (c.finishTime) {
            EXPECT_EQ(
                messages.Last(ZelMessageType::OnFinishTime)->Payload<ZelMessageType::OnFinishTime>().kind,
                "farm");
        }
        // A refused skip notes finish_time as what the player wanted gems for. The value was
        // cleared before the tap, so it cannot come from an earlier case.
        EXPECT_EQ(PlayerPrefController::DemandIAP(), c.ends ? "" : "finish_time");
    }
}

TEST_F(IslandFarmsTest, OnlyTheFirstPlotOfTheIslandGetsTheHintAndATapOnAPlotEndsIt) {
    StartFarming();
    Listen({ZelMessageType::OnBuildHouse});
    Farm* first = PlacePlot(kPlots[0]);
    Farm* second = PlacePlot(kPlots[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Indices start at 1 and follow the order of placing. The saved records and the lookups by
    // index rely on these numbers.
    EXPECT_EQ(first->index, 1);
    EXPECT_EQ(second->index, 2);
    EXPECT_NE(first->hintInstance.Get(), nullptr);
    EXPECT_EQ(second->hintInstance.Get(), nullptr);
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, Constants::ID::FARM_ID)->count,
              2);
    ASSERT_NE(messages.Last(ZelMessageType::OnBuildHouse), nullptr);
    // The level in this message is not a growth stage: for the second plot it is 2, the same as
    // the number of plots built so far.
    EXPECT_EQ(messages.Last(ZelMessageType::OnBuildHouse)->Payload<ZelMessageType::OnBuildHouse>().level, 2);

    // The tap goes to the plot without the hint on purpose. It shows that the hint ends through
    // the completed tutorial and not through a tap on its own plot.
    second->OnClick();
    Frames(1);
    EXPECT_TRUE(DataWrapperTutorialDialog::IsPassiveTutorialCompleted(Farm::PLOT_HINT_ID));
    EXPECT_EQ(first->hintInstance.Get(), nullptr) << "the hint goes when the tutorial is done";
}

TEST_F(IslandFarmsTest, SavedCropsRestoreTheirStageAndAnIdTheContentDoesNotKnowIsRefused) {
    StartFarming([](MapState& island) {
        // The two records differ only in place, index and plant id. Both carry the stamp 1, long
        // past any growth time, so a crop missing on the second plot can only be due to its id.
        for (int i = 0; i < 2; ++i) {
            FarmState plot;
            plot.index = i + 1;
            plot.position = Vector2IntSerializable(kPlots[i]);
            plot.plantId = i == 0 ? "p_01" : "../../Icons/ss_001";
            plot.timeStampPlant = 1;
            island.farmStates.push_back(plot);
        }
    });
    engine.RunSeconds(1.5);
    const std::vector<Farm*> plots = MapManager::Instance()->GetAllFarmOnMap();
    ASSERT_EQ(plots.size(), 2u);
    // The order of the map's list is not relied on; the saved index tells which plot is which.
    Farm* known = plots[0]->index == 1 ? plots[0] : plots[1];
    Farm* unknown = plots[0]->index == 1 ? plots[1] : plots[0];
    EXPECT_TRUE(known->CanHarvest);
    EXPECT_EQ(CropLook(known), Stage("p_01", 2));

    EXPECT_TRUE(log.Contains("../../Icons/ss_001"));
    // HasPlant is false although PlantId still returns the saved text. To learn whether a crop
    // stands on a plot, ask HasPlant and not whether the id is empty.
    EXPECT_FALSE(unknown->HasPlant());
    EXPECT_FALSE(unknown->CanHarvest);
    EXPECT_EQ(CropLook(unknown), nullptr);
    EXPECT_EQ(unknown->PlantId(), "../../Icons/ss_001") << "the record is kept as it was";
    unknown->OnClick();
    EXPECT_TRUE(PlantingUI::ExistingInstance()->gameObject()->activeSelf()) << "the plot takes a new seed";
}

TEST_F(IslandFarmsTest, ASeedAboveThePlayersLevelIsGreyWithItsUnlockLevelAndCannotBeDragged) {
    StartFarming();
    Farm* plot = PlacePlot(kPlots[0]);
    ASSERT_NE(plot, nullptr);
    // One level below the unlock is the closest case that must still be locked. It is set before
    // Show, so the picker opens with the lowered level.
    DataWrapperInfo::SetLevel(Row("p_02").unlockLevel - 1);
    PlantingUI* picker = PlantingUI::Instance();
    picker->Show(plot);
    Frames(1);
    PlantElement* locked = Seed("p_02");
    PlantElement* open = Seed("p_01");
    ASSERT_NE(locked, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(locked->icon.Get()->material, engine::Material::Grey());
    EXPECT_EQ(locked->textAmount.Get()->text.get(),
              GameUtils::GetTranslateText("unlock_at_level", {std::to_string(Row("p_02").unlockLevel)}));
    EXPECT_NE(open->icon.Get()->material, engine::Material::Grey());
    EXPECT_EQ(open->textAmount.Get()->text.get(),
              std::to_string(DataWrapperItem::GetItem(Row("p_01").reward.id)));

    locked->OnDrag();
    EXPECT_EQ(picker->CurrentPlantId, "");
    EXPECT_FALSE(picker->IsPlanting());
    locked->OnClick();
    EXPECT_FALSE(Shown(locked->selection)) << "a locked seed is not selected";
    EXPECT_TRUE(picker->popupDetail.Get()->gameObject()->activeSelf()) << "but its detail shows";
    // The same call on an unlocked seed is the counterpart: it sets the current plant and hides
    // the seed list, so the refusal above comes from the lock and not from the way the test calls
    // OnDrag.
    open->OnDrag();
    EXPECT_EQ(picker->CurrentPlantId, "p_01");
    EXPECT_TRUE(picker->IsPlanting());
    EXPECT_FALSE(Shown(picker->popupSeed));
}

} // namespace
