// The build menu on island 1 as the player meets it: its tabs, its cards, the objects they put into
// placement and the red dots that mark what is new.
#include "PlacedObjectsFixture.h"
#include "core/ids/Constants.h"
#include "core/input/TouchInputHelper.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperPlant.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperAnimal.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/ui/canvas/Text.h"
#include "objects/animals/Animal.h"
#include "objects/bombs/Bomb.h"
#include "objects/decorations/Decoration.h"
#include "objects/farms/Farm.h"
#include "platform/panels/LoginPanel.h"
#include "platform/panels/SettingPanel.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/TutorialTaps.h"
#include "ui/hud/NotiController.h"
#include "ui/panels/buildmenu/AnimalElement.h"
#include "ui/panels/buildmenu/BombElement.h"
#include "ui/panels/buildmenu/BuildingUI.h"
#include "ui/panels/buildmenu/DecorationElement.h"
#include "ui/panels/buildmenu/EnergyElement.h"
#include "ui/panels/buildmenu/HouseElement.h"
#include "ui/panels/buildmenu/PlacementSpawn.h"
#include "ui/panels/buildmenu/StorageElement.h"
#include "ui/panels/buildmenu/TabAnimal.h"
#include "ui/panels/buildmenu/TabBuilding.h"
#include "ui/panels/buildmenu/TabDecoration.h"
#include "ui/panels/buildmenu/TabEnergy.h"
#include "ui/panels/buildmenu/TabStorage.h"
#include "world/grid/BuildingManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <gtest/gtest.h>

namespace {

using namespace game;

// Helpers to open the menu, reach its cards and build plots. Offered gives the object that hangs
// in placement, and the tests then settle it with Yes or No on MoveObjectUI where the outcome
// matters.
class BuildMenuTest : public testsupport::PlacedObjectsFixture {
protected:
    // Shows the given tab and lets two frames pass so that the page can settle. A missing menu is
    // reported and returned as null, since a function with a return value can't use gtest's fatal
    // assertions.
    BuildingUI* Open(int tab) {
        BuildingUI* menu = BuildingUI::Instance();
        EXPECT_NE(menu, nullptr);
        if (menu != nullptr) menu->Show(tab);
        Frames(2);
        return menu;
    }
    // Needs a menu that has been opened before, because it takes the existing instance. Null
    // stands for a missing page, a missing card or a card without a HouseElement.
    static HouseElement* HouseCard(const std::string& id) {
        auto* page = BuildingUI::ExistingInstance()->Page<TabBuilding>(BuildingUI::TAB_BUILDING);
        engine::GameObject* card = page != nullptr ? page->FindElement(id) : nullptr;
        return card != nullptr ? card->GetComponent<HouseElement>() : nullptr;
    }
    static std::string Text(const engine::WeakRef<engine::Text>& text) {
        return text.Get() != nullptr ? text.Get()->text.get() : std::string();
    }
    // Scans row by row from cell 1,1 and returns the first corner whose whole block is empty. The
    // block stays below 19: for a size of 3 by 3 the last corner tried is 15, covering cells 15 to
    // 17. Without a free block the test is marked failed but goes on with 0,0.
    static engine::Vector2Int FreeBlock(engine::Vector2Int size) {
        const IsometricPathFinding* paths = IsometricPathFinding::Instance();
        for (int y = 1; y + size.y < 19; ++y)
            for (int x = 1; x + size.x < 19; ++x)
                if (paths->IsPositionEmpty({x, y}, size)) return {x, y};
        ADD_FAILURE() << "no free block of " << size.x << " x " << size.y;
        return {0, 0};
    }
    Farm* PlacePlot(engine::Vector2Int cell) {
        return Place<Farm>(Constants::ID::FARM_ID, MapManager::Instance()->farmParent.Get(), cell);
    }
    // The object in placement now, once its template has arrived.
    template <class T> T* Offered() {
        // Three frames let the template load. Null means either that nothing is in placement or
        // that the object there has another type, so tests also use it to show that no offer was
        // made.
        Frames(3);
        const BuildingManager* build = BuildingManager::Instance();
        return build != nullptr && build->State == BuildState::Building
                   ? dynamic_cast<T*>(build->CurrentObject())
                   : nullptr;
    }
};

TEST_F(BuildMenuTest, AwayFromTheFirstIslandOnlyTheEnergyTabIsOffered) {
    Start();
    // Just the stored map number changes; no other island is loaded. The Building tab is asked for
    // below, and the menu must turn to Energy by itself.
    PlayerPrefController::SetCurrentMap(2);
    BuildingUI* menu = Open(BuildingUI::TAB_BUILDING);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentTab(), BuildingUI::TAB_ENERGY);
    for (int i = 0; i < BuildingUI::TAB_COUNT; ++i) {
        EXPECT_EQ(Shown(menu->uiGroups[static_cast<std::size_t>(i)].button), i == BuildingUI::TAB_ENERGY)
            << i;
        EXPECT_EQ(Shown(menu->uiGroups[static_cast<std::size_t>(i)].tab), i == BuildingUI::TAB_ENERGY) << i;
    }
    EXPECT_FALSE(Shown(NotiController::Instance()->noti)) << "the HUD dot belongs to island 1";
}

