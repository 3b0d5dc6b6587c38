// The where-to-get-it navigator on the shipped islands: what each kind of id points at or opens, the near
// and side lists behind locked bridges, the island list, and the fallbacks away from island 1.
#include "BuildingKindsFixture.h"
#include "IslandFixture.h"
#include "core/scenes/SceneController.h"
#include "data/accessors/island/DataWrapperBridge.h"
#include "data/accessors/island/DataWrapperPlant.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/records/sheets/MapRemoteConfig.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/world2d/Camera.h"
#include "objects/animals/Animal.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/buildings/Obstacle.h"
#include "objects/decorations/Decoration.h"
#include "objects/farms/Farm.h"
#include "objects/minerals/Mineral.h"
#include "progression/islands/MapPopup.h"
#include "progression/orders/OrderSourceObject.h"
#include "progression/quests/QuestPanel.h"
#include "progression/quests/QuestZoneComplete.h"
#include "ui/panels/UpgradeBridgeUI.h"
#include "ui/panels/UpgradeHouseUI.h"
#include "ui/panels/buildmenu/BuildingUI.h"
#include "ui/panels/inventory/InventoryUI.h"
#include "ui/panels/shortfall/ResourceMissingElement.h"
#include "ui/panels/shortfall/ResourceMissingMultiple.h"
#include "ui/panels/shortfall/ResourceMissingSingle.h"
#include "world/camera/CameraController.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/harvest/ArrowFind.h"
#include "world/pathfinding/IsometricPathFinding.h"
#include "world/zones/Bridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace game;

namespace {

// Checks where a search for an id leads on a running island. MapManager::FindSource takes the id,
// and the tests read its answer, the panel it opened and the place of the arrow. These are
// separate results: a source behind a locked bridge gets the arrow and still answers false.
// Positions are compared with the height ArrowFind adds for a kind of target, so a change of those
// heights has to be made here too. The island must be up before a search, and the arrow is mostly
// hidden between searches so that an earlier answer is not read again.
class FindSourceTest : public testsupport::IslandFixture {
protected:
    // Runs the game to the island; beforeIsland can change the saved map state before the island's
    // objects are made from it. A failed ASSERT in a helper leaves only the helper, so the test
    // that called it goes on.
    void Ready(const std::function<void(MapState&)>& beforeIsland = {}) {
        RunToIsland(beforeIsland);
        engine.RunSeconds(3);
        ASSERT_NE(ArrowFind::Instance(), nullptr);
    }
    static bool Find(const std::string& id) { return MapManager::Instance()->FindSource(id); }

    static bool ArrowShown() { return ArrowFind::Instance()->IsShown(); }
    static engine::Vector3 ArrowAt() { return ArrowFind::Instance()->arrow->transform().position(); }
    static void HideArrow() { ArrowFind::Instance()->Hide(); }
    // The mineral of the list the arrow stands over (the place ArrowFind gives a mineral), or none.
    static Mineral* PointedMineral(const std::vector<Mineral*>& candidates) {
        // Positions are floats, so a match is a distance under 0.001 and not equality. The first
        // mineral within it is returned.
        for (Mineral* mineral : candidates) {
            const engine::Vector3 over = mineral->GetUpperSpriteBound() + engine::Vector3{0, 0.5f, 0};
            if (engine::Vector3::Distance(over, ArrowAt()) < 1e-3f) return mineral;
        }
        return nullptr;
    }
    // An id with no registered minerals gives an empty list, so callers can loop over the result
    // without looking at the optional.
    static std::vector<Mineral*> Registered(const std::string& id) {
        return MapManager::Instance()->GetMineralsById(id).value_or(std::vector<Mineral*>{});
    }
    // The arrow stands where ArrowFind puts it over a building.
    static bool PointsAtBuilding(const std::string& id) {
        // A building's arrow stands 2.5 above the object's own position, whereas a mineral's is
        // measured from the top of its sprite. A building that is not on the island answers false.
        BuildingObject* building = MapManager::Instance()->GetBuildingById(id);
        return building != nullptr &&
               engine::Vector3::Distance(ArrowAt(), building->gameObject()->transform().position() +
                                                        engine::Vector3{0, 2.5f, 0}) < 1e-3f;
    }
    static Character* Karl() { return CharacterController::Instance()->GetCharacter(CharacterName::Karl); }
    // Null both when the menu was never made and when it is hidden, so a menu left over from an
    // earlier search does not count as open.
    static BuildingUI* OpenMenu() {
        BuildingUI* menu = BuildingUI::ExistingInstance();
        return menu != nullptr && menu->gameObject()->activeSelf() ? menu : nullptr;
    }

