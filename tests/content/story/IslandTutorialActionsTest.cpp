// The tutorial actions and markers on island 1: the building tap's top-up, the tool timers, the camera's
// refusal of an unknown target, the passive hints, the pointing hand's loop, the reserved box, the save
// before a journey, and a whole tutorial put together from these parts.
#include "BuildingKindsFixture.h"
#include "IslandFixture.h"
#include "TutorialSceneFixture.h"
#include "core/clock/TimeManager.h"
#include "core/input/TouchInputHelper.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/ToolState.h"
#include "data/records/sheets/BuildingData.h"
#include "data/records/sheets/MapRemoteConfig.h"
#include "data/save/PlayerPrefController.h"
#include "data/save/SaveFile.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/serial/JsonRecord.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/world2d/Camera.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/buildings/timed/EnergyBuilding.h"
#include "objects/buildings/timed/EnergyTradeBuilding.h"
#include "progression/tutorial/FollowCameraTut.h"
#include "progression/tutorial/FollowObjectTut.h"
#include "progression/tutorial/PassiveTutorialObject.h"
#include "progression/tutorial/TutorialCameraAssign.h"
#include "progression/tutorial/TutorialObstacle.h"
#include "progression/tutorial/Vector3Holder.h"
#include "ui/framework/UIHolder.h"
#include "ui/panels/UpgradeHouseUI.h"
#include "world/camera/CameraController.h"
#include "world/grid/GridBuildSystem.h"
#include "world/harvest/HarvestMineralUI.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace game;
using engine::GameObject;

namespace {

// A building whose tap is counted instead of opening a panel.
class CountedBuilding : public BuildingObject {
public:
    void OpenFunctionPanel() override { ++opened; }
    int opened = 0;
};

// The tests share these helpers, which reach the running island through singletons. Ready() has to
// come first in a test, since the accessors below dereference those singletons without a null
// check.
class IslandTutorialActionsTest : public testsupport::IslandFixture {
protected:
    void Ready() {
        RunToIsland();
        engine.RunSeconds(3);
    }
    static TutorialController& Tutorials() { return *TutorialController::Instance(); }
    static DataController& Data() { return *ManagerContainer::FindManager<DataController>(); }