TEST_F(BuildMenuTest, TheBuildingPageOffersOnlyBuildableTypesNotOnTheIsland) {
    Start();
    Open(BuildingUI::TAB_BUILDING);
    EXPECT_EQ(HouseCard(TabBuilding::NEVER_OFFERED), nullptr) << "never offered, whatever the sheet says";
    for (const BuildingData& row : ConfigWrapperBuilding::GetAllBuildings()) {
        // The plot is left out because its card depends on how many plots there are, not on
        // whether one stands on the island; the next test covers it.
        if (!row.buildable || row.id == Constants::ID::FARM_ID) continue;
        HouseElement* card = HouseCard(row.id);
        if (TabBuilding::HasBuildingOnMap(row.id)) {
            EXPECT_TRUE(card == nullptr || !card->gameObject()->activeSelf()) << row.id;
        } else if (row.id != TabBuilding::NEVER_OFFERED) {
            EXPECT_TRUE(card != nullptr && card->gameObject()->activeSelf()) << row.id;
        }
    }
}

TEST_F(BuildMenuTest, TheFarmCardLocksAtTheLevelsLimitAndGoesAtTheTopLevels) {
    Start();
    DataWrapperInfo::SetLevel(1);
    const int limit = ConfigWrapperLevel::GetLevelData(1)->maxFarm;
    // Leaves room for a row of plots two cells apart plus one spare. With a limit of 3 the block
    // is 8 wide and plots stand at offsets 0, 2 and 4; plots already on the island shorten the
    // row, as the loop starts at their count.
    const engine::Vector2Int at = FreeBlock({2 * limit + 2, 2});
    for (int i = MapManager::Instance()->GetFarmCount(); i < limit; ++i)
        PlacePlot({at.x + 2 * i, at.y});
    ASSERT_EQ(MapManager::Instance()->GetFarmCount(), limit);
    Open(BuildingUI::TAB_BUILDING);
    HouseElement* farm = HouseCard(Constants::ID::FARM_ID);
    ASSERT_NE(farm, nullptr);
    EXPECT_TRUE(farm->gameObject()->activeSelf());
    EXPECT_TRUE(farm->IsLocked());
    EXPECT_TRUE(Shown(farm->lockObj));
    EXPECT_EQ(Text(farm->required),
              GameUtils::GetTranslateText("Level_",
                                          {std::to_string(DataWrapperPlant::GetNextIncreaseFarmLevel())}));

    // The table row is changed in place through the const_cast, and the table is shared, so the
    // old limit has to be put back. With the top limit lowered to the present count, no level can
    // bring more plots, so Init hides the card instead of locking it.
    auto* top = const_cast<LevelData*>(ConfigWrapperLevel::GetMaxLevelData());
    const int topLimit = top->maxFarm;
    top->maxFarm = limit;
    farm->Init();
    EXPECT_FALSE(farm->gameObject()->activeSelf()) << "the top level's limit reached";
    top->maxFarm = topLimit;
}

