// The buildings of island 1 picked up, dragged and placed with the finger, their upgrade rule, and the
// upgrade panel's deliveries.
#include "IslandFixture.h"
#include "core/pool/AnimatorSkeletonController.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/sheets/MapRemoteConfig.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/widgets/Button.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Collider2D.h"

#include "objects/buildings/BuildingObject.h"
#include "objects/buildings/production/EatingBuilding.h"
#include "objects/buildings/production/QueueBuilding.h"
#include "objects/minerals/Mineral.h"
#include "objects/moveable/ArrowMoveObject.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Notify.h"
#include "ui/hud/UIPlay.h"
#include "ui/panels/MoveObjectUI.h"
#include "ui/panels/UpgradeHouseUI.h"
#include "world/camera/CameraController.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/grid/BuildingManager.h"
#include "world/grid/GridBuildSystem.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;

namespace {

// The moves the island announces, in order: (type, the object's scene object).
class MoveRecorder : public IMessageHandle {
public:
    void Handle(const Message& message) override {
        // Stays null for a message type not handled below and for an exit message without a mover.
        // Such a message is still recorded, so the count in `seen` stays true.
        engine::GameObject* object = nullptr;
        if (message.type == ZelMessageType::OnExitMovingState) {
            // This message carries a component where the other two carry a scene object. Taking
            // its scene object lets the tests compare all three kinds the same way.
            if (const engine::Component* mover = message.Payload<ZelMessageType::OnExitMovingState>().mover)
                object = mover->gameObject();
        } else if (message.type == ZelMessageType::OnEnterMovingState) {
            object = message.Payload<ZelMessageType::OnEnterMovingState>().object;
        } else if (message.type == ZelMessageType::OnStartHoldingBuilding) {
            object = message.Payload<ZelMessageType::OnStartHoldingBuilding>().object;
        }
        seen.emplace_back(message.type, object);
    }
    // The pointers are borrowed. The tests compare them and don't look inside, so an entry may
    // outlive its object.
    std::vector<std::pair<ZelMessageType, engine::GameObject*>> seen;
};

// Records the building messages with their arrival times, so that a test can check both what was
// announced and how long the announcement waited.
class BuildHouseRecorder : public IMessageHandle {
public:
    void Handle(const Message& message) override {
        // The tests read the same unscaled clock, so the difference between the two readings is
        // the delay.
        arrivals.push_back(engine::Engine::Current().unscaledTime());
        // The payload is read without looking at the type, so this recorder may be subscribed to
        // OnBuildHouse only.
        const auto& built = message.Payload<ZelMessageType::OnBuildHouse>();
        id = built.id;
        level = built.level;
    }
    // Gains one entry per message, while `id` and `level` keep only the latest one. Its size
    // therefore tells whether a message came at all and whether it came twice.
    std::vector<double> arrivals;
    std::string id;
    // -1 means that nothing has arrived. 0 wouldn't do, since a newly placed building is announced
    // with level 0.
    int level = -1;
};

// Adds finger gestures, access to the move bar and a record of move messages to the island
// fixture. Each test begins with Start. A gesture usually runs LookAt to bring the building under
// the camera, one frame, and then Hold or Drag at the returned point.
class IslandBuildingsTest : public testsupport::IslandFixture {
protected:
    // The bus holds the address of `moves`. This body runs before the members are destroyed, so
    // the address is taken off the bus while it is still valid. The manager is looked up again
    // because it may already be gone.
    ~IslandBuildingsTest() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            for (ZelMessageType type : kMoveTypes)
                bus->RemoveSubscriber(type, &moves);
    }

    // Subscribing and unsubscribing both walk this list, so the two can't drift apart. A type
    // added here also needs its own branch in MoveRecorder, or it is recorded without its object.
    static constexpr ZelMessageType kMoveTypes[] = {ZelMessageType::OnEnterMovingState,
                                                    ZelMessageType::OnStartHoldingBuilding,
                                                    ZelMessageType::OnExitMovingState};

    // Subscribes only after the island has loaded and the curtain has opened, so whatever is
    // announced during loading stays out of `moves.seen` and the tests can count from zero.
    void Start() {
        RunToIsland();
        // The curtain over the island opens.
        engine.RunSeconds(5);
        auto* bus = ManagerContainer::FindManager<MessageManager>();
        for (ZelMessageType type : kMoveTypes)
            bus->AddSubscriber(type, &moves);
    }

    static BuildingObject* Building(const std::string& id) {
        return MapManager::Instance()->GetBuildingById(id);
    }
    static engine::Camera* Camera() { return CameraController::Instance()->MainCamera(); }
    // The result holds only for the camera position at the time of the call. After the camera
    // moves, the point has to be computed again.
    static engine::Vector2 ScreenOf(engine::Vector3 world) {
        return Camera()->WorldToScreenPoint(world).XY();
    }
    // The middle of the building's touch shape, with the camera over it.
    static engine::Vector2 LookAt(BuildingObject* building) {
        // The centre of the collider is used because the press has to hit the touch shape, and the
        // object's own position need not lie inside it.
        const engine::Vector3 at =
            building->gameObject()->GetComponent<engine::Collider2D>()->bounds().center;
        const engine::Vector3 eye = Camera()->transform().position();
        // This moves the camera as a side effect. The tests run a frame afterwards, before the
        // finger goes down.
        Camera()->transform().SetPosition({at.x, at.y, eye.z});
        return ScreenOf(at);
    }
    // The screen step of one cell along x and along y.
    static engine::Vector2 CellStep(engine::Vector2Int cells) {
        const GridBuildSystem* grid = GridBuildSystem::Instance();
        // Subtracting two projected points cancels the camera position, so the result is a pure
        // offset that can be added to any finger position. CellStep({0, -3}) is the way the finger
        // travels to carry a building three cells down in y.
        return ScreenOf(grid->CellToWorld(cells)) - ScreenOf(grid->CellToWorld({0, 0}));
    }