    // A helper on content of its own under the tutorials' canvas, switched off until the test shows it.
    static TutorialHelper* LooseHelper() {
        // The content is switched off before the helper is added, so the helper lands on an
        // inactive object. A test that needs it shown calls SetActive(true) itself; the others
        // call its actions while it stays hidden.
        GameObject* content = sceneparts::FullScreen("LooseContent", Tutorials().stateMachine->gameObject());
        content->SetActive(false);
        return tutorialparts::AddHelper(content);
    }
    // Moves the count by the difference only, so a test can set an exact amount whatever the
    // player holds. From 8 held, a wanted 7 removes 1 and a wanted 9 adds 1; an equal count
    // touches nothing.
    static void SetHeld(const std::string& id, int count) {
        const int held = DataWrapperItem::GetItem(id);
        if (count > held) DataWrapperItem::AddItem(id, count - held);
        if (count < held) DataWrapperItem::RemoveItem(id, held - count);
    }
    static engine::Vector3 CameraAt() { return CameraController::Instance()->transform().position(); }
    // Depth is left out: the camera and the objects it is compared with may lie at different z,
    // and only their place on the plane counts.
    static float Distance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

TEST_F(IslandTutorialActionsTest, TheBuildingTapTopsTheMaterialUpToEightOnlyBelowIt) {
    Ready();
    // The building is made by hand and subscribed to the map under the top-up id, so the helper's
    // tap by id ends in the counter above and no panel opens.
    GameObject* object = GameObject::Create(TutorialHelper::TOP_UP_BUILDING);
    auto* building = object->AddComponent<CountedBuilding>();
    building->id = TutorialHelper::TOP_UP_BUILDING;
    MapManager::Instance()->SubscribeBuilding(building);
    TutorialHelper* helper = LooseHelper();

    struct Case {
        int held;
        int after;
    };
    // The cases sit on both sides of the limit: 3 and 7 are raised to 8, 8 is left as it is, and 9
    // must not be lowered to 8.
    for (const Case c : {Case{3, 8}, Case{7, 8}, Case{8, 8}, Case{9, 9}}) {
        SetHeld(TutorialHelper::TOP_UP_ITEM, c.held);
        // The counter runs on through the cases, so the tap is measured against its value before
        // the call.
        const int taps = building->opened;
        helper->ClickBuilding(TutorialHelper::TOP_UP_BUILDING);
        EXPECT_EQ(DataWrapperItem::GetItem(TutorialHelper::TOP_UP_ITEM), c.after) << "held " << c.held;
        EXPECT_EQ(building->opened, taps + 1) << "held " << c.held << ": the building is tapped";
    }
    // Another building is tapped without a top-up.
    SetHeld("m_11", 3);
    // The count of 3 is the one the first case saw raised to 8, so a top-up of this item would
    // show here.
    helper->ClickBuilding("b_999");
    EXPECT_EQ(DataWrapperItem::GetItem("m_11"), 3);
}

TEST_F(IslandTutorialActionsTest, ToolTimersEndWhereTheActionsSayOnTheNextFrame) {
    Ready();
    const int now = TimeManager::UnixTimeNow();
    // A reference to the live map state, not a copy: the entries added below are the ones the tool
    // accessors read.
    MapState& island = *DataWrapperInfo::CurrentMap();
    // A 10-minute tool running with 9 minutes left, one waiting behind it, and another tool between them.
    island.toolStates.emplace_back("t_05", now - 60);
    // The other tool sits between the two entries of "t_05", so the action has to pick entries by
    // id and cannot count on them being neighbours.
    island.toolStates.emplace_back("t_01", now);
    // The first entry began 60 seconds ago, so 600 - 60 = 540 seconds remain, and the waiting
    // entry starts at now + 540, just when the first would end.
    island.toolStates.emplace_back("t_05", now + 540);
    TutorialHelper* helper = LooseHelper();

    // The call only schedules the change. The check straight after it still finds more than 60
    // seconds left, and the new times appear once a frame has run.
    helper->ReduceToolTimeRemain("t_05");
    EXPECT_GT(DataWrapperTool::RemainingOf(*DataWrapperTool::GetAllToolStatesById("t_05")[0]), 60)
        << "nothing changes before the next frame";
    Frames(1);
    // Both entries get the same remaining time: the waiting one does not queue behind the first
    // any more.
    for (const ToolState* entry : DataWrapperTool::GetAllToolStatesById("t_05"))
        EXPECT_EQ(DataWrapperTool::RemainingOf(*entry), TutorialHelper::REDUCED_TOOL_SECONDS);
    // One second beyond the reduced time, so rounding to whole seconds cannot leave a last second
    // on the timer.
    engine.RunSeconds(TutorialHelper::REDUCED_TOOL_SECONDS + 1);
    for (const ToolState* entry : DataWrapperTool::GetAllToolStatesById("t_05"))
        EXPECT_EQ(DataWrapperTool::RemainingOf(*entry), 0);

    // Finishing moves entries in the island's list: every entry of the tool still ends finished.
    island.toolStates.clear();
    island.toolStates.emplace_back("t_11", TimeManager::UnixTimeNow());
    island.toolStates.emplace_back("t_01", TimeManager::UnixTimeNow());
    // The second entry starts 900 seconds ahead, so it can read as finished only if the action
    // reached it as well as the running one.
    island.toolStates.emplace_back("t_11", TimeManager::UnixTimeNow() + 900);
    helper->CompleteToolCraft("t_11");
    Frames(1);
    // The pointers are fetched after the frame, because finishing moves entries in the list and a
    // pointer taken earlier could refer to another entry.
    const std::vector<ToolState*> finished = DataWrapperTool::GetAllToolStatesById("t_11");
    // The count is asserted first: with an entry lost, the loop below would check fewer entries
    // and still pass.
    ASSERT_EQ(finished.size(), 2u);
    for (const ToolState* entry : finished)
        EXPECT_EQ(DataWrapperTool::RemainingOf(*entry), 0);
}

TEST_F(IslandTutorialActionsTest, TheUpgradeTapDeliversARowFromTheBagOrForcesItAndSkipsTheRest) {
    Ready();
    // Level 2 of "b_03" asks three rows; the player holds enough for the first and third only.
    BuildingData row = *ConfigWrapperBuilding::GetBuildingData("b_03", 2);
    row.unlockLevel = 1;
    row.requirements = {CountObject("m_01", 2), CountObject("m_02", 3), CountObject("m_03", 4)};
    MapRemoteConfig block;
    block.buildings = std::vector<BuildingData>{row};
    ConfigWrapperBuilding::Instance()->UpdateRemoteConfigMap(block);
    // Held against asked: 2 of 2, 1 of 3 and 4 of 4. Only the middle row falls short.
    SetHeld("m_01", 2);
    SetHeld("m_02", 1);
    SetHeld("m_03", 4);
    UpgradeHouseUI* panel = UpgradeHouseUI::Instance();
    // The panel is opened after the config and the bag are set, so it is built from the three rows
    // above.
    panel->Init("b_03", true);
    engine.RunSeconds(0.6);
    const auto Delivered = [panel](int index) {
        return panel->elements.at(static_cast<std::size_t>(index)).Get()->IsCompleted();
    };
    TutorialHelper* helper = LooseHelper();

    // Valid rows are 0 to 2, so 3 is one past the end and -1 one before the start. Both calls must
    // leave the three rows undelivered.
    helper->ClickUpgrade(3);
    helper->ClickUpgrade(-1);
    EXPECT_FALSE(Delivered(0) || Delivered(1) || Delivered(2)) << "no such row";
    helper->ClickUpgrade(0);
    EXPECT_TRUE(Delivered(0));
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 0) << "delivered from the bag";
    // The bag is filled again so that a second delivery would be visible: if the finished row took
    // its price once more, the count would drop from 2 to 0.
    SetHeld("m_01", 2);
    helper->ClickUpgrade(0);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 2) << "a delivered row takes nothing more";
    // This row asks 3 and the bag has 1. The row still completes, and the bag ends at 0: what is
    // there is taken and the missing 2 are waived.
    helper->ClickUpgrade(1);
    EXPECT_TRUE(Delivered(1)) << "forced past the shortfall";
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 0);
    // With rows 0 and 1 already delivered, this is the third and last one, so the same call also
    // raises the building to level 2.
    helper->ClickUpgrade(2);
    EXPECT_EQ(DataWrapperBuilding::GetBuildingLevel("b_03"), 2) << "the last row levels the building up";
    EXPECT_EQ(DataWrapperItem::GetItem("m_03"), 0);
}