TEST_F(BuildMenuTest, AConfirmedPlotOffersTheNextBesideItUntilTheLevelsLimit) {
    Start();
    DataWrapperInfo::SetLevel(ConfigWrapperLevel::GetMaxLevel());
    Open(BuildingUI::TAB_BUILDING); // the farm card starts listening
    // Closing the menu must not end the listening: the offer below comes with the menu closed.
    BuildingUI::ExistingInstance()->Close();
    Frames(2);
    const engine::Vector2Int at = FreeBlock({8, 2});
    Farm* first = PlacePlot(at);
    ASSERT_NE(first, nullptr);
    Farm* next = Offered<Farm>();
    ASSERT_NE(next, nullptr) << "the next plot follows a confirmed one";
    // For a plot 2 cells wide at 5,2 the next one is expected at 7,2.
    EXPECT_EQ(next->area.position, (engine::Vector2Int{at.x + first->area.size.x, at.y})) << "on its +x side";

    // Cancelling drops the offered plot and ends the placement, so the null expected further down
    // can't be upset by this one.
    MoveObjectUI::Instance()->No();
    Frames(2);

    // At the level's limit no plot follows.
    auto* row = const_cast<LevelData*>(ConfigWrapperLevel::GetLevelData(DataWrapperInfo::Level()));
    const int limit = row->maxFarm;
    // One above the present count, so the next confirmed plot lands exactly on the limit. With 3
    // plots standing the limit becomes 4, and the fourth must bring no offer. The row is shared
    // table data and is restored below.
    row->maxFarm = MapManager::Instance()->GetFarmCount() + 1;
    PlacePlot({at.x + 4, at.y});
    EXPECT_EQ(Offered<Farm>(), nullptr);
    row->maxFarm = limit;
}

TEST_F(BuildMenuTest, APlotWithEverySideTakenIsFollowedByOneNearTheScreenCentre) {
    Start();
    DataWrapperInfo::SetLevel(ConfigWrapperLevel::GetMaxLevel());
    engine::GameObject* sample = engine.Instantiate(Constants::ID::FARM_ID, nullptr);
    const engine::Vector2Int size = sample->GetComponent<Farm>()->area.size;
    engine::Object::Destroy(sample);
    const engine::Vector2Int at = FreeBlock(size);
    // Every side still free gets a plot first; the farm card does not listen yet.
    for (const engine::Vector2Int side : {engine::Vector2Int{1, 0}, engine::Vector2Int{-1, 0},
                                          engine::Vector2Int{0, -1}, engine::Vector2Int{0, 1}}) {
        // Each side is a whole plot away: for a 2 by 2 plot at 5,5 the neighbours are 7,5, 3,5,
        // 5,3 and 5,7. A cell that is not empty already counts as taken and is skipped.
        const engine::Vector2Int cell{at.x + size.x * side.x, at.y + size.y * side.y};
        if (IsometricPathFinding::Instance()->IsPositionEmpty(cell, size)) PlacePlot(cell);
    }
    ASSERT_EQ(Offered<Farm>(), nullptr);
    Open(BuildingUI::TAB_BUILDING);
    BuildingUI::ExistingInstance()->Close();
    Frames(2);
    PlacePlot(at);
    EXPECT_FALSE(HouseElement::NextFarmCell(at, size).has_value()) << "all four sides taken";
    Farm* next = Offered<Farm>();
    ASSERT_NE(next, nullptr) << "offered all the same, near the middle of the screen";
    // Repeats the search the card is expected to make: start at the cell in the middle of the
    // screen and take an empty one within the search range. The same variable is start and result.
    engine::Vector2Int expected = PlacementSpawn::ScreenCentreCell();
    IsometricPathFinding::Instance()->FindEmptyPosition(expected, size, PlacementSpawn::SEARCH_RANGE,
                                                        expected);
    EXPECT_EQ(next->area.position, expected);
}