    // The finger is down for `seconds` plus one frame. The tests use 0.3 for a tap that starts
    // nothing and 1.2 or more for a hold that passes the one-second mark and starts a move.
    void Hold(engine::Vector2 at, double seconds) {
        engine::InputSimulator::TouchDown(at);
        Frames(1);
        engine.RunSeconds(seconds);
        engine::InputSimulator::TouchUp(at);
        // Two frames pass so that the release has been handled before the caller looks at the
        // result.
        Frames(2);
    }
    // Presses, moves in small steps, rests, releases.
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        engine::InputSimulator::TouchDown(from);
        Frames(1);
        // One step per frame. Counting from 1 to 20 gives fractions from 0.05 to 1, so the last
        // step brings the finger to `to` and none is spent on the starting point.
        constexpr int kSteps = 20;
        for (int i = 1; i <= kSteps; ++i) {
            engine::InputSimulator::TouchMove(from + (to - from) * (static_cast<float>(i) / kSteps));
            Frames(1);
        }
        // The finger rests at the end point, so the last step is handled before the release.
        Frames(2);
        engine::InputSimulator::TouchUp(to);
        Frames(2);
    }
    static MoveObjectUI* Bar() { return MoveObjectUI::ExistingInstance(); }
    // The bar may not exist yet, and that counts as not shown. YesAlpha has no such check, so it
    // is called only once a move has brought the bar up.
    static bool BarShown() { return Bar() != nullptr && Bar()->IsMovingState(); }
    static float YesAlpha() { return Bar()->buttonYes.Get()->targetGraphic.Get()->color.a; }

    // Holds everything since Start. Tests that check one phase clear `seen` at its beginning.
    MoveRecorder moves;
};

// Flying food icons land on the dining table on the home island, on the main layer; other items keep their
// HUD counters, and without the table foods go to the bag.
TEST_F(IslandBuildingsTest, FoodsFlyToTheDiningTableOnTheHomeIsland) {
    Start();
    BuildingObject* table = Building("b_10");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(ConfigWrapperItem::IsFood("t_07"));
    // The icons aim at the drawn skeleton when the table has one, and at the table's own object
    // otherwise.
    engine::GameObject* drawn =
        table->CurrentSkeleton() != nullptr ? table->CurrentSkeleton()->gameObject() : table->gameObject();
    EXPECT_EQ(ItemProp::GetTarget("t_07"), drawn);
    EXPECT_TRUE(ItemProp::FliesOnMainLayer("t_07"));
    EXPECT_EQ(ItemProp::GetTarget("t_02"), UIPlay::Instance()->bag.Get()) << "a tool that is no food";
    EXPECT_FALSE(ItemProp::FliesOnMainLayer("t_02"));
    EXPECT_EQ(ItemProp::GetTarget("ss_001"), UIPlay::Instance()->gemIcon.Get());

    engine::Object::Destroy(table->gameObject());
    // The table is removed by the time this frame has run. Only then is the target asked for
    // again.
    Frames(1);
    EXPECT_EQ(ItemProp::GetTarget("t_07"), UIPlay::Instance()->bag.Get()) << "no table: the bag";
}

TEST_F(IslandBuildingsTest, AShortTapMovesNothingAndAnnouncesNothing) {
    Start();
    BuildingObject* house = Building("b_03");
    ASSERT_NE(house, nullptr);
    // Kept as a copy, because OriginPos itself is what a wrongly started move would change.
    const engine::Vector2Int origin = house->OriginPos;
    const engine::Vector2 at = LookAt(house);
    Frames(1);

    Hold(at, 0.3);
    // Together with the hold this goes well past the one-second mark, so a timer that the release
    // failed to stop would show up in the checks below.
    engine.RunSeconds(1.5);
    EXPECT_TRUE(moves.seen.empty());
    EXPECT_EQ(BuildingManager::Instance()->State, BuildState::Idle);
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(ArrowMoveObject::Instance()->IsShown());
    EXPECT_EQ(house->OriginPos, origin);
    // OriginPos is the place the building belongs to, and CurrentCellPos is where it stands now. A
    // tap must change neither.
    EXPECT_EQ(house->CurrentCellPos(), origin);
}