TEST_F(IslandTutorialActionsTest, CollectingATutorialToolGrantsItsItemAndExperienceOnce) {
    Ready();
    const int now = TimeManager::UnixTimeNow();
    // The entry's start lies 600 seconds in the past. It is the tool that the collect by building
    // id "b_07" is expected to find.
    DataWrapperInfo::CurrentMap()->toolStates.emplace_back("t_02", now - 600);
    // The item count and the experience are read beforehand and compared as differences, so the
    // test holds whatever the player starts with.
    const int held = DataWrapperItem::GetItem("t_02");
    const int exp = DataWrapperInfo::Exp();
    TutorialHelper* helper = LooseHelper();

    helper->CollectTool("b_07");
    EXPECT_EQ(DataWrapperItem::GetItem("t_02"), held + 1);
    EXPECT_EQ(DataWrapperInfo::Exp(), exp + ConfigWrapperItem::GetToolData("t_02")->toExp);
    // The entry has to leave the queue along with the grant; otherwise the second collect below
    // would pay out again.
    EXPECT_TRUE(DataWrapperTool::GetCraftingToolsByBuildingId("b_07").empty());
    helper->CollectTool("b_07");
    EXPECT_EQ(DataWrapperItem::GetItem("t_02"), held + 1) << "an empty queue gives nothing";
}