TEST_F(BuildMenuTest, ASecondAnimalCostsItsGemsOnlyWhenConfirmed) {
    Start();
    const AnimalData& row = ConfigWrapperAnimal::GetAllAnimals().front();
    DataWrapperInfo::SetLevel(row.unlockLevel);
    Place<Animal>(row.id, MapManager::Instance()->animalParent.Get(), FreeBlock({3, 3}));
    Open(BuildingUI::TAB_ANIMAL);
    AnimalElement* card =
        BuildingUI::ExistingInstance()->Page<TabAnimal>(BuildingUI::TAB_ANIMAL)->FindElement(row.id);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Text(card->textQuantity), "1/2");
    EXPECT_TRUE(Shown(card->buyPanel));
    EXPECT_EQ(Text(card->textPrice), std::to_string(row.gemPerOne));

    // Three gems above the price, so a payment shows as exactly 3 left and a cancelled placement
    // as the full sum. At a price of 10 that is 13, then 3.
    DataWrapperItem::SetGem(row.gemPerOne + 3);
    Seam<IBuildMenuTaps>::ExistingInstance()->SpawnAnimalCard(row.id); // as a tutorial step does
    ASSERT_NE(Offered<Animal>(), nullptr);
    MoveObjectUI::Instance()->No();
    Frames(2);
    EXPECT_EQ(DataWrapperItem::Gem(), row.gemPerOne + 3) << "cancelled: nothing paid";
    EXPECT_EQ(MapManager::Instance()->GetAllAnimalById(row.id).size(), 1u);

    Open(BuildingUI::TAB_ANIMAL);
    card->SpawnAnimal();
    Animal* bought = Offered<Animal>();
    ASSERT_NE(bought, nullptr);
    ASSERT_TRUE(MoveObjectUI::Instance()->IsButtonYesActive());
    MoveObjectUI::Instance()->Yes();
    Frames(2);
    EXPECT_EQ(DataWrapperItem::Gem(), 3);
    EXPECT_EQ(MapManager::Instance()->GetAllAnimalById(row.id).size(), 2u);
    Open(BuildingUI::TAB_ANIMAL);
    EXPECT_FALSE(card->gameObject()->activeSelf()) << "two of a kind: the card goes";
}

TEST_F(BuildMenuTest, APaidAnimalWithoutTheGemsLeavesNoAnimal) {
    Start();
    const AnimalData& row = ConfigWrapperAnimal::GetAllAnimals().front();
    DataWrapperInfo::SetLevel(row.unlockLevel);
    Place<Animal>(row.id, MapManager::Instance()->animalParent.Get(), FreeBlock({3, 3}));
    // One gem short, the closest failing case. The kind is already on the island, so this one
    // would have to be paid.
    DataWrapperItem::SetGem(row.gemPerOne - 1);
    Open(BuildingUI::TAB_ANIMAL);
    BuildingUI::ExistingInstance()
        ->Page<TabAnimal>(BuildingUI::TAB_ANIMAL)
        ->FindElement(row.id)
        ->SpawnAnimal();
    EXPECT_EQ(Offered<Animal>(), nullptr);
    Frames(2);
    // The count covers the whole scene, so a loaded animal left behind unplaced would make it 2.
    // The frames before it give the removal time to take effect.
    EXPECT_EQ(engine.FindObjectsOfType<Animal>().size(), 1u) << "the loaded one was dropped";
    EXPECT_EQ(DataWrapperItem::Gem(), row.gemPerOne - 1);
}

TEST_F(BuildMenuTest, CoinsEqualToTheCostShowGreenAndBuyTheDecoration) {
    Start();
    const DecorationData* row = nullptr;
    for (const DecorationData& d : ConfigWrapperDecoration::GetAllDecorationData())
        if (d.cost.id == DataWrapperItem::COIN && row == nullptr) row = &d;
    ASSERT_NE(row, nullptr);
    DataWrapperInfo::SetLevel(row->unlockLevel);
    // Exactly the cost, to pin the boundary: equal is enough. One coin less turns the held amount
    // red below, for example 99 in red before /100.
    DataWrapperItem::SetCoin(row->cost.count);
    Open(BuildingUI::TAB_BUY_DECOR);
    DecorationElement* card =
        BuildingUI::ExistingInstance()->Page<TabDecoration>(BuildingUI::TAB_BUY_DECOR)->FindElement(row->id);
    ASSERT_NE(card, nullptr);
    const std::string amount = std::to_string(row->cost.count);
    EXPECT_EQ(Text(card->textPrice), "<color=#039519>" + amount + "</color>/" + amount);
    EXPECT_EQ(DecorationElement::PriceText(row->cost, row->cost.count - 1),
              "<color=#E42923>" + std::to_string(row->cost.count - 1) + "</color>/" + amount);
    card->OnClick();
    ASSERT_NE(Offered<Decoration>(), nullptr);
    ASSERT_TRUE(MoveObjectUI::Instance()->IsButtonYesActive());
    MoveObjectUI::Instance()->Yes();
    Frames(2);
    EXPECT_EQ(DataWrapperItem::Coin(), 0);
    EXPECT_EQ(MapManager::Instance()->GetAllDecorOnMapById(row->id).size(), 1u);
}