TEST_F(IslandBuildingsTest, AHoldStartsAMoveAfterOneSecondAndAReleaseBeforeItCancels) {
    Start();
    BuildingObject* house = Building("b_03");
    const engine::Vector2 at = LookAt(house);
    Frames(1);

    // Released between the arrow and the move: the arrow hides and the object settles, though it never moved.
    engine::InputSimulator::TouchDown(at);
    Frames(1);
    // Late enough for the arrow to show and too early for the move, which starts at one second.
    engine.RunSeconds(0.7);
    EXPECT_TRUE(ArrowMoveObject::Instance()->IsShown());
    // An assertion that stops the test, because the next line reads the first entry.
    ASSERT_EQ(moves.seen.size(), 1u);
    EXPECT_EQ(moves.seen[0], std::make_pair(ZelMessageType::OnStartHoldingBuilding, house->gameObject()));
    engine::InputSimulator::TouchUp(at);
    Frames(2);
    EXPECT_FALSE(ArrowMoveObject::Instance()->IsShown());
    EXPECT_EQ(BuildingManager::Instance()->State, BuildState::Idle);
    ASSERT_EQ(moves.seen.size(), 2u);
    EXPECT_EQ(moves.seen[1].first, ZelMessageType::OnExitMovingState);
    // By now 1.7 seconds have passed since the press. A move that was not cancelled would have
    // started and shown the bar.
    engine.RunSeconds(1);
    EXPECT_FALSE(BarShown());

    // Held past a second: the object is being moved, the bar shows, the arrow is gone.
    moves.seen.clear();
    Hold(at, 1.2);
    // The finger is already up. Once started, a move doesn't end with the release but waits for an
    // answer on the bar.
    EXPECT_EQ(BuildingManager::Instance()->State, BuildState::Moving);
    EXPECT_EQ(BuildingManager::Instance()->CurrentObject(), house);
    EXPECT_TRUE(BarShown());
    EXPECT_FALSE(ArrowMoveObject::Instance()->IsShown());
    // The hold, then every other building settles where it stands and says so (at once, inside the
    // announcement of the move), then the move itself reaches the listener. The production buildings hear
    // only their own messages and stay as they are.
    std::size_t others = 0;
    // The expected number is counted from the map itself, so the test still holds when the island
    // gains or loses a building.
    for (BuildingObject* building : MapManager::Instance()->GetAllBuildingOnMap())
        if (building != house && dynamic_cast<QueueBuilding*>(building) == nullptr &&
            dynamic_cast<EatingBuilding*>(building) == nullptr)
            ++others;
    ASSERT_GT(others, 0u);
    // One message for the hold, one for each settling building and one for the move. With three
    // other buildings that makes five: the hold at 0, the exits at 1 to 3 and the move at 4.
    ASSERT_EQ(moves.seen.size(), 2 + others);
    EXPECT_EQ(moves.seen.front(),
              std::make_pair(ZelMessageType::OnStartHoldingBuilding, house->gameObject()));
    EXPECT_EQ(moves.seen.back(), std::make_pair(ZelMessageType::OnEnterMovingState, house->gameObject()));
    // Walks the entries between the first and the last. Writing `i + 1 < size` avoids subtracting
    // from an unsigned size.
    for (std::size_t i = 1; i + 1 < moves.seen.size(); ++i) {
        EXPECT_EQ(moves.seen[i].first, ZelMessageType::OnExitMovingState);
        EXPECT_NE(moves.seen[i].second, house->gameObject());
    }
    // While picked up it holds no cell of the build grid.
    EXPECT_TRUE(GridBuildSystem::Instance()->GetAllObjectAtTile(house->OriginPos).empty());
}

TEST_F(IslandBuildingsTest, AHoldOnAnotherBuildingSendsTheMovedOneBackToItsOrigin) {
    Start();
    BuildingObject* first = Building("b_03");
    BuildingObject* second = Building("b_02");
    const engine::Vector2Int origin = first->OriginPos;
    engine::Vector2 at = LookAt(first);
    Frames(1);
    Hold(at, 1.2);
    ASSERT_EQ(BuildingManager::Instance()->CurrentObject(), first);
    // A new press on the picked-up building carries the same move on. It needs no second hold.
    Drag(at, at + CellStep({0, -3}));
    // Without this the later check would mean nothing, since a building that never left its origin
    // would also be found there.
    ASSERT_NE(first->CurrentCellPos(), origin) << "the drag moved it";

    moves.seen.clear();
    at = LookAt(second);
    Frames(1);
    engine::InputSimulator::TouchDown(at);
    Frames(1);
    // Long enough for the arrow and short of the one-second mark, so the first building is given
    // up before the second one starts to move.
    engine.RunSeconds(0.6);
    // The arrow showed over the second: the first was given up and stands at its origin again.
    EXPECT_EQ(first->CurrentCellPos(), origin);
    EXPECT_EQ(first->OriginPos, origin);
    // The cells given up at pick-up are taken again, so the build grid agrees with where the
    // building stands.
    EXPECT_TRUE(GridBuildSystem::Instance()->GetAllObjectAtTile(origin).Contains(first->gameObject()));
    EXPECT_EQ(DataWrapperBuilding::GetBuildingState("b_03")->position.ToVector2Int(), origin)
        << "nothing saved";
    // Only the order of the first two messages matters: the old move ends before the new hold is
    // announced.
    ASSERT_GE(moves.seen.size(), 2u);
    EXPECT_EQ(moves.seen[0], std::make_pair(ZelMessageType::OnExitMovingState, first->gameObject()));
    EXPECT_EQ(moves.seen[1], std::make_pair(ZelMessageType::OnStartHoldingBuilding, second->gameObject()));
    // 0.6 + 0.5 = 1.1 seconds since the press, so the hold on the second building has now become a
    // move.
    engine.RunSeconds(0.5);
    engine::InputSimulator::TouchUp(at);
    Frames(2);
    EXPECT_EQ(BuildingManager::Instance()->CurrentObject(), second);
}