TEST_F(IslandTutorialActionsTest, AFocusOnAnIdOfNoKnownKindIsLoggedAndMovesNothing) {
    Ready();
    TutorialHelper* helper = LooseHelper();
    // The helper is shown here because the end of the focus part depends on hiding it: that is
    // what lifts the touch block.
    helper->gameObject()->SetActive(true);
    const engine::Vector3 before = CameraAt();
    // A blocker left over from the start would make the later check fail for a reason that has
    // nothing to do with the focus.
    ASSERT_FALSE(TouchInputHelper::Instance()->HasTouchBlocker());
    engine::LogCapture log;
    helper->FocusCamera("x_1");
    // Two seconds give a wrongly started camera move time to show. The distance is then compared
    // with exactly zero, as no move at all is allowed.
    engine.RunSeconds(2);
    EXPECT_TRUE(log.Contains("TutorialHelper is trying to focus on x_1, which is not quite right."));
    EXPECT_EQ(Distance(CameraAt(), before), 0.0f);
    EXPECT_FALSE(TouchInputHelper::Instance()->HasTouchBlocker());

    // A building focus moves the camera and blocks touches until the helper hides.
    helper->FocusCamera("b_07");
    engine.RunSeconds(2);
    EXPECT_LT(Distance(CameraAt(), MapManager::Instance()->GetBuildingById("b_07")->transform().position()),
              0.01f);
    EXPECT_TRUE(TouchInputHelper::Instance()->HasTouchBlocker());
    // The block belongs to the helper's visible time: nothing else is called to release it.
    helper->gameObject()->SetActive(false);
    EXPECT_FALSE(TouchInputHelper::Instance()->HasTouchBlocker());

    // A set position is taken on the next frame, without a move.
    auto* point = helper->gameObject()->AddComponent<Vector3Holder>();
    // The target is the position from before the building focus. The camera now stands over the
    // building, so going back there is a change that can be measured.
    point->vector = before;
    helper->SetCameraPos(point);
    // Still at the building within the same frame. The distance above 0.5 also makes sure the two
    // places differ enough for the next check to mean something.
    EXPECT_GT(Distance(CameraAt(), before), 0.5f);
    Frames(1);
    EXPECT_EQ(Distance(CameraAt(), before), 0.0f);
}

TEST_F(IslandTutorialActionsTest, AHintGoesAtItsStartWhenDoneOrDuringATutorialElseWhenItsNumberIsDone) {
    constexpr int TRADE_HINT = 6;
    Ready();
    GameObject* parent = UIHolder::Instance()->gameObject();
    // Hands back a weak reference, since the tests ask whether the hint still exists: it reads
    // null after the hint is destroyed, where a plain pointer would dangle. The number is assigned
    // before a frame runs, because the hint makes its first decision at its start.
    const auto MakeHint = [&] {
        GameObject* hint = engine.Instantiate("PassiveTutBuild", parent);
        PassiveTutorialObject::AssignId(hint, TRADE_HINT);
        return engine::WeakRef<GameObject>(hint);
    };

    // During a tutorial.
    GameObject* tutorialHolder = sceneparts::FullScreen("tt_hold", Tutorials().stateMachine->gameObject());
    tutorialHolder->AddComponent<engine::StateMachine>();
    sceneparts::FullScreen("Step", tutorialHolder)->AddComponent<ClickTutorialElement>();
    // The holder is switched off before it is registered, so it is Show() that brings the tutorial
    // up.
    tutorialHolder->SetActive(false);
    Tutorials().tutorials.push_back({"tt_hold", tutorialHolder});
    Tutorials().Show("tt_hold");
    Frames(2);
    // Without a running tutorial the hint would have no reason to go, so the setup is checked
    // before the hint is made.
    ASSERT_EQ(Tutorials().ActiveTutorial(), "tt_hold");
    const auto duringTutorial = MakeHint();
    Frames(2);
    EXPECT_EQ(duringTutorial.Get(), nullptr) << "made during a tutorial";
    // The tutorial is ended here, or the next hint would also vanish at its start.
    Tutorials().SkipTutorial();

    // Alive until its own number is done.
    const auto alive = MakeHint();
    Frames(2);
    ASSERT_NE(alive.Get(), nullptr);
    // Number 5 is finished while the hint carries 6, so a hint that reacted to just any completion
    // would be caught here.
    DataWrapperTutorialDialog::CompletePassiveTutorial(5);
    Frames(1);
    EXPECT_NE(alive.Get(), nullptr) << "another number leaves it";
    DataWrapperTutorialDialog::CompletePassiveTutorial(TRADE_HINT);
    Frames(1);
    EXPECT_EQ(alive.Get(), nullptr) << "its number done";

    // Made with its number done.
    const auto afterDone = MakeHint();
    Frames(2);
    EXPECT_EQ(afterDone.Get(), nullptr) << "made with its number done";

    // Switched off with its panel.
    const auto closed = engine::WeakRef<GameObject>(engine.Instantiate("PassiveTutBuild", parent));
    // Uses number 3, as 6 is done by now and such a hint would be gone before it could be switched
    // off.
    PassiveTutorialObject::AssignId(closed.Get(), 3);
    Frames(2);
    ASSERT_NE(closed.Get(), nullptr);
    closed.Get()->SetActive(false);
    Frames(1);
    EXPECT_EQ(closed.Get(), nullptr) << "switched off";
}