TEST_F(BuildMenuTest, ABombHeldShowsItsCountAndIsPlacedWithoutGems) {
    Start();
    DataWrapperItem::AddItem("bomb_1", 1);
    DataWrapperItem::SetGem(50);
    BuildingUI* menu = Open(BuildingUI::TAB_ENERGY);
    BombElement* card = nullptr;
    for (BombElement* each : engine.FindObjectsOfType<BombElement>())
        if (each->id == "bomb_1") card = each;
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(Shown(card->panelQuantity));
    EXPECT_FALSE(Shown(card->panelPrice));
    EXPECT_EQ(Text(card->textQuantity), "x1");
    card->OnClick();
    Bomb* bomb = Offered<Bomb>();
    ASSERT_NE(bomb, nullptr);
    // The bomb is checked while still in placement and is not confirmed here; isBought is false
    // for one taken from the held stock, so no gems are due.
    EXPECT_FALSE(bomb->isBought);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(DataWrapperItem::Gem(), 50);
}

TEST_F(BuildMenuTest, ALevelUpUnlockingADecorationLightsItsTabUntilTheTabIsShown) {
    Start();
    const DecorationData& row = ConfigWrapperDecoration::GetAllDecorationData().front();
    DataWrapperInfo::SetLevel(row.unlockLevel);
    ManagerContainer::FindManager<MessageManager>()->SendMessage(Message::Of<ZelMessageType::OnLevelUp>());
    NotiController* dots = NotiController::Instance();
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(NotiController::TabMark(BuildingUI::TAB_BUY_DECOR), 1);
    EXPECT_TRUE(Shown(dots->noti)) << "the HUD's build button";
    // The decoration's own preference goes through two steps here: 1 once it is unlocked and still
    // new, 2 once its page was shown. The tab's mark is separate and falls back to 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(DecorationElement::NEW_PREF) + row.id), 1);

    BuildingUI* menu = Open(BuildingUI::TAB_ENERGY);
    EXPECT_TRUE(Shown(menu->uiGroups[BuildingUI::TAB_BUY_DECOR].noti));
    menu->Tab(BuildingUI::TAB_BUY_DECOR);
    EXPECT_EQ(NotiController::TabMark(BuildingUI::TAB_BUY_DECOR), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(DecorationElement::NEW_PREF) + row.id), 2);
    // The level-up may have marked other tabs as well, so their marks are cleared directly; Energy
    // is left out because it was opened above. The HUD dot is then judged anew when the menu
    // closes.
    for (int tab = 0; tab < BuildingUI::TAB_COUNT; ++tab)
        if (tab != BuildingUI::TAB_ENERGY) engine::PlayerPrefs::SetInt(NotiController::TabPref(tab), 0);
    menu->Close();
    Frames(2);
    EXPECT_FALSE(Shown(dots->noti)) << "no tab has news";
}