// A building set down over a worker: the worker inside its area is put where the building stands; one
// outside it stays.
TEST_F(IslandBuildingsTest, AMoveSetDownOverAWorkerPutsTheWorkerAtTheObject) {
    Start();
    BuildingObject* storage = Building("b_03");
    const engine::Vector2Int target = storage->OriginPos + engine::Vector2Int{0, -3};
    // The target must be free, or Yes would be greyed and the workers would never be tested.
    ASSERT_TRUE(GridBuildSystem::Instance()->CanTakeArea({target, storage->area.size}));
    Character* under = CharacterController::Instance()->GetCharacter(CharacterName::Karl);
    Character* beside = CharacterController::Instance()->GetCharacter(CharacterName::Lara);
    ASSERT_TRUE(under != nullptr && beside != nullptr && under != beside);
    // Columns count from the target cell. With a width of 2 the area covers offsets 0 and 1, so
    // this worker stands at offset 1, in the last column, and the other at offset 4, clear of the
    // area.
    const engine::Vector2Int inside = target + engine::Vector2Int{storage->area.size.x - 1, 0};
    const engine::Vector2Int outside = target + engine::Vector2Int{storage->area.size.x + 2, 0};

    // The move is started by a direct call. No finger is involved, so the camera doesn't matter in
    // this test.
    storage->OnStartMoving();
    engine.RunSeconds(0.5);
    storage->MoveToCell(target);
    storage->DrawMoveTiles();
    ASSERT_TRUE(Bar()->IsButtonYesActive());
    // Both are put in place just before Yes: they wander meanwhile.
    under->SetPositionOnLoadMap(inside);
    beside->SetPositionOnLoadMap(outside);
    // No frame runs between this reading and the check, so the worker's wandering can't change the
    // position. Only Yes could.
    const engine::Vector3 besideAt = beside->transform().position();
    Bar()->Yes();
    // Compared with the building's position after Yes, which is where it was set down.
    EXPECT_EQ(under->transform().position(), storage->transform().position()) << "put at the building";
    EXPECT_EQ(beside->transform().position(), besideAt) << "outside the area: stays";
}

TEST_F(IslandBuildingsTest, ARedFootprintCellGreysYesAndCellsOffTheGridAreNeverPlaceable) {
    Start();
    BuildingObject* house = Building("b_03");
    BuildingObject* other = Building("b_02");
    // The hold below is a real one, because the bar and its button must come up the way they do
    // for a player. The later positions are set directly.
    const engine::Vector2 at = LookAt(house);
    Frames(1);
    Hold(at, 1.5);
    ASSERT_TRUE(BarShown());
    EXPECT_TRUE(Bar()->IsButtonYesActive()) << "its own cells are free while it is picked up";
    EXPECT_FLOAT_EQ(YesAlpha(), 1.0f);

    // Onto the other building: red, Yes greyed and refused.
    house->MoveToCell(other->OriginPos);
    // DrawMoveTiles follows each MoveToCell here, so the button is read only after the footprint
    // has been checked at the new cell.
    house->DrawMoveTiles();
    EXPECT_FALSE(Bar()->IsButtonYesActive());
    EXPECT_FLOAT_EQ(YesAlpha(), 0.5f);
    // The button is called directly although it is greyed. The refusal therefore has to come from
    // the handler itself and not only from the look of the button.
    Bar()->Yes();
    EXPECT_TRUE(BarShown()) << "Yes does nothing while greyed";

    // Half over the edge of the grid: the cells the grid does not hold are red.
    const GridBound& extent = GridBuildSystem::Instance()->extent();
    house->MoveToCell({extent.position.x - 1, house->OriginPos.y});
    house->DrawMoveTiles();
    EXPECT_FALSE(Bar()->IsButtonYesActive());
    // The same cell is asked about without any building, which shows that the refusal comes from
    // the grid.
    EXPECT_FALSE(GridBuildSystem::Instance()->IsTilePlaceable({extent.position.x - 1, house->OriginPos.y}));

    // Back on free ground: green again.
    house->MoveToCell(house->OriginPos);
    // OriginPos still names the cell where the building was picked up, since an unconfirmed move
    // leaves it alone. That makes it the way back.
    house->DrawMoveTiles();
    EXPECT_TRUE(Bar()->IsButtonYesActive());
    EXPECT_FLOAT_EQ(YesAlpha(), 1.0f);
}

TEST_F(IslandBuildingsTest, AMoveConfirmedWithYesIsSavedAtTheNewCell) {
    Start();
    BuildingObject* house = Building("b_03");
    const engine::Vector2Int origin = house->OriginPos;
    const engine::Vector2Int target = origin + engine::Vector2Int{0, -3};
    // Checked before the move, so that a target already taken shows up here and not as a greyed
    // button later.
    ASSERT_TRUE(GridBuildSystem::Instance()->CanTakeArea({target, house->area.size}));
    const engine::Vector2 at = LookAt(house);
    Frames(1);
    Hold(at, 1.2);
    // The hold has started the move and let go. This second press drags the building three cells
    // down in y.
    Drag(at, at + CellStep({0, -3}));
    EXPECT_EQ(house->CurrentCellPos(), target);
    engine.RunSeconds(0.5);
    ASSERT_TRUE(Bar()->IsButtonYesActive());

    Bar()->Yes();
    // The bar needs a moment to close, so its state is read only after a second.
    engine.RunSeconds(1);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(BuildingManager::Instance()->State, BuildState::Idle);
    EXPECT_EQ(house->OriginPos, target);
    EXPECT_EQ(house->CurrentCellPos(), target);
    // The building ends exactly on the position of the cell and not where the finger happened to
    // leave it.
    EXPECT_EQ(house->transform().position(), GridBuildSystem::Instance()->CellToWorld(target));
    // Three places have to agree after Yes: the building, its saved record and the build grid,
    // where the old cell is free again.
    EXPECT_EQ(DataWrapperBuilding::GetBuildingState("b_03")->position.ToVector2Int(), target);
    EXPECT_TRUE(GridBuildSystem::Instance()->GetAllObjectAtTile(target).Contains(house->gameObject()));
    EXPECT_TRUE(GridBuildSystem::Instance()->GetAllObjectAtTile(origin).empty());
}