TEST_F(IslandTutorialActionsTest, TheHandPressesMovesThrowsAndComesBackOnItsBeat) {
    Ready();
    TutorialHelper* helper = LooseHelper();
    // The first holder is where the hand presses, the second where it lets go. The offsets 120 and
    // -90 put them 150 canvas units apart, and the check below makes sure more than 100 remain in
    // world space, so the positions can be told apart.
    const auto holders = tutorialparts::AddHand(*helper, helper->gameObject(), {0, 0}, {120, -90});
    UISkeletonAnimationController* skeleton = helper->tutorialHands[0].handSkeleton.Get();
    GameObject* hand = skeleton->gameObject();
    const engine::Vector3 press = holders[0]->transform().position();
    const engine::Vector3 release = holders[1]->transform().position();
    ASSERT_GT(Distance(press, release), 100.0f);

    helper->gameObject()->SetActive(true);
    EXPECT_FALSE(hand->activeSelf()) << "hidden for the first frame";
    Frames(1);
    EXPECT_TRUE(hand->activeSelf());
    // Taken on the frame the hand appears, not on the one where the helper was shown, so the
    // hidden first frame does not shift the beats.
    const double start = engine.time(); // the first press

    // (seconds after the first press, where the hand is, what it plays)
    struct Beat {
        double at;
        float towardRelease; // 0 at the press holder, 1 at the release holder
        const char* animation;
    };
    // The hand stays on the press holder until 0.833 s, is halfway half a second later and has
    // arrived by 1.2 s into that stretch, still in the press animation. The throw plays at the
    // release holder. The last row is at 0.833 + 1.5 + 0.333 + 0.2 = 2.866 s, when the hand is
    // back at the start and pressing again, which shows that the loop repeats.
    const Beat beats[] = {
        {0.4, 0.0f, "press"},
        {0.833 + 0.5, 0.5f, "press"},
        {0.833 + 1.2, 1.0f, "press"},
        {0.833 + 1.6, 1.0f, "throw"},
        {0.833 + 1.5 + 0.333 + 0.2, 0.0f, "press"},
    };
    for (const Beat& beat : beats) {
        // Runs up to a moment measured from the first press, not for a gap between two beats, so
        // frame rounding does not add up from beat to beat.
        engine.RunSeconds(start + beat.at - engine.time());
        const engine::Vector3 expected = press + (release - press) * beat.towardRelease;
        // The allowance is 5 percent of the whole path, which leaves room for the frame on which a
        // moving hand is sampled.
        EXPECT_LT(Distance(hand->transform().position(), expected), 0.05f * Distance(press, release))
            << "at " << beat.at << " s";
        EXPECT_EQ(skeleton->currentAnim, beat.animation) << "at " << beat.at << " s";
    }

    helper->gameObject()->SetActive(false);
    // A tween left running would go on moving a hidden hand and could pull it away when the helper
    // is shown again.
    EXPECT_FALSE(engine::Tweens::IsTweening(hand->transform())) << "the move stops with the helper";
}