TEST_F(BuildMenuTest, AfterACardTapClosesTheMenuTheMapTakesTouchesAgain) {
    Start();
    DataWrapperItem::SetGem(0);
    BuildingUI* menu = Open(BuildingUI::TAB_ENERGY);
    engine.RunSeconds(0.5); // slid into place
    EnergyElement* card = engine.FindObjectsOfType<EnergyElement>().front();
    const engine::Vector2 at = ScreenOf(card->gameObject());
    // A simulated touch rather than a direct OnClick, so that the finger really enters the menu
    // and its block is set. The card closes the menu under the finger, and the block must go all
    // the same.
    engine::InputSimulator::TouchDown(at);
    Frames(2);
    EXPECT_TRUE(menu->IsBlockingTouches()) << "the finger over the menu";
    engine::InputSimulator::TouchUp(at);
    Frames(3);
    EXPECT_FALSE(menu->gameObject()->activeSelf()) << "the card closed the menu";
    EXPECT_FALSE(TouchInputHelper::Instance()->HasTouchBlocker()) << "the map is not locked";

    // However the finger's exit is lost, a menu that goes takes its block with it.
    menu->Show(BuildingUI::TAB_ENERGY);
    // Entered by a direct call with no matching exit, so only the closing can lift the block.
    menu->OnPointerEnter();
    ASSERT_TRUE(TouchInputHelper::Instance()->HasTouchBlocker());
    menu->Close();
    Frames(2);
    EXPECT_FALSE(TouchInputHelper::Instance()->HasTouchBlocker());
}

TEST_F(BuildMenuTest, TheEnergyTabIsMarkedAtMostOnceAndAStoredDecorationMarksTheStorageTab) {
    Start();
    const int energy = BuildingUI::TAB_ENERGY;
    // For Energy, 1 is news, and opening the tab turns it to 2, which a level-up leaves alone. The
    // decoration and storage tabs go back to 0 instead when shown, so they can be marked again.
    engine::PlayerPrefs::SetInt(NotiController::TabPref(energy), 1);
    NotiController::Instance()->CheckNotiActive();
    EXPECT_TRUE(Shown(NotiController::Instance()->noti));
    BuildingUI* menu = Open(BuildingUI::TAB_ENERGY);
    EXPECT_EQ(NotiController::TabMark(energy), 2) << "seen: never news again";
    ManagerContainer::FindManager<MessageManager>()->SendMessage(Message::Of<ZelMessageType::OnLevelUp>());
    EXPECT_EQ(NotiController::TabMark(energy), 2);

    const int storage = BuildingUI::TAB_DECOR_STORAGE;
    menu->Tab(storage);
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnDecorToStorage>({"d_01"}));
    EXPECT_EQ(NotiController::TabMark(storage), 1) << "marked even while its tab is open";
    // Choosing the tab that is already open still counts as showing it and clears the mark.
    menu->Tab(storage);
    EXPECT_EQ(NotiController::TabMark(storage), 0);
}

TEST_F(BuildMenuTest, TheSignInQuestOpensTheSignInPopupOnceAndTheSettingsButtonPutsTheDotOut) {
    Start();
    PlayerPrefController::SetisLoginNotiActive(1);
    NotiController* dots = NotiController::Instance();
    dots->questSuggestLogin = "q1_01";
    // Activated again, as a scene whose remote settings name the quest.
    dots->gameObject()->SetActive(false);
    dots->gameObject()->SetActive(true);
    EXPECT_TRUE(Shown(dots->loginNoti)) << "nobody is signed in";
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    bus->SendMessage(Message::Of<ZelMessageType::OnCompleteQuest>({"q1_02"}));
    // ExistingInstance is asked because it does not create the popup, so null shows that no quest
    // has opened it yet.
    EXPECT_EQ(LoginPanel::ExistingInstance(), nullptr) << "another quest";
    bus->SendMessage(Message::Of<ZelMessageType::OnCompleteQuest>({"q1_01"}));
    LoginPanel* login = LoginPanel::ExistingInstance();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->gameObject()->activeSelf());
    login->gameObject()->SetActive(false);
    bus->SendMessage(Message::Of<ZelMessageType::OnCompleteQuest>({"q1_01"}));
    EXPECT_FALSE(login->gameObject()->activeSelf()) << "once";

    SettingPanel::Instance()->OnClickLogin();
    EXPECT_EQ(PlayerPrefController::isLoginNotiActive(), 0);
    EXPECT_FALSE(Shown(dots->loginNoti));
}