TEST_F(IslandBuildingsTest, UpgradeRuleRefusalsAndTheirNotices) {
    Start();
    BuildingObject* house = Building("b_03");
    // Any starting value will do. The checks show that CanUpgrade writes a reason on success as
    // well as on refusal.
    int reject = 99;
    EXPECT_EQ(DataWrapperBuilding::GetBuildingLevel("b_03"), 1);
    // Level 2 wants player level 4.
    EXPECT_FALSE(house->CanUpgrade(reject));
    EXPECT_EQ(reject, BuildingObject::REJECT_PLAYER_LEVEL);
    // The first value tells whether the highest level has been reached, and the second is the
    // player level that the next one asks for.
    EXPECT_EQ(house->GetUpgradeInfo(), std::make_pair(false, 4));

    // Lifts the level condition for the rest of the test, so the refusals that follow have another
    // cause.
    DataWrapperInfo::SetLevel(30);
    EXPECT_TRUE(house->CanUpgrade(reject));
    EXPECT_EQ(reject, BuildingObject::REJECT_NONE);

    // A quest of each kind in the next row's list: refused until both are done.
    BuildingData row = *ConfigWrapperBuilding::GetBuildingData("b_03", 2);
    // `row` is a copy of the level 2 entry, so everything but the quest list stays as it was. Both
    // quests are still open.
    row.unlockQuest = {"cq_01", "q1_01"};
    MapRemoteConfig block;
    block.buildings = std::vector<BuildingData>{row};
    ConfigWrapperBuilding::Instance()->UpdateRemoteConfigMap(block);
    EXPECT_FALSE(house->CanUpgrade(reject));
    EXPECT_EQ(reject, BuildingObject::REJECT_QUEST);

    // At the highest level on island 1: "Coming Soon".
    DataWrapperBuilding::GetBuildingState("b_03")->level = ConfigWrapperBuilding::GetBuildingMaxLevel("b_03");
    EXPECT_FALSE(house->CanUpgrade(reject));
    EXPECT_EQ(reject, BuildingObject::REJECT_MAX_LEVEL_FIRST_ISLAND);
    // True now, where it was false at level 1.
    EXPECT_TRUE(house->GetUpgradeInfo().first);
}

TEST_F(IslandBuildingsTest, SkinsFollowTheLevelAndMineralsUnderABuildingLeave) {
    Start();
    BuildingObject* house = Building("b_03");
    // Three skins: level 5 shows the third, level -1 the first.
    for (const auto& skin : house->skeletons)
        engine::Object::Destroy(skin.Get()->gameObject());
    // The destroyed skins also leave the list, so the new ones start at index 0.
    house->skeletons.clear();
    for (int i = 0; i < 3; ++i) {
        auto* skin = engine::GameObject::Create("Skin_" + std::to_string(i), house->avatarHolder.Get());
        house->skeletons.emplace_back(skin->AddComponent<AnimatorSkeletonController>());
    }
    // Levels outside the list are held at its ends: 5 gives index 2, the last of three, and -1
    // gives index 0.
    house->ActivateSkin(5);
    EXPECT_EQ(house->CurrentSkeleton(), house->skeletons[2].Get());
    EXPECT_FALSE(house->skeletons[0].Get()->gameObject()->activeSelf());
    house->ActivateSkin(-1);
    EXPECT_EQ(house->CurrentSkeleton(), house->skeletons[0].Get());
    EXPECT_TRUE(house->skeletons[0].Get()->gameObject()->activeSelf());
    EXPECT_FALSE(house->skeletons[2].Get()->gameObject()->activeSelf());
    Frames(1);

    // Restored over a mineral: the mineral leaves on the next frame.
    Mineral* mineral = MapManager::Instance()->GetMineral({10, 14});
    ASSERT_NE(mineral, nullptr);
    // The building gives up its cells before Init sets it down elsewhere.
    house->PickUp();
    // The mineral's cell {10, 14} is one step along both axes from this corner, so it lies under
    // the building.
    house->Init({9, 13});
    EXPECT_TRUE(mineral->gameObject()->activeSelf()) << "not in the same frame";
    Frames(2);
    EXPECT_FALSE(mineral->gameObject()->activeSelf());
    // The map forgets the mineral too, so a lookup of the cell no longer finds it.
    EXPECT_EQ(MapManager::Instance()->GetMineral({10, 14}), nullptr);
}