TEST_F(IslandTutorialActionsTest, TheMarkersKeepToTheCameraAnObjectOrAPointAndTheCanvasToTheMainCamera) {
    Ready();
    CameraController& camera = *CameraController::Instance();
    Mineral* mineral = MapManager::Instance()->GetMineral(testsupport::TutorialScene::kMineralCell);
    ASSERT_NE(mineral, nullptr);
    const engine::Vector3 offset{0.5f, -0.25f, 0};

    auto* onCamera = GameObject::Create("OnCamera")->AddComponent<FollowCameraTut>();
    onCamera->offset = offset;
    auto* onObject = GameObject::Create("OnObject")->AddComponent<FollowObjectTut>();
    onObject->target = mineral->gameObject();
    onObject->offset = offset;
    // This marker is a UI object under the tutorials' canvas, so its world point has to be
    // converted to an overlay position, unlike the marker below.
    auto* onPoint = sceneparts::UiObject("OnPoint", Tutorials().stateMachine->gameObject())
                        ->AddComponent<FollowPositionTut>();
    onPoint->position = mineral->transform().position();
    auto* inWorld = GameObject::Create("InWorld")->AddComponent<FollowPositionTut>();
    // With the overlay switched off the point is used as a world position directly. The marker
    // starts at depth 7 and the point has depth 0, so the z check at the end shows that only x and
    // y are taken over.
    inWorld->isCanvasOverlay = false;
    inWorld->position = {3, 4, 0};
    inWorld->transform().SetPosition({0, 0, 7});

    // The move lasts 0.5 s and the loop runs 0.25 s twice, so the first pass samples it halfway
    // and the second at its end.
    camera.MoveTo(mineral->transform().position(), 0.5f);
    for (const char* when : {"while the camera moves", "once it is there"}) {
        engine.RunSeconds(0.25);
        SCOPED_TRACE(when);
        EXPECT_LT(Distance(onCamera->transform().position(), CameraAt() + offset), 0.001f);
        EXPECT_LT(Distance(onObject->transform().position(), mineral->transform().position() + offset),
                  0.001f);
        // The expected place is worked out again on both passes, as the overlay position of a
        // fixed world point changes with the camera.
        EXPECT_LT(Distance(onPoint->transform().position(), camera.WorldToOverlay(onPoint->position)), 0.01f)
            << "on the overlay the point is carried through the moving camera";
    }
    EXPECT_EQ(inWorld->transform().position().x, 3.0f);
    EXPECT_EQ(inWorld->transform().position().z, 7.0f) << "its own depth is kept";

    GameObject* canvasObject = GameObject::Create("WorldCanvasStep");
    // Kept off until the canvas and the assigning component are both in place, so the first
    // activation finds the object complete.
    canvasObject->SetActive(false);
    auto* canvas = sceneparts::WorldCanvas(canvasObject);
    canvasObject->AddComponent<TutorialCameraAssign>();
    canvasObject->SetActive(true);
    EXPECT_EQ(canvas->worldCamera.Get(), engine::Camera::main());
    // The camera is cleared by hand so that the next check can only pass if the unload event
    // assigns it anew.
    canvas->worldCamera = nullptr;
    engine.sceneUnloaded().Invoke("MAP_X");
    EXPECT_EQ(canvas->worldCamera.Get(), engine::Camera::main()) << "again after a scene unload";
    canvasObject->SetActive(false);
    canvas->worldCamera = nullptr;
    // The same event with the object hidden: the camera has to stay cleared, so the component
    // listens only while it is shown.
    engine.sceneUnloaded().Invoke("MAP_X");
    EXPECT_EQ(canvas->worldCamera.Get(), nullptr) << "not while hidden";
}