TEST_F(BuildMenuTest, TheEnergyTutorialsGiftIsAFullBarOnce) {
    Start();
    // The dialog is marked as played before the tab's first showing, as if the game had stopped
    // between the dialog and the gift. That first showing clears the mark and offers no gift.
    DataWrapperTutorialDialog::CompleteDialog(TabEnergy::ENERGY_DIALOG);
    BuildingUI* menu = Open(BuildingUI::TAB_ENERGY);
    auto* page = menu->Page<TabEnergy>(BuildingUI::TAB_ENERGY);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(DataWrapperTutorialDialog::HasDialogPlayed(TabEnergy::ENERGY_DIALOG))
        << "broken off after its dialog: the dialog runs again";
    EXPECT_FALSE(Shown(page->freeEnergyBtn));

    // Completed again, then the tab is left and entered: at this second showing the mark is kept,
    // and the gift button appears.
    DataWrapperTutorialDialog::CompleteDialog(TabEnergy::ENERGY_DIALOG);
    menu->Tab(BuildingUI::TAB_BUILDING);
    menu->Tab(BuildingUI::TAB_ENERGY);
    EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed(TabEnergy::ENERGY_DIALOG))
        << "only at the first showing";
    ASSERT_TRUE(Shown(page->freeEnergyBtn));
    EXPECT_EQ(Text(page->textFreeEnergy), std::to_string(DataWrapperInfo::MaxEnergy()));
    // The gift is added to what is there, not filled up to the maximum: with 20 held and a maximum
    // of 30 the result is 50.
    const int before = DataWrapperItem::Energy();
    // The energy tutorial's step taps it through the menu's seam.
    ASSERT_EQ(Seam<IBuildMenuTaps>::ExistingInstance(), menu);
    Seam<IBuildMenuTaps>::ExistingInstance()->TapFreeEnergy();
    EXPECT_EQ(DataWrapperItem::Energy(), before + DataWrapperInfo::MaxEnergy());
    EXPECT_FALSE(Shown(page->freeEnergyBtn));
}

TEST_F(BuildMenuTest, TheStoragePageShowsOneCardPerHeldEntryAndReusesItsCards) {
    Start();
    // A reference to the live list, so assigning to it changes what the page reads the next time
    // it is shown.
    auto& storage = DataWrapperStorage::GetAllObjectsInStorage();
    // The entries are out of unlock order and one has a count of 0, which still gets a card
    // object, but a hidden one placed after the others.
    storage = {CountObject("d_02", 1), CountObject("d_01", 2), CountObject("d_03", 0)};
    BuildingUI* menu = Open(BuildingUI::TAB_DECOR_STORAGE);
    auto* page = menu->Page<TabStorage>(BuildingUI::TAB_DECOR_STORAGE);
    ASSERT_EQ(page->elements.size(), 3u);
    EXPECT_EQ(page->elements[0].Get()->id, "d_01") << "in unlock order";
    EXPECT_EQ(Text(page->elements[0].Get()->textQuantity), "2");
    EXPECT_EQ(page->elements[1].Get()->id, "d_02");
    EXPECT_FALSE(page->elements[2].Get()->gameObject()->activeSelf()) << "none held: no card";

    storage = {CountObject("d_02", 1)};
    // Leaving the tab and coming back refreshes the page. With one entry left, the three cards
    // stay in the list and the second is switched off.
    menu->Tab(BuildingUI::TAB_BUILDING);
    menu->Tab(BuildingUI::TAB_DECOR_STORAGE);
    ASSERT_EQ(page->elements.size(), 3u) << "cards are reused";
    EXPECT_TRUE(page->elements[0].Get()->gameObject()->activeSelf());
    EXPECT_FALSE(page->elements[1].Get()->gameObject()->activeSelf());

    page->elements[0].Get()->OnClick();
    ASSERT_NE(Offered<Decoration>(), nullptr);
    ASSERT_TRUE(MoveObjectUI::Instance()->IsButtonYesActive());
    MoveObjectUI::Instance()->Yes();
    Frames(2);
    // Summed over the entries, so the check holds whether the used-up entry is removed or stays
    // with a count of 0.
    int left = 0;
    for (const CountObject& entry : DataWrapperStorage::GetAllObjectsInStorage())
        if (entry.id == "d_02") left += entry.count;
    EXPECT_EQ(left, 0);
    EXPECT_EQ(MapManager::Instance()->GetAllDecorOnMapById("d_02").size(), 1u);
}

} // namespace