TEST_F(IslandBuildingsTest, TheTapRuleNamesWhatStopsThePanel) {
    Start();
    BuildingObject* house = Building("b_03");
    // Gives an empty string while there is no notice. The toast keeps its last text, which is why
    // each step expects a different one from the step before.
    auto notice = [] {
        Notify* toast = Notify::ExistingInstance();
        return toast != nullptr && toast->conten ? toast->conten->text : std::string();
    };
    // At its highest level on island 1: it refuses with "Coming Soon".
    DataWrapperBuilding::GetBuildingState("b_03")->level = ConfigWrapperBuilding::GetBuildingMaxLevel("b_03");
    // Called directly, without a finger. A building accepts this, while a bridge ignores a call
    // that doesn't come from a clean release.
    house->OnClick();
    EXPECT_EQ(notice(), GameUtils::GetTranslateText("Coming Soon"));
    // Back to level 1, so that the highest-level refusal doesn't hide the ones tested next.
    DataWrapperBuilding::GetBuildingState("b_03")->level = 1;

    // Reachable, but its special quest is not active.
    house->needPathExist = true;
    // Both settings together make the tap pass two checks, first the path and then the quest. Here
    // a worker can reach the house, so the quest is what refuses.
    house->specialQuestIds = {"q1_99"};
    house->OnClick();
    EXPECT_EQ(notice(), GameUtils::GetTranslateText("Not unlocked"));
    EXPECT_FALSE(UpgradeHouseUI::ExistingInstance() &&
                 UpgradeHouseUI::ExistingInstance()->gameObject()->activeSelf());

    // Without a character nothing can reach it: the path notice comes first.
    for (const auto& entry : CharacterController::Instance()->characters)
        if (Character* character = entry.Get()) engine::Object::Destroy(character->gameObject());
    // The workers are gone after this frame, and the path search finds nobody.
    Frames(1);
    house->OnClick();
    // The quest is still not active, so both checks would refuse now. The path notice shows that
    // the path is asked about first.
    EXPECT_EQ(notice(), GameUtils::GetTranslateText("Can not find path yet"));

    // While another object is being moved a tap only sounds.
    house->needPathExist = false;
    // Together with the path check switched off above, this removes the remaining reasons to
    // refuse. The special quest is still listed, but it no longer holds the panel back.
    DataWrapperInfo::SetLevel(30);
    // Puts the manager into the moving state for another building, without a finger.
    BuildingManager::Instance()->OnEnterMovingState(Building("b_02"));
    house->OnClick();
    EXPECT_FALSE(UpgradeHouseUI::ExistingInstance() &&
                 UpgradeHouseUI::ExistingInstance()->gameObject()->activeSelf());
    BuildingManager::Instance()->StopMoving();
    // The same tap as before. Only the ended move is different, so the move was what kept the
    // panel shut.
    house->OnClick();
    ASSERT_NE(UpgradeHouseUI::ExistingInstance(), nullptr);
    EXPECT_TRUE(UpgradeHouseUI::ExistingInstance()->gameObject()->activeSelf()) << "the upgrade panel opens";
}

TEST_F(IslandBuildingsTest, ANewBuildingIsPlacedWithYesAndDroppedWithNo) {
    Start();
    BuildHouseRecorder built;
    ManagerContainer::FindManager<MessageManager>()->AddSubscriber(ZelMessageType::OnBuildHouse, &built);
    const engine::Vector2Int cell{2, 2};
    // The 2 by 2 cells have to be free, since Yes is expected to be active as soon as the placing
    // starts.
    ASSERT_TRUE(GridBuildSystem::Instance()->CanTakeArea({cell, {2, 2}}));
    auto place = [&] {
        engine::GameObject* object = engine.Instantiate("b_05", MapManager::Instance()->buildingParent.Get());
        auto* building = object->GetComponent<BuildingObject>();
        building->SetOverlay(true);
        // The building goes to its cell before the placing starts, so the first check of its
        // footprint is made on the right ground.
        building->MoveToCell(cell);
        building->OnStartBuilding();
        // A weak reference turns null when the object is destroyed, so the test can see what No
        // did without touching a dead object.
        return engine::WeakRef<BuildingObject>(building);
    };

    engine::WeakRef<BuildingObject> dropped = place();
    EXPECT_EQ(BuildingManager::Instance()->State, BuildState::Building);
    EXPECT_TRUE(BarShown());
    EXPECT_TRUE(Bar()->IsButtonYesActive());
    // While it is being placed no other building can be picked up.
    BuildingObject* other = Building("b_03");
    const engine::Vector2 at = LookAt(other);
    Frames(1);
    // This hold is long enough to start a move at any other time. The building being placed must
    // stay the current one.
    Hold(at, 1.2);
    EXPECT_EQ(BuildingManager::Instance()->CurrentObject(), dropped.Get());
    Bar()->No();
    Frames(1);
    EXPECT_EQ(dropped.Get(), nullptr) << "No destroys it";
    EXPECT_EQ(BuildingManager::Instance()->State, BuildState::Idle);
    // -1 stands for a building that the player doesn't have. No has left nothing behind in the
    // saved data.
    EXPECT_EQ(DataWrapperBuilding::GetBuildingLevel("b_05"), -1);
    engine.RunSeconds(1);

    engine::WeakRef<BuildingObject> kept = place();
    Bar()->Yes();
    ASSERT_NE(kept.Get(), nullptr);
    EXPECT_EQ(BuildingManager::Instance()->State, BuildState::Idle);
    EXPECT_EQ(kept.Get()->OriginPos, cell);
    EXPECT_EQ(MapManager::Instance()->GetBuildingById("b_05"), kept.Get());
    const BuildingState* state = DataWrapperBuilding::GetBuildingState("b_05");
    // Level 0 is a building that has been placed, one step above the -1 of a missing one.
    EXPECT_EQ(state->level, 0);
    EXPECT_EQ(state->position.ToVector2Int(), cell);
    // No frame has run since Yes, so a newly placed building is announced at once. An upgrade from
    // the panel announces itself with a delay.
    EXPECT_EQ(built.id, "b_05");
    EXPECT_EQ(built.level, 0);
    EXPECT_TRUE(GridBuildSystem::Instance()->GetAllObjectAtTile(cell).Contains(kept.Get()->gameObject()));
    ManagerContainer::FindManager<MessageManager>()->RemoveSubscriber(ZelMessageType::OnBuildHouse, &built);
}