TEST_F(IslandTutorialActionsTest, AShownObstacleTakesItsCellsFromBuildingAndWalking) {
    Ready();
    GridBuildSystem& grid = *GridBuildSystem::Instance();
    IsometricPathFinding& paths = *IsometricPathFinding::Instance();
    // A placeable cell in the open (its eight neighbours walkable) that the walk between its two neighbours
    // along x goes through.
    const auto open = [&paths](engine::Vector2Int cell) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (!paths.IsTileMoveable(cell + engine::Vector2Int{dx, dy})) return false;
        return true;
    };
    std::optional<engine::Vector2Int> blocked;
    const GridBound& extent = grid.extent();
    // One column is left out at both ends because the walk uses the cells at x - 1 and x + 1. With
    // a start of 0 and a size of 10, x runs from 1 to 8. Both loops stop as soon as a cell is
    // found.
    for (int x = extent.position.x + 1; x < extent.position.x + extent.size.x - 1 && !blocked; ++x)
        for (int y = extent.position.y; y < extent.position.y + extent.size.y && !blocked; ++y) {
            const engine::Vector2Int cell{x, y};
            if (!grid.IsTilePlaceable(cell) || !open(cell)) continue;
            const auto& walk =
                paths.FindIsometricPath(cell + engine::Vector2Int{1, 0}, cell - engine::Vector2Int{1, 0});
            // Being open is not enough: the path must really cross the cell, or the later check
            // that the walk goes around it would prove nothing.
            if (std::find(walk.begin(), walk.end(), cell) != walk.end()) blocked = cell;
        }
    ASSERT_TRUE(blocked) << "island 1 has an open stretch";
    const engine::Vector2Int from = *blocked - engine::Vector2Int{1, 0};
    const engine::Vector2Int to = *blocked + engine::Vector2Int{1, 0};

    GameObject* marker = GameObject::Create("TutorialObstacle");
    // The obstacle takes its cells when it is shown, so position and size are set while it is off.
    marker->SetActive(false);
    marker->transform().SetPosition(grid.CellToWorld(*blocked) + engine::Vector3{0, 0.25f, 0});
    marker->AddComponent<TutorialObstacle>()->size = {1, 1};
    marker->SetActive(true);
    EXPECT_FALSE(grid.IsTilePlaceable(*blocked));
    const std::vector<engine::Vector2Int> around = paths.FindIsometricPath(to, from);
    // Checked before the search for the cell, since an empty path would not contain it either and
    // the detour would seem to work.
    EXPECT_FALSE(around.empty()) << "the walk still gets there";
    EXPECT_EQ(std::find(around.begin(), around.end(), *blocked), around.end()) << "and goes around the cell";

    // Hidden after a move: the cells it took are given back.
    marker->transform().SetPosition(grid.CellToWorld(*blocked + engine::Vector2Int{3, 3}));
    marker->SetActive(false);
    EXPECT_TRUE(grid.IsTilePlaceable(*blocked));
    EXPECT_TRUE(paths.IsTileMoveable(*blocked));
}

TEST_F(IslandTutorialActionsTest, TheJourneyWritesTheIslandLeftBehindWithItsLastChange) {
    Ready();
    engine.RunSeconds(6); // the delayed saver has written what the start changed
    // The stamp is kept so that exactly this entry can be looked for in the file afterwards.
    const int stamp = TimeManager::UnixTimeNow();
    DataWrapperInfo::CurrentMap()->toolStates.emplace_back("t_13", stamp);
    Data().SaveData(true);
    LooseHelper()->GoToMap(2);
    // The writes may still be under way when the journey call returns, so the file is read only
    // after they are done.
    Data().WaitForPendingWrites();
    EXPECT_EQ(PlayerPrefController::CurrentMap(), 2);
    // The file is that of map 1 although the current map is now 2. A missing file, a failed decode
    // and unreadable JSON all end as an empty optional, which the assertion below catches.
    auto bytes = engine::DataFolder::ReadAll(DataController::MapFileName(1));
    auto json = bytes ? SaveFile::Decode(*bytes) : std::nullopt;
    auto saved = json ? engine::JsonRecord::FromJson<MapState>(*json) : std::nullopt;
    ASSERT_TRUE(saved);
    EXPECT_NE(std::find(saved->toolStates.begin(), saved->toolStates.end(), ToolState("t_13", stamp)),
              saved->toolStates.end())
        << "the change made just before the journey is on island 1's file";
    Frames(5);
}