    // The island list's way to another island, without its save and advertisement steps.
    void TravelTo(int island) {
        // The saved map number and the island's data are set before the scene is loaded, so the
        // scene comes up with the right island's state.
        PlayerPrefController::SetCurrentMap(island);
        DataWrapperInfo::SetCurrentMap(
            ManagerContainer::FindManager<DataController>()->LoadMapData(island, false));
        SceneController::Instance()->LoadScene("MAP_" + std::to_string(island), true, true);
        const std::string scene = "MAP_" + std::to_string(island);
        // Waits at most 1200 frames, which is 20 seconds at 60 frames a second. The scene's name
        // alone is not enough: the map must also report that it has loaded.
        for (int i = 0; i < 1200; ++i) {
            if (engine.activeScene() && engine.activeScene()->name() == scene &&
                MapManager::Instance() != nullptr && MapManager::Instance()->HasLoadMap)
                break;
            Frames(1);
        }
        // Catches a wait that ran out before the scene changed.
        ASSERT_EQ(engine.activeScene()->name(), scene);
        engine.RunSeconds(3);
    }
};

TEST_F(FindSourceTest, AnIslandIdPointsTheListAtAnotherIslandOnly) {
    Ready();
    EXPECT_FALSE(Find("ma_1")) << "the island the player is on";
    // An island part that is not a number, or is missing, is refused just like the current island.
    EXPECT_FALSE(Find("ma_x"));
    EXPECT_FALSE(Find("ma"));
    EXPECT_EQ(MapPopup::ExistingInstance(), nullptr) << "nothing opened";

    EXPECT_TRUE(Find("ma_3"));
    MapPopup* islands = MapPopup::ExistingInstance();
    ASSERT_NE(islands, nullptr);
    EXPECT_TRUE(islands->gameObject()->activeSelf());
    MapElement* third = nullptr;
    // Exactly the card of the searched island may show its arrow, so the other cards are checked
    // as well.
    for (const auto& card : islands->elements) {
        ASSERT_NE(card.Get(), nullptr);
        EXPECT_EQ(card->arrow->activeSelf(), card->mapId == 3) << "island " << card->mapId;
        if (card->mapId == 3) third = card.Get();
    }
    ASSERT_NE(third, nullptr);
    // The content moves by the negative of the card's x: a card at 600 would put the content at
    // -600.
    EXPECT_FLOAT_EQ(islands->scrollView->content->anchoredPosition().x,
                    -engine::RectTransform::Of(third->gameObject()).anchoredPosition().x)
        << "scrolled to the card";
    // Waits half a second beyond the arrow's own time, so the check does not fall on its last
    // frame.
    engine.RunSeconds(MapElement::ARROW_SECONDS + 0.5);
    EXPECT_FALSE(third->arrow->activeSelf()) << "the arrow hides itself";

    // The list opened above goes away with the old scene, so a null instance below means that the
    // new search opened none.
    TravelTo(3);
    EXPECT_FALSE(Find("ma_3"));
    EXPECT_EQ(MapPopup::ExistingInstance(), nullptr) << "on island 3 nothing happens";

    // Away from island 1 an animal that is not here sends the player home.
    EXPECT_FALSE(Find("a_01"));
    // Fetched again because the earlier pointer belonged to the list of the scene that was left.
    islands = MapPopup::ExistingInstance();
    ASSERT_NE(islands, nullptr);
    for (const auto& card : islands->elements)
        EXPECT_EQ(card->arrow->activeSelf(), card->mapId == 1) << "island " << card->mapId;
    // On island 1 the same id opens the animal tab of the build menu; here the island list takes
    // its place.
    EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_F(FindSourceTest, AResourceBehindALockedBridgePointsAtItsNearestAndAnswersFalse) {
    Ready();
    const std::vector<Mineral*> minerals = Registered("r_131");
    ASSERT_FALSE(minerals.empty());
    // States what the test needs from the shipped map: each r_131 stands in zone 1 and that zone
    // is still locked, so there is no open source to choose.
    for (Mineral* mineral : minerals) {
        ASSERT_EQ(MapManager::Instance()->GetZone(mineral->CurrentCellPos()), 1);
        ASSERT_FALSE(MapManager::Instance()->IsZoneUnlock(mineral->CurrentCellPos()));
    }
    const engine::Vector3 karl = Karl()->gameObject()->transform().position();
    // The expected mineral is worked out by straight world distance to Karl, unlike the near list,
    // which the next test measures in grid distance.
    Mineral* nearest = minerals.front();
    for (Mineral* mineral : minerals)
        if (engine::Vector3::Distance(mineral->gameObject()->transform().position(), karl) <
            engine::Vector3::Distance(nearest->gameObject()->transform().position(), karl))
            nearest = mineral;

    // False although the arrow shows: the player is told where the resource is, but it cannot be
    // reached yet.
    EXPECT_FALSE(Find("r_131"));
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(PointedMineral(minerals), nearest);

    // With the bridge open they join the side list: a pointed source, and true.
    HideArrow();
    DataWrapperBridge::UnlockBridge("br_1_1");
    EXPECT_TRUE(Find("r_131"));
    // Which of them is pointed at is left open here; it is enough that the arrow stands over one.
    EXPECT_NE(PointedMineral(minerals), nullptr);
    // A zone two bridges away is in neither list, open or not.
    DataWrapperBridge::UnlockBridge("br_1_3");
    EXPECT_FALSE(Find("r_151"));
    // The arrow was not hidden after the search for r_131, so that it shows proves nothing. What
    // counts is that it now stands over an r_151 mineral.
    EXPECT_NE(PointedMineral(Registered("r_151")), nullptr);
}

TEST_F(FindSourceTest, ANearMineralThePlayerMayHarvestComesFirst) {
    Ready();
    const std::vector<Mineral*> minerals = Registered("r_101");
    ASSERT_FALSE(minerals.empty());
    EXPECT_TRUE(Find("r_101"));
    Mineral* pointed = PointedMineral(minerals);
    ASSERT_NE(pointed, nullptr);
    // Zone 0 is the near zone, the one that needs no bridge in these tests.
    EXPECT_EQ(MapManager::Instance()->GetZone(pointed->CurrentCellPos()), 0);
    // The first by distance to its character, among those whose ring it can reach.
    const engine::Vector2Int from = Karl()->CellPos();
    const int32_t distance = IsometricPathFinding::GetDistance(pointed->CurrentCellPos(), from);
    for (Mineral* mineral : minerals) {
        // A mineral in another zone may be closer and still not come first, so it is left out of
        // the comparison.
        if (MapManager::Instance()->GetZone(mineral->CurrentCellPos()) != 0) continue;
        // Karl harvests from a cell beside the mineral. One with no such cell he can walk to is
        // passed over, even if it is closer than the one pointed at.
        if (!Karl()->CanMoveTo(mineral->area.AllPositionNextTo())) continue;
        EXPECT_GE(IsometricPathFinding::GetDistance(mineral->CurrentCellPos(), from), distance);
    }

    // A material of those resources points at one of them; with none the player may harvest, still at the
    // first near one, whatever else the item is made from.
    HideArrow();
    EXPECT_TRUE(Find("m_01"));
    // m_01 can come from r_102 and r_103 as well as r_101, so the arrow may stand over a mineral
    // of any of the three.
    std::vector<Mineral*> pool = minerals;
    for (const char* stage : {"r_102", "r_103"})
        for (Mineral* mineral : Registered(stage))
            pool.push_back(mineral);
    EXPECT_NE(PointedMineral(pool), nullptr);
    // The shipped rows are copied and only the fields under test changed, so the rest of each row
    // stays valid. Level 99 puts r_101 beyond the player.
    ResourceData locked = *ConfigWrapperResource::GetResourceData("r_101");
    locked.unlockLevel = 99;
    SpecialItemData special = *ConfigWrapperItem::GetSpecialItemData("s_01");
    // The plant comes first in the list but grows in no plot, so the search has to go on to the
    // resource.
    special.createFrom = {"p_01", "r_101"};
    MapRemoteConfig block;
    block.resources = std::vector<ResourceData>{locked};
    block.specials = std::vector<SpecialItemData>{special};
    ConfigWrapperResource::Instance()->UpdateRemoteConfigMap(block);
    ConfigWrapperItem::Instance()->UpdateRemoteConfigMap(block);
    HideArrow();
    EXPECT_TRUE(Find("s_01")) << "no plot grows the plant: the first near resource";
    Mineral* first = PointedMineral(minerals);
    ASSERT_NE(first, nullptr);
    // This time there is no CanMoveTo condition: when no mineral may be harvested, the closest one
    // in zone 0 by grid distance is taken whether Karl can reach it or not.
    for (Mineral* mineral : minerals) {
        if (MapManager::Instance()->GetZone(mineral->CurrentCellPos()) != 0) continue;
        EXPECT_GE(IsometricPathFinding::GetDistance(mineral->CurrentCellPos(), from),
                  IsometricPathFinding::GetDistance(first->CurrentCellPos(), from));
    }
}

TEST_F(FindSourceTest, APlantPointsAtItsPlotThenAnEmptyOneThenTheFirst) {
    // Three empty plots; the crops are written into their saved records, which is what the plots read.
    Ready([](MapState& island) {
        island.farmStates = {FarmState{1, "", {2, 1}, 0}, FarmState{2, "", {5, 3}, 0},
                             FarmState{3, "", {7, 8}, 0}};
    });
    // Plots 1 and 3 get another crop, which leaves plot 2 as the only empty one.
    DataWrapperPlant::CreatePlant("p_01", 1);
    DataWrapperPlant::CreatePlant("p_01", 3);
    // Indexed by plot number, with slot 0 unused, hence four entries for three plots. Other plots
    // on the map are ignored.
    std::vector<Farm*> plots(4, nullptr); // by plot number
    for (Farm* plot : MapManager::Instance()->GetAllFarmOnMap())
        if (plot->index >= 1 && plot->index <= 3) plots[static_cast<std::size_t>(plot->index)] = plot;
    for (int i = 1; i <= 3; ++i)
        ASSERT_NE(plots[static_cast<std::size_t>(i)], nullptr) << "plot " << i;
    // Gives the number of the plot the arrow stands 2 above, or 0 when it stands over none of the
    // three.
    auto pointed = [&]() -> int {
        for (int i = 1; i <= 3; ++i) {
            const engine::Vector3 over =
                plots[static_cast<std::size_t>(i)]->gameObject()->transform().position() +
                engine::Vector3{0, 2, 0};
            if (engine::Vector3::Distance(over, ArrowAt()) < 1e-3f) return i;
        }
        return 0;
    };

    EXPECT_TRUE(Find("p_02"));
    EXPECT_EQ(pointed(), 2) << "none grows it: the first empty plot";
    // Fills the last empty plot, still with the other crop, so neither a growing p_02 nor an empty
    // plot is left to point at.
    DataWrapperPlant::CreatePlant("p_01", 2);
    HideArrow();
    EXPECT_TRUE(Find("p_02"));
    EXPECT_EQ(pointed(), 1) << "every plot in use: the first plot";
    // Plot 3 already held p_01; the new record takes its place, so p_02 now grows there and
    // nowhere else.
    DataWrapperPlant::CreatePlant("p_02", 3);
    HideArrow();
    EXPECT_TRUE(Find("p_02"));
    EXPECT_EQ(pointed(), 3) << "the plot where it grows";

    // An item made from the plant and from a resource the player may not harvest yet: the growing plant
    // comes before the near mineral.
    ResourceData locked = *ConfigWrapperResource::GetResourceData("r_101");
    locked.unlockLevel = 99;
    SpecialItemData special = *ConfigWrapperItem::GetSpecialItemData("s_01");
    // The order is chosen so that the result tells which source was taken: r_101 comes first but
    // is beyond the level, p_02 grows in plot 3, and p_01 comes last and grows in plots 1 and 2.
    special.createFrom = {"r_101", "p_02", "p_01"};
    MapRemoteConfig block;
    block.resources = std::vector<ResourceData>{locked};
    block.specials = std::vector<SpecialItemData>{special};
    ConfigWrapperResource::Instance()->UpdateRemoteConfigMap(block);
    ConfigWrapperItem::Instance()->UpdateRemoteConfigMap(block);
    HideArrow();
    EXPECT_TRUE(Find("s_01"));
    EXPECT_EQ(pointed(), 3);
    // Only the first plant source is looked for: with it nowhere, the near mineral, not the other plant.
    DataWrapperPlant::CreatePlant("p_01", 3);
    HideArrow();
    EXPECT_TRUE(Find("s_01"));
    // p_01 now grows in all three plots, so a 0 here shows that the second plant was not tried.
    EXPECT_EQ(pointed(), 0);
    EXPECT_NE(PointedMineral(Registered("r_101")), nullptr);
}

TEST_F(FindSourceTest, PlacedAnimalsAndDecorationsAreSourcesToo) {
    Ready([](MapState& island) {
        // Written into the saved state before the island is built, because the objects looked up
        // below are made from it.
        island.animalStates = {AnimalState("a_01", {12, 17})};
        island.decoration = {DecorationState("d_01", {17, 11})};
    });
    std::vector<Animal*> animals = MapManager::Instance()->GetAllAnimalById("a_01");
    ASSERT_EQ(animals.size(), 1u);
    EXPECT_TRUE(Find("a_01"));
    // Animals and decorations get the arrow 2 above their position, lower than the 2.5 of a
    // building.
    EXPECT_LT(engine::Vector3::Distance(ArrowAt(), animals[0]->gameObject()->transform().position() +
                                                       engine::Vector3{0, 2, 0}),
              1e-3f);

    // An item whose source is a decoration: the arrow above the placed one.
    std::vector<Decoration*> placed = MapManager::Instance()->GetAllDecorOnMapById("d_01");
    ASSERT_EQ(placed.size(), 1u);
    SpecialItemData special = *ConfigWrapperItem::GetSpecialItemData("s_02");
    // The missing building is put first so that the search must get past it to reach the
    // decoration.
    special.createFrom = {"b_99", "d_01"};
    MapRemoteConfig block;
    block.specials = std::vector<SpecialItemData>{special};
    ConfigWrapperItem::Instance()->UpdateRemoteConfigMap(block);
    HideArrow();
    EXPECT_TRUE(Find("s_02")) << "the building that is not here opens nothing and the walk goes on";
    EXPECT_LT(engine::Vector3::Distance(ArrowAt(), placed[0]->gameObject()->transform().position() +
                                                       engine::Vector3{0, 2, 0}),
              1e-3f);
    // A search for a building id such as b_05 can open the build menu, but a building that is only
    // one entry in an item's source list must not.
    EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_F(FindSourceTest, EachKindPointsOrOpensWhatItShould) {
    Ready();
    // One d_02 in storage sends its search to the storage tab, while d_01, with none stored, leads
    // to the buying tab.
    DataWrapperStorage::AddObjectToStorage("d_02", 1);
    // A quest zone and an order source laid out in the scene, the order source beyond the player's level.
    auto* zone = engine::GameObject::Create("QuestZone");
    // The arrow for a quest zone stands at the zone's own position with nothing added, which is
    // why the q_zone check compares with the same numbers.
    zone->transform().SetPosition({3, 4, 0});
    zone->AddComponent<QuestZoneComplete>()->questId = "q_zone";
    auto* boat = engine::GameObject::Create("Boat");
    boat->transform().SetPosition({-2, 5, 0});
    auto* source = boat->AddComponent<OrderSourceObject>();
    source->id = "os_1";
    // Level 99 is beyond the player, so the os_1 row of the table expects false; the level is
    // lowered after the loop to see the other answer.
    source->unlockLevel = 99;

    // The answer and the arrow are separate columns because they do not go together: "in" and
    // "energy" answer true by opening a panel, without an arrow.
    struct Case {
        const char* id;
        bool result;
        bool arrow;
        int menuTab; // -1: the build menu stays closed
        // An empty function means that the answer, the arrow and the tab already say enough for
        // that row.
        std::function<bool()> check;
    };
    const std::vector<Case> cases = {
        {"", false, false, -1, {}},
        {"b", false, false, -1, {}},
        {"zz_01", false, false, -1, {}},
        {"q1_01", false, false, -1, {}},
        {"in", true, false, -1,
         [] {
             return InventoryUI::ExistingInstance() &&
                    InventoryUI::ExistingInstance()->gameObject()->activeSelf();
         }},
        {"energy", true, false, BuildingUI::TAB_ENERGY, {}},
        {"a_01", false, false, BuildingUI::TAB_ANIMAL, {}},
        {"p_01", false, false, BuildingUI::TAB_BUILDING, {}},
        {"d_01", false, false, BuildingUI::TAB_BUY_DECOR, {}},
        {"d_02", false, false, BuildingUI::TAB_DECOR_STORAGE, {}},
        {"b_02", true, true, -1, [] { return PointsAtBuilding("b_02"); }},
        {"b_05", false, false, BuildingUI::TAB_BUILDING, {}},
        {"t_04", true, true, -1, [] { return PointsAtBuilding("b_07"); }}, // crafted at the workshop
        {"t_11", false, false, BuildingUI::TAB_BUILDING, {}},              // at a building not built yet
        {"t_99", false, false, -1, {}},
        {"b_121", false, false, -1, {}}, // never offered in the menu
        {"br_1_2", true, true, -1,
         [] {
             Bridge* bridge = MapManager::Instance()->GetBridge("br_1_2");
             return bridge != nullptr &&
                    engine::Vector3::Distance(ArrowAt(), bridge->gameObject()->transform().position() +
                                                             engine::Vector3{0, 2, 0}) < 1e-3f;
         }},
        {"br_9_9", false, false, -1, {}},
        {"q_zone", true, true, -1,
         [] {
             return engine::Vector3::Distance(ArrowAt(), {3, 4, 0}) < 1e-3f;
         }},
        {"q_other", false, false, -1, {}},
        {"q_any", true, false, -1, {}}, // the hand on the quest list's top row
        {"os_1", false, false, -1, {}},
        {"cq", false, false, -1, {}},
        {"m_99", false, false, -1, {}},
    };
    for (const Case& c : cases) {
        // Clears what the row before may have left. A shown arrow, an open menu or an open
        // inventory would otherwise be read as the result of this row.
        HideArrow();
        if (BuildingUI* menu = OpenMenu()) menu->gameObject()->SetActive(false);
        if (InventoryUI* inventory = InventoryUI::ExistingInstance())
            inventory->gameObject()->SetActive(false);
        EXPECT_EQ(Find(c.id), c.result) << c.id;
        EXPECT_EQ(ArrowShown(), c.arrow) << c.id;
        BuildingUI* menu = OpenMenu();
        EXPECT_EQ(menu != nullptr ? menu->currentTab() : -1, c.menuTab) << c.id;
        // Calling an empty std::function throws, so rows without a check are skipped here.
        if (c.check) {
            EXPECT_TRUE(c.check()) << c.id;
        }
    }

    // The order source at the player's level.
    source->unlockLevel = 1;
    HideArrow();
    EXPECT_TRUE(Find("os_1"));
    // The boat stands at (-2, 5) and the arrow 2 above it, at (-2, 7).
    EXPECT_LT(engine::Vector3::Distance(ArrowAt(), {-2, 7, 0}), 1e-3f);
}

} // namespace

namespace {

// Obstacle copies of one base building, placed on island 1.
class FindSourceObstacleTest : public testsupport::BuildingKindsFixture {
protected:
    // Marks the placed obstacle as one of several copies that share the base b_90, so a search for
    // one copy may lead to another. Null when it could not be placed; the test asserts on that
    // before going on.
    Obstacle* Variant(const std::string& id, int level, engine::Vector2Int cell) {
        auto* obstacle = Place<Obstacle>(id, BuildingKind::Obstacle, level, cell);
        if (obstacle == nullptr) return nullptr;
        obstacle->isBuildingVariant = true;
        obstacle->buildingBaseId = "b_90";
        return obstacle;
    }
    // Asks for a shown arrow as well as the right place, so a hidden arrow that happens to be
    // there does not count.
    static bool PointsAt(const BuildingObject* building) {
        return ArrowFind::Instance()->IsShown() &&
               engine::Vector3::Distance(ArrowFind::Instance()->arrow->transform().position(),
                                         building->gameObject()->transform().position() +
                                             engine::Vector3{0, 2.5f, 0}) < 1e-3f;
    }
};

// Every find button of the game hands its item to the navigator: the arrow shows over a source and the camera
// glides there, while the button's panel makes way.
TEST_F(FindSourceTest, EveryFindButtonPointsAtASourceAndMovesTheCamera) {
    Ready();
    // The arrow may choose any mineral that gives m_02, so the three resources r_111 to r_113 are
    // gathered into one list to match against.
    const std::vector<Mineral*> sources = [] {
        std::vector<Mineral*> pool;
        for (const char* stage : {"r_111", "r_112", "r_113"})
            for (Mineral* mineral : Registered(stage))
                pool.push_back(mineral);
        return pool;
    }();
    struct Case {
        const char* button;
        std::function<void()> press;
    };
    const std::vector<Case> cases{
        {"a bridge row",
         [] {
             // Init fills the panel with a row for each thing the bridge needs; only the live row
             // for m_02 is pressed.
             UpgradeBridgeUI::Instance()->Init("br_1_2", false);
             for (const auto& row : UpgradeBridgeUI::Instance()->elements)
                 if (row.Get() != nullptr && row->id == "m_02") row->OnClickFindSource();
         }},
        {"a building's upgrade row",
         [] {
             UpgradeHouseUI::Instance()->Init("b_02", false);
             for (const auto& row : UpgradeHouseUI::Instance()->elements)
                 if (row.Get() != nullptr && row->id == "m_02") row->OnClickFindSource();
         }},
        {"the single missing-item popup",
         [] {
             ResourceMissingSingle::Instance()->Show("m_02", 3, {});
             ResourceMissingSingle::Instance()->OnClickFind();
         }},
        {"a row of the missing-items popup",
         [] {
             ResourceMissingMultiple::Instance()->Init({CountObject("m_02", 3)}, {}, {}, {});
             // Only one missing item is handed in, so the front row is the one for m_02.
             ResourceMissingMultiple::Instance()->elements.front()->OnClickFind();
         }},
    };
    for (const Case& c : cases) {
        HideArrow();
        // The camera away in a corner of the island (the touch camera keeps it inside the island's bounds).
        engine::Transform& camera = CameraController::Instance()->MainCamera()->transform();
        // Thirty units down and to the left, so there is a way to glide. The position is moved
        // relative to the last case, which left the camera near a source.
        camera.SetPosition(camera.position() + engine::Vector3{-30, -30, 0});
        Frames(1);
        // Read after a frame has run, because the touch camera may have pulled the position back
        // inside the bounds.
        const engine::Vector3 before = camera.position();
        c.press();
        EXPECT_TRUE(ArrowShown()) << c.button;
        Mineral* pointed = PointedMineral(sources);
        ASSERT_NE(pointed, nullptr) << c.button << ": the arrow stands over a mineral that gives the item";
        // Only x and y are compared; the camera's depth has nothing to do with how near it is to
        // the source.
        const engine::Vector2 source = pointed->gameObject()->transform().position().XY();
        engine.RunSeconds(1.2);
        // Asks for one unit nearer and not for arrival, since the glide may still be under way or
        // be held back by the island's bounds.
        EXPECT_LT(engine::Vector2::Distance(camera.position().XY(), source),
                  engine::Vector2::Distance(before.XY(), source) - 1.0f)
            << c.button << ": the camera glided toward the source";
        // Gives the glide more time before the next case moves the camera itself.
        engine.RunSeconds(0.6);
    }
    EXPECT_FALSE(UpgradeBridgeUI::Instance()->gameObject()->activeSelf());
    EXPECT_FALSE(UpgradeHouseUI::Instance()->gameObject()->activeSelf());
    EXPECT_FALSE(ResourceMissingSingle::Instance()->gameObject()->activeSelf());
}

TEST_F(FindSourceTest, WithoutTheNavigatorOnlyBridgesAreFound) {
    Ready();
    // Bridge ids are answered without the navigator, so br_1_2 must still work, while "in" and
    // b_02, which both answer true with it in place, must now fail.
    MapManager::Instance()->sourceNavigator.reset();
    EXPECT_FALSE(Find("in"));
    EXPECT_FALSE(Find("b_02"));
    EXPECT_FALSE(ArrowShown());
    EXPECT_TRUE(Find("br_1_2"));
    EXPECT_TRUE(ArrowShown());
}

TEST_F(FindSourceObstacleTest, AnObstacleVariantPointsAtAStandingCopyAndAtNoneWhenAllAreCleared) {
    Start();
    AddBuildingRows(R"({"id":"b_91","level":1,"unlockLevel":1},{"id":"b_91","level":2,"unlockLevel":1},
                       {"id":"b_92","level":1,"unlockLevel":1},{"id":"b_92","level":2,"unlockLevel":1},
                       {"id":"b_93","level":1,"unlockLevel":1},{"id":"b_93","level":2,"unlockLevel":1},
                       {"id":"b_94","level":1,"unlockLevel":1},{"id":"b_94","level":2,"unlockLevel":1})");
    // Level 0 is an obstacle still standing and 1 or more a cleared one, so b_91 begins cleared
    // and the other two copies stand.
    Obstacle* cleared = Variant("b_91", 1, {7, 8});
    Obstacle* east = Variant("b_92", 0, {17, 11});
    Obstacle* south = Variant("b_93", 0, {3, 14});
    ASSERT_TRUE(cleared && east && south);
    // Also at level 1, but not marked as a copy, so that the last search can show the difference.
    auto* plain = Place<Obstacle>("b_94", BuildingKind::Obstacle, 1, {12, 17});
    ASSERT_NE(plain, nullptr);
    MapManager* map = MapManager::Instance();

    // The searched copy is cleared: the nearest standing copy gets the arrow.
    const engine::Vector2Int karl =
        CharacterController::Instance()->GetCharacter(CharacterName::Karl)->CellPos();
    // Which copy is nearer depends on where Karl stands, so it is worked out from his cell and not
    // written down as a fixed answer.
    const bool eastFirst = IsometricPathFinding::GetDistance(east->CurrentCellPos(), karl) <
                           IsometricPathFinding::GetDistance(south->CurrentCellPos(), karl);
    EXPECT_TRUE(map->FindSource("b_91"));
    EXPECT_TRUE(PointsAt(eastFirst ? east : south));

    // Clears both remaining copies through their saved states; the levels 1 and 2 show that any
    // level above 0 counts as cleared.
    State("b_92").level = 1;
    State("b_93").level = 2;
    // Hidden first, because the arrow of the search before would otherwise still be showing.
    ArrowFind::Instance()->Hide();
    EXPECT_FALSE(map->FindSource("b_91")) << "every copy cleared";
    EXPECT_FALSE(ArrowFind::Instance()->IsShown());

    // An obstacle that is no variant is pointed at itself, cleared or not.
    EXPECT_TRUE(map->FindSource("b_94"));
    EXPECT_TRUE(PointsAt(plain));
}

} // namespace