TEST_F(IslandBuildingsTest, DraggingNearAScreenEdgeScrollsTheCameraAndAtOneHundredPixelsItDoesNot) {
    Start();
    BuildingObject* house = Building("b_03");
    const engine::Vector2 at = LookAt(house);
    Frames(1);
    Hold(at, 1.2);
    // The drag needs a building that is already picked up, so the cases below all continue this
    // one move.
    ASSERT_EQ(BuildingManager::Instance()->CurrentObject(), house);

    struct Case {
        engine::Vector2 finger;
        bool pans;
    };
    // The distance to the upper edge is taken from the actual screen height, so the cases hold at
    // other sizes.
    const float height = static_cast<float>(engine::Screen::height());
    // Each edge is tested with a pair of fingers: 100 pixels away the camera rests, and at 99 it
    // scrolls. The limit itself is therefore outside the scrolling band. The other coordinate
    // stays clear of its edges, so only one edge can cause the scrolling.
    for (const Case& c : {Case{{100, 480}, false}, Case{{99, 480}, true}, Case{{270, height - 100}, false},
                          Case{{270, height - 99}, true}}) {
        engine::InputSimulator::TouchDown(at);
        Frames(1);
        engine::InputSimulator::TouchMove(c.finger);
        // The jump of the finger is handled before the first camera position is read, so the
        // comparison sees only the scrolling that follows.
        Frames(2);
        const engine::Vector3 before = Camera()->transform().position();
        Frames(3);
        const engine::Vector3 after = Camera()->transform().position();
        EXPECT_EQ(after != before, c.pans) << c.finger.x << "," << c.finger.y;
        engine::InputSimulator::TouchUp(c.finger);
        Frames(2);
        // Back where it was picked up, under the finger's next press.
        house->MoveToCell(house->OriginPos);
        // The camera may have scrolled. Centring it on the building again makes `at` valid for the
        // next press, so the returned point isn't needed.
        LookAt(house);
        Frames(1);
    }
}

// Builds on the building tests with a configuration of known prices and a recorder for the
// announced level-ups. ThreeRowLevel is called after Start, because both the tables and the
// message bus must exist by then.
class IslandUpgradePanelTest : public IslandBuildingsTest {
protected:
    // Runs before the base destructor, while `built` still exists, so the bus is not left with its
    // address.
    ~IslandUpgradePanelTest() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(ZelMessageType::OnBuildHouse, &built);
    }
    // Level 2 of "b_03" asks three rows.
    void ThreeRowLevel() {
        BuildingData row = *ConfigWrapperBuilding::GetBuildingData("b_03", 2);
        // Level 1 takes the player's level out of the question, so deliveries alone decide about
        // the upgrade.
        row.unlockLevel = 1;
        // The tests depend on these amounts: row 0 asks 2, row 1 asks 3 and row 2 asks 4.
        row.requirements = {CountObject("m_01", 2), CountObject("m_02", 3), CountObject("m_03", 4)};
        MapRemoteConfig block;
        block.buildings = std::vector<BuildingData>{row};
        // The changed row is in the table before a panel is opened, so Init already fills the
        // panel from it.
        ConfigWrapperBuilding::Instance()->UpdateRemoteConfigMap(block);
        ManagerContainer::FindManager<MessageManager>()->AddSubscriber(ZelMessageType::OnBuildHouse, &built);
    }
    static UpgradeHouseElement& Row(int index) {
        return *UpgradeHouseUI::Instance()->elements.at(static_cast<std::size_t>(index)).Get();
    }
    BuildHouseRecorder built;
};

TEST_F(IslandUpgradePanelTest, DeliveredRowsComeBackTickedAndTheLastOneLevelsUpWithTheMessageLater) {
    Start();
    ThreeRowLevel();
    // The record keeps the indices of the delivered rows, counted from 0. Only the middle row is
    // left open.
    DataWrapperBuilding::GetBuildingState("b_03")->upgradeCompleted = {0, 2};
    UpgradeHouseUI* panel = UpgradeHouseUI::Instance();
    panel->Init("b_03", true);
    // Gives the opening panel time to settle before its ticks are read.
    engine.RunSeconds(0.6);
    EXPECT_TRUE(Row(0).IsCompleted());
    EXPECT_FALSE(Row(1).IsCompleted());
    EXPECT_TRUE(Row(2).IsCompleted());
    EXPECT_TRUE(Row(0).tickComplete.Get()->activeSelf());
    EXPECT_FALSE(Row(1).tickComplete.Get()->activeSelf());

    // Too few: Use does nothing.
    Row(1).OnClickUse();
    EXPECT_FALSE(Row(1).IsCompleted());
    EXPECT_EQ(DataWrapperBuilding::GetBuildingLevel("b_03"), 1);

    DataWrapperItem::AddItem("m_02", 3);
    // Read in the same frame as the delivery, so the measured delay contains nothing else.
    const double delivered = engine.unscaledTime();
    Row(1).OnClickUse();
    EXPECT_EQ(DataWrapperBuilding::GetBuildingLevel("b_03"), 2) << "the building rises at once";
    EXPECT_EQ(Building("b_03")->CurrentSkeleton()->gameObject()->name(), "Skin_2")
        << "and shows its new skin";
    // The list belongs to the level that was just finished. It is emptied so that the next level
    // starts with all its rows open.
    EXPECT_TRUE(DataWrapperBuilding::GetBuildingState("b_03")->upgradeCompleted.empty());
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 0);
    EXPECT_TRUE(built.arrivals.empty()) << "OnBuildHouse waits";
    // The waits bracket the delay: nothing has come after 0.45 seconds, and the message is there
    // by 0.55.
    engine.RunSeconds(0.45);
    EXPECT_TRUE(built.arrivals.empty());
    engine.RunSeconds(0.1);
    ASSERT_EQ(built.arrivals.size(), 1u);
    // The message can arrive only on a frame, so the measured time may be off by up to one and a
    // half frames of a sixtieth of a second, about 0.025 seconds.
    EXPECT_NEAR(built.arrivals[0] - delivered, UpgradeHouseUI::BUILD_HOUSE_DELAY, 1.5 / 60);
    EXPECT_EQ(built.id, "b_03");
    EXPECT_EQ(built.level, 2);
    engine.RunSeconds(0.5);
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "the panel closed after the level-up";
}