TEST_F(IslandTutorialActionsTest, AStepByStepTutorialFocusesTapsTheMineralFadesTheInterfaceAndEnds) {
    Ready();
    const testsupport::TutorialScene scene = testsupport::TutorialScene::Build(Tutorials());
    ASSERT_NE(scene.holder, nullptr) << "island 1 has its mineral";
    Mineral* mineral = MapManager::Instance()->GetMineral(testsupport::TutorialScene::kMineralCell);
    Tutorials().Show(testsupport::TutorialScene::ID);
    Frames(2);
    ASSERT_EQ(Tutorials().ActiveTutorial(), testsupport::TutorialScene::ID);

    // Time for the camera to travel. The mineral is tapped only after the camera and the hand have
    // been checked.
    engine.RunSeconds(1.5);
    EXPECT_LT(Distance(CameraAt(), mineral->transform().position()), 0.01f)
        << "the camera reached the mineral";
    EXPECT_TRUE(scene.focus->tutorialHands[0].handSkeleton->gameObject()->activeInHierarchy()) << "the hand";
    // The button's event is invoked directly, so no touch position is involved, and the tap
    // reaches the mineral through the step's own action.
    scene.tapMineral->onClick.Invoke();
    EXPECT_TRUE(mineral->harvestUI->IsShown()) << "its bubble opened";
    Frames(2);

    UIHolder& layer = *UIHolder::Instance();
    // The interface counts as inactive as soon as the fade begins; its alpha reaches 0 only after
    // FADE_SECONDS, hence the wait before the next check.
    EXPECT_FALSE(layer.IsUIActive());
    engine.RunSeconds(UIHolder::FADE_SECONDS + 0.1);
    EXPECT_EQ(layer.canvasGroup->alpha, 0.0f) << "the interface faded";

    // Ending the last step has to undo what the steps set up: the tutorial is recorded as played,
    // the interface returns and the touch block is gone.
    scene.finish->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(Tutorials().ActiveTutorial(), "");
    EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed(testsupport::TutorialScene::ID));
    EXPECT_TRUE(layer.IsUIActive()) << "the interface comes back with the step";
    EXPECT_FALSE(TouchInputHelper::Instance()->HasTouchBlocker()) << "the focus block went with its step";
}

class TutorialEnergyTimeTest : public testsupport::BuildingKindsFixture {};

TEST_F(TutorialEnergyTimeTest, TheEnergyWaitEndsOnTheEnergyAndTheTradeBuildingAlike) {
    Start();
    // One row for each of the two building kinds, so the same helper call can be tried on both by
    // id.
    AddBuildingRows(R"({"id":"b_91","level":1,"unlockLevel":1,"reward":{"id":"ss_000","count":"10"}},
                       {"id":"b_92","level":1,"unlockLevel":1,"reward":{"id":"ss_001","count":"5"}})");
    auto* energy = Place<EnergyBuilding>("b_91", BuildingKind::Energy, 1);
    auto* trade = Place<EnergyTradeBuilding>("b_92", BuildingKind::EnergyTrade, 1, {6, 2});
    ASSERT_NE(energy, nullptr);
    ASSERT_NE(trade, nullptr);
    // The click is what starts the countdown on both buildings. The assertions after it make sure
    // there is a wait to be cut short.
    energy->OnClick();
    trade->OnClick();
    ASSERT_TRUE(energy->IsCountingDown());
    ASSERT_TRUE(trade->IsCountingDown());
    GameObject* content = GameObject::Create("Content");
    TutorialHelper* helper = tutorialparts::AddHelper(content);

    // No frame is run before the checks: unlike the tool timers, the energy wait ends within the
    // call itself.
    helper->ReduceEnergyTime("b_91");
    EXPECT_FALSE(energy->IsCountingDown());
    EXPECT_TRUE(energy->CanCollect()) << "the next collect is ready";
    helper->ReduceEnergyTime("b_92");
    EXPECT_FALSE(trade->IsCountingDown());
    // Nothing is checked afterwards; the test passes this step if the call returns for an id that
    // has no building.
    helper->ReduceEnergyTime("b_999"); // not on the map: nothing
}

} // namespace