// The stat the upgrade changes: with the same crafting list on both levels (empty ones included) the first
// stat that differs shows with its next value; a next level that adds an item to craft says so alone.
TEST_F(IslandUpgradePanelTest, TheStatLineShowsTheChangeUnlessTheNextLevelCraftsSomethingNew) {
    Start();
    BuildingData richer = *ConfigWrapperBuilding::GetBuildingData("b_07", 2);
    // The copied level 2 row differs from level 1 by one more craftable item. This has to win over
    // any stat that changes as well.
    richer.canCraft.push_back("t_11");
    MapRemoteConfig block;
    block.buildings = std::vector<BuildingData>{richer};
    ConfigWrapperBuilding::Instance()->UpdateRemoteConfigMap(block);
    const std::string unlock = GameUtils::GetTranslateText("Unlock new item");
    struct Case {
        const char* building;
        std::string current, next;
    };
    const Case cases[] = {
        {"b_02", "100", "120"}, // the house's energy
        {"b_03", "100", "150"}, // the storage's room
        {"b_10", "10", "15"},   // the dining table's food
        {"b_07", unlock, ""},   // a tool maker whose next level crafts one more tool
    };
    for (const Case& c : cases) {
        // The comparison runs from the saved level to the next one, so each building is put on
        // level 1 first.
        DataWrapperBuilding::GetBuildingState(c.building)->level = 1;
        EXPECT_EQ(UpgradeHouseUI::GetStatChange(c.building), std::make_pair(c.current, c.next)) << c.building;
    }

    // On the panel: both values with the arrow between them, the lone stat hidden.
    UpgradeHouseUI* panel = UpgradeHouseUI::Instance();
    ASSERT_NE(Building("b_03"), nullptr);
    panel->Init("b_03", false);
    EXPECT_EQ(panel->textStatCurrent.Get()->text, "100");
    EXPECT_EQ(panel->textStatNext.Get()->text, "150");
    EXPECT_TRUE(panel->textStatNext.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(panel->arrowIcon.Get()->activeSelf());
    // The panel has two layouts, a pair of values with an arrow and a single text. Only one may be
    // visible at a time.
    EXPECT_FALSE(panel->textStatSolo.Get()->gameObject()->activeSelf());
}

TEST_F(IslandUpgradePanelTest, ASavedFullDeliveryLevelsUpAsThePanelOpensAndGemsPayTheShortfall) {
    Start();
    ThreeRowLevel();
    DataWrapperBuilding::GetBuildingState("b_03")->upgradeCompleted = {0, 1, 2};
    UpgradeHouseUI* panel = UpgradeHouseUI::Instance();
    panel->Init("b_03", true);
    // No frame has run since Init, so the saved rows are counted while the panel is being filled.
    EXPECT_EQ(DataWrapperBuilding::GetBuildingLevel("b_03"), 2);
    engine.RunSeconds(1);
    // A level-up by a delivery in the open panel closes it, while this one, made during opening,
    // leaves it up.
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "the panel stays open on the new level";

    // Back to level 1 and three rows: a gem purchase of a shortfall.
    DataWrapperBuilding::GetBuildingState("b_03")->level = 1;
    // The level-up emptied the list of delivered rows, so setting the level back is enough to find
    // all three open again.
    panel->Init("b_03", false);
    const int held = DataWrapperItem::GetItem("m_01");
    // 2 is the amount that ThreeRowLevel asks for in row 0. Gems pay only for what the bag doesn't
    // hold.
    const int missing = 2 - held;
    ASSERT_GT(missing, 0);
    // The cost is multiplied first and rounded up once. At 4.1 gems each, two missing items would
    // cost 8.2 and so 9, not 10.
    const int price =
        static_cast<int>(std::ceil(ConfigWrapperItem::GetItemCost("m_01") * static_cast<float>(missing)));
    EXPECT_EQ(Row(0).textGem.Get()->text, std::to_string(price));
    // Exactly the price, so a wrong charge in either direction would show in the gems that remain.
    DataWrapperItem::SetGem(price);
    Row(0).OnClickUseGem();
    EXPECT_TRUE(Row(0).IsCompleted());
    EXPECT_EQ(DataWrapperItem::Gem(), 0);
    // One row of three is saved as delivered, which is not enough for the level-up and its
    // emptying of the list.
    EXPECT_EQ(DataWrapperBuilding::GetBuildingState("b_03")->upgradeCompleted, std::vector<int>{0});
}

} // namespace
