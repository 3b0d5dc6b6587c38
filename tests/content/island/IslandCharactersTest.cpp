// The workers of island 1: harvest-command admission and the command loop, walks and runs by route
// length, wandering, the ground tap, the look-ups of the character controller and the story character.
#include "IslandFixture.h"
#include "core/pool/AnimatorSkeletonController.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Random.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/Camera.h"
#include "objects/minerals/Mineral.h"
#include "progression/DialogController.h"
#include "progression/TutorialController.h"
#include "ui/framework/Notify.h"
#include "world/camera/CameraController.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// A tutorial controller whose running tutorial a test can set.
class RunningTutorials : public TutorialController {
public:
    // Sets the running tutorial's id directly, past the queue and any start step, so a test gets
    // just the state "a tutorial is running". SkipTutorial ends it again.
    void Run(const std::string& id) { activeTutorial_ = id; }
};

// Each test starts with RunToIsland, since most helpers here reach for controllers and workers
// that exist only once the island is up. Helpers that count or read text report the current state,
// so tests compare against a value taken beforehand.
class IslandCharactersTest : public testsupport::IslandFixture {
protected:
    // A fixed seed, set before the island starts, makes the random wandering draw the same numbers
    // in each run.
    IslandCharactersTest() { engine::Random::Instance().Seed(20); }

    static CharacterController& Controller() { return *CharacterController::Instance(); }
    // Searches the controller's whole list, so a locked worker such as Franklin is found too,
    // although GetCharacter would not return him. An absent worker throws, which fails the test
    // instead of dereferencing null.
    static Character& Worker(CharacterName name) {
        for (const auto& entry : Controller().characters)
            if (entry.Get() != nullptr && entry.Get()->characterName == name) return *entry.Get();
        throw std::runtime_error("no such worker on the island");
    }
    // Answers an empty string both when no notice was ever created and when it has no text label.
    // The last text stays readable, so a test that expects the same notice twice must clear it in
    // between.
    static std::string NoticeText() {
        Notify* notice = Notify::ExistingInstance();
        return notice != nullptr && notice->conten ? notice->conten->text : std::string();
    }
    // Tells tap effects from other particle systems by the object's name. A recycled effect no
    // longer counts, so the number falls back once the effect has played.
    int TapEffects() const {
        int count = 0;
        for (const auto* effect : engine.FindObjectsOfType<engine::ParticleSystem>())
            if (effect->gameObject()->name() == "fx_tap") ++count;
        return count;
    }
    // Keeps the worker busy with a command that never completes.
    static void Occupy(Character& worker) {
        // The arguments are the cost, the test for completion and the activation. A cost of 0 adds
        // nothing to the committed energy, and a completion test that stays false keeps the
        // command in place for the whole test.
        worker.SubscribeHarvestCommand({DataWrapperItem::ENERGY, 0}, [] { return false; }, {});
    }
    static engine::Vector3 WorldOf(engine::Vector2Int cell) { return Character::CellWorld(cell); }
    // Walking and running both play the Walk clip; only this animator parameter tells them apart.
    static float Speed(const Character& worker) {
        return worker.anim.Get()->animator.Get()->GetFloat("Speed");
    }
};

TEST_F(IslandCharactersTest, CommittedCostsAreSummedOverEveryWorkerAndNothingIsPaid) {
    RunToIsland();
    Character& karl = Worker(CharacterName::Karl);
    Character& lara = Worker(CharacterName::Lara);
    DataWrapperItem::SetEnergy(15);
    bool karlDone = false;
    int refused = 0;
    // The fourth argument is called on refusal. Karl's 10 fits into 15; with it committed only 5
    // is left, so Lara's 10 (20 in all) is turned away.
    karl.SubscribeHarvestCommand(
        {DataWrapperItem::ENERGY, 10}, [&] { return karlDone; }, {}, [&] { ++refused; });
    lara.SubscribeHarvestCommand(
        {DataWrapperItem::ENERGY, 10}, [] { return false; }, {}, [&] { ++refused; });
    EXPECT_EQ(karl.HarvestQueueCount(), 1);
    EXPECT_EQ(lara.HarvestQueueCount(), 0) << "15 energy cannot cover two commands of 10";
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(NoticeText(), GameUtils::GetTranslateText("Not enough energy"));
    EXPECT_EQ(DataWrapperItem::Energy(), 15) << "nothing is paid on admission";
    EXPECT_EQ(Controller().GetAllHarvestQueueCost(DataWrapperItem::ENERGY), 10);

    // Once started the command still counts; once completed it no longer does.
    Frames(2);
    // Two frames let the command loop move the command from the queue to activeCommand. The queue
    // count drops to 0, while the cost sum covers waiting and active commands alike.
    ASSERT_TRUE(karl.activeCommand.has_value());
    EXPECT_EQ(karl.HarvestQueueCount(), 0);
    EXPECT_EQ(Controller().GetAllHarvestQueueCost(DataWrapperItem::ENERGY), 10);
    EXPECT_TRUE(karl.IsHarvesting());
    // The completion test is asked at the moment of each query: without a frame in between, Karl
    // stops counting as harvesting and his 10 leaves the sum.
    karlDone = true;
    EXPECT_FALSE(karl.IsHarvesting());
    EXPECT_EQ(Controller().GetAllHarvestQueueCost(DataWrapperItem::ENERGY), 0);
    // Nothing is committed now, so 10 against 15 is admitted. No frame runs before the count, so
    // the command is still waiting in the queue.
    lara.SubscribeHarvestCommand({DataWrapperItem::ENERGY, 10}, [] { return false; }, {});
    EXPECT_EQ(lara.HarvestQueueCount(), 1);

    // Any other item is refused with its own notice.
    lara.SubscribeHarvestCommand({"m_02", 1}, [] { return false; }, {});
    EXPECT_EQ(lara.HarvestQueueCount(), 1);
    EXPECT_EQ(NoticeText(), GameUtils::GetTranslateText("Not enough item"));
}

TEST_F(IslandCharactersTest, TooLittleEnergyAsksForTheEnergyTutorialAfterItsDialog) {
    RunToIsland();
    engine.RunSeconds(2); // the curtain is gone
    DataWrapperItem::SetEnergy(0);
    Worker(CharacterName::Karl)
        .SubscribeHarvestCommand({DataWrapperItem::ENERGY, 5}, [] { return false; }, {});
    // The energy dialog shows first; the tutorial is asked for once it is over.
    DialogController* dialogs = DialogController::Instance();
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(dialogs->CurrentDialogId(), "d_energy");
    EXPECT_TRUE(TutorialController::Instance()->queueTut.empty()) << "the tutorial waits for the dialog";
    // Skipping closes the dialog, and the second that follows gives its completion time to ask for
    // the tutorial.
    dialogs->OnClickSkip();
    engine.RunSeconds(1);
    const auto& queue = TutorialController::Instance()->queueTut;
    // Within that second the tutorial controller may already have taken the entry from its queue
    // and started it, so waiting and running both count as asked for.
    const bool asked = (!queue.empty() && queue.front().id == "tt_energy") ||
                       TutorialController::Instance()->ActiveTutorial() == "tt_energy";
    EXPECT_TRUE(asked);
}

// For mining, a route of more than 15 cells or a queue of 3 or more commands puts the worker there
// at once; otherwise it runs, unless walking is forced. A plain move is never instant in these
// cases: it runs above 15 cells, walks up to 15, and ignores the queue.
TEST_F(IslandCharactersTest, RouteLengthDecidesBetweenWalkingRunningAndArrivingAtOnce) {
    RunToIsland();
    Character& karl = Worker(CharacterName::Karl);
    // One row of the table: the route and flags given to Move, the number of commands waiting, and
    // the expected way of arriving. The field runs is read only when atOnce is false.
    struct Case {
        const char* label;
        int cells;
        bool isMining;
        bool forceWalk;
        int queued;
        bool atOnce;
        bool runs;
    };
    // The pairs sit on both sides of each limit: 16 against 15 cells, and 3 against 2 queued
    // commands on a short route of 4.
    const Case cases[] = {
        {"mining, 16 cells", 16, true, false, 0, true, false},
        {"mining, 15 cells", 15, true, false, 0, false, true},
        {"mining, 15 cells, forced walk", 15, true, true, 0, false, false},
        {"mining, 3 queued", 4, true, false, 3, true, false},
        {"mining, 2 queued", 4, true, false, 2, false, true},
        {"plain, 16 cells", 16, false, false, 0, false, true},
        {"plain, 16 cells, forced walk", 16, false, true, 0, false, false},
        {"plain, 15 cells", 15, false, false, 0, false, false},
        {"plain, 30 cells", 30, false, false, 3, false, true},
    };
    for (const Case& c : cases) {
        // Every case starts from the same cell with an empty queue, so neither the last walk nor
        // its commands leak into the next.
        karl.SetPositionOnLoadMap({4, 4});
        karl.harvestCommands.clear();
        // Commands are put straight into the queue, past admission, and no frame runs before Move,
        // so it sees exactly this many waiting.
        for (int i = 0; i < c.queued; ++i)
            karl.harvestCommands.emplace_back(
                CountObject{DataWrapperItem::ENERGY, 0}, [] { return false; }, nullptr);
        std::vector<engine::Vector2Int> path;
        // Fills rows of 16 cells from {4, 4}: 16 cells end at {19, 4}, and 30 cells end at {17,
        // 5}. Move takes the list as given, so the jump from the end of one row to the start of
        // the next does no harm.
        for (int i = 0; i < c.cells; ++i)
            path.push_back({4 + i % 16, 4 + i / 16});
        int arrived = 0;
        karl.Move(
            path, [&] { ++arrived; }, c.isMining, c.forceWalk, PlayerAnimation::Dig, 0);
        EXPECT_EQ(karl.TargetPos, path.back()) << c.label;
        // An instant arrival calls back inside Move itself, so it is checked before any frame has
        // run. The other cases must not have called back yet.
        if (c.atOnce) {
            EXPECT_EQ(arrived, 1) << c.label;
            EXPECT_EQ(karl.gameObject()->transform().position(), WorldOf(path.back())) << c.label;
            EXPECT_EQ(karl.anim.Get()->gameObject()->transform().localPosition, (engine::Vector3{0, 0.5f, 0}))
                << c.label << ": the figure stands at its digging place";
            continue;
        }
        EXPECT_EQ(arrived, 0) << c.label;
        EXPECT_TRUE(karl.IsPlaying(PlayerAnimation::Walk)) << c.label;
        EXPECT_EQ(Speed(karl), c.runs ? karl.runSpeed : karl.walkSpeed) << c.label;
        // The filler commands never complete and have a null activation, so they are removed
        // before frames run and the command loop could take them up.
        karl.harvestCommands.clear();
        // Twelve seconds are enough for the slowest case, the forced walk over 16 cells, as well
        // as for the run over 30.
        engine.RunSeconds(12);
        EXPECT_EQ(arrived, 1) << c.label;
        EXPECT_EQ(karl.CellPos(), path.back()) << c.label;
    }
}

TEST_F(IslandCharactersTest, AWorkClipShorterThanItsWorkTimeCompletesTheCommandOnce) {
    RunToIsland();
    Character& karl = Worker(CharacterName::Karl);
    // The Chop clip lasts 0.3 seconds and then falls back to Idle, while the job below asks for 1
    // second of work. The figure therefore idles for the last 0.7 seconds of a job that is still
    // going on.
    ASSERT_TRUE(engine::AnimationLibrary::Current().RegisterController(
        "short_work", R"({"defaultState": "Idle", "states": [{"name": "Idle", "length": 1, "loop": true},
                          {"name": "Walk", "length": 1, "loop": true},
                          {"name": "Chop", "length": 0.3, "loop": false, "next": "Idle"}]})"));
    karl.anim.Get()->animator.Get()->SetController(
        engine::AnimationLibrary::Current().GetController("short_work"));
    int activations = 0;
    int completions = 0;
    bool done = false;
    karl.SubscribeHarvestCommand(
        {DataWrapperItem::ENERGY, 0}, [&] { return done; },
        [&] {
            ++activations;
            // The callback belongs to the work time of 1 second and not to the clip's end. The
            // command counts as complete only once it has set done.
            karl.PlayAnimation(PlayerAnimation::Chop, 1.0f, [&] {
                ++completions;
                done = true;
            });
        });
    // A moment between the clip's end at 0.3 seconds and the work's end at 1: the figure idles,
    // yet nothing is complete.
    engine.RunSeconds(0.6);
    EXPECT_TRUE(karl.IsPlaying(PlayerAnimation::Idle)) << "the clip is over before the work";
    EXPECT_EQ(completions, 0);
    engine.RunSeconds(1.5);
    // The loop saw an idle figure with an unfinished command, but the pending work kept it from
    // activating the job a second time.
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(completions, 1);

    // A job that never started (no work routine pending) is started again while the figure idles.
    int retries = 0;
    // This activation only counts and plays nothing, so no work is ever pending and the loop calls
    // it again and again.
    karl.SubscribeHarvestCommand(
        {DataWrapperItem::ENERGY, 0}, [] { return false; }, [&] { ++retries; });
    Frames(5);
    EXPECT_GE(retries, 3);
}

TEST_F(IslandCharactersTest, WanderingKeepsToTheZoneAndWaitsForTutorials) {
    RunToIsland();
    Character& karl = Worker(CharacterName::Karl);
    Character& lara = Worker(CharacterName::Lara);
    MapManager& map = *MapManager::Instance();
    const engine::Vector2Int karlStart = karl.CellPos();
    bool karlMoved = false;
    // Positions are sampled once a second, long enough for several random walks to fall within the
    // time.
    for (int second = 0; second < 90; ++second) {
        engine.RunSeconds(1);
        for (Character* worker : {&karl, &lara})
            EXPECT_EQ(map.GetZone(worker->CellPos()), 0) << "second " << second;
        // Remembers any move seen, since Karl may be back on his starting cell when the time is
        // up.
        karlMoved = karlMoved || karl.CellPos() != karlStart;
    }
    EXPECT_TRUE(karlMoved);

    // While a tutorial runs nobody wanders.
    auto* tutorials = engine::GameObject::Create("Tutorials")->AddComponent<RunningTutorials>();
    Frames(1);
    ASSERT_EQ(TutorialController::Instance(), tutorials);
    tutorials->Run("tt_test");
    engine.RunSeconds(8); // any walk under way ends
    // World position is compared instead of the cell, so even a part of a step would show.
    const engine::Vector3 held = karl.gameObject()->transform().position();
    engine.RunSeconds(20);
    EXPECT_EQ(karl.gameObject()->transform().position(), held);
    // With the tutorial over, wandering resumes by itself; the eight seconds cover the pause
    // before the next walk.
    tutorials->SkipTutorial();
    engine.RunSeconds(8);
    EXPECT_NE(karl.gameObject()->transform().position(), held);
}

TEST_F(IslandCharactersTest, AGroundTapWalksTheNearestFreeWorkerAlongItsRoute) {
    RunToIsland();
    Character& karl = Worker(CharacterName::Karl);
    Character& lara = Worker(CharacterName::Lara);
    karl.SetPositionOnLoadMap({10, 10});
    lara.SetPositionOnLoadMap({11, 10});
    const int effects = TapEffects();

    // Lara stands nearer (3 against 4).
    Controller().OnTapGround(WorldOf({14, 10}));
    EXPECT_EQ(lara.TargetPos, (engine::Vector2Int{14, 10}));
    EXPECT_TRUE(lara.IsPlaying(PlayerAnimation::Walk));
    EXPECT_EQ(TapEffects(), effects + 1);
    // Four seconds cover both the walk of three cells and the life of the tap effect.
    engine.RunSeconds(4);
    EXPECT_EQ(lara.CellPos(), (engine::Vector2Int{14, 10}));
    EXPECT_TRUE(lara.IsPlaying(PlayerAnimation::Idle));
    EXPECT_EQ(TapEffects(), effects) << "the effect is recycled after its duration";

    // On a tie the first listed worker goes.
    karl.SetPositionOnLoadMap({10, 10});
    // Both stand one cell from {10, 11}, so the order in the controller's list decides.
    lara.SetPositionOnLoadMap({10, 12});
    Controller().OnTapGround(WorldOf({10, 11}));
    EXPECT_EQ(karl.TargetPos, (engine::Vector2Int{10, 11}));
    // Lara was placed elsewhere, but SetPositionOnLoadMap leaves TargetPos alone, so it still
    // holds the goal of her last walk. Unchanged, it shows that she was not sent.
    EXPECT_EQ(lara.TargetPos, (engine::Vector2Int{14, 10}));
}

TEST_F(IslandCharactersTest, ATouchReleasedOverATriggerShapeIsAGroundTapAndOverASolidOneIsNot) {
    RunToIsland();
    engine.RunSeconds(2.5); // the curtain has opened
    Character& karl = Worker(CharacterName::Karl);
    karl.SetPositionOnLoadMap({10, 10});
    const engine::Vector2Int cell{7, 9};
    // Builds the same box on the same cell each time; only the trigger flag differs, so it alone
    // accounts for the different outcome.
    auto shapeOver = [&](bool trigger) {
        auto* object = engine::GameObject::Create(trigger ? "Zone" : "Solid");
        object->transform().SetPosition(WorldOf(cell));
        object->AddComponent<engine::BoxCollider2D>()->isTrigger = trigger;
        return object;
    };
    auto tap = [&] {
        const engine::Vector3 screen =
            CameraController::Instance()->MainCamera()->WorldToScreenPoint(WorldOf(cell));
        engine::InputSimulator::TouchDown(screen.XY());
        // Press and release each get a frame of their own so that both are seen, and they share
        // one point so that the touch is a tap and not a drag.
        Frames(1);
        engine::InputSimulator::TouchUp(screen.XY());
        Frames(1);
    };
    engine::GameObject* solid = shapeOver(false);
    tap();
    EXPECT_NE(karl.TargetPos, cell) << "a shape that can be tapped takes the tap";
    engine::Object::Destroy(solid);
    // The destroyed shape needs a frame to go; until then it could still take the second tap.
    Frames(1);
    shapeOver(true);
    tap();
    EXPECT_EQ(karl.TargetPos, cell);
}

// A worker has its own touch shape: a finger on an idle worker plays its touch clip and sound, and walks no
// worker there; a busy one only takes the tap from the ground.
TEST_F(IslandCharactersTest, ATapOnAWorkerTouchesItInsteadOfWalkingSomeoneThere) {
    RunToIsland();
    engine.RunSeconds(2.5);
    Character& karl = Worker(CharacterName::Karl);
    karl.SetPositionOnLoadMap({10, 10});
    // Placing a worker does not set its target, so the two are brought in line by hand and Karl
    // counts as standing where he should.
    karl.TargetPos = karl.CellPos();
    Frames(2);
    engine::Camera* camera = CameraController::Instance()->MainCamera();
    // Aims a little above the worker's position, at the body and its touch shape. The camera is
    // then centred on that point, keeping its own depth.
    const engine::Vector3 over = karl.gameObject()->transform().position() + engine::Vector3{0, 0.4f, 0};
    camera->transform().SetPosition({over.x, over.y, camera->transform().position().z});
    auto tap = [&] {
        const engine::Vector2 screen = camera->WorldToScreenPoint(over).XY();
        engine::InputSimulator::TouchDown(screen);
        Frames(1);
        engine::InputSimulator::TouchUp(screen);
        Frames(1);
    };
    ASSERT_TRUE(karl.IsPlaying(PlayerAnimation::Idle));
    // Sound starts and effects are counted from here on, so whatever happened while the island
    // loaded does not matter.
    const int sounds = engine::AudioSystem::Current().CountStarts("Audio/sfx_touch.wav");
    const int effects = TapEffects();
    tap();
    EXPECT_TRUE(karl.IsPlaying(PlayerAnimation::Touch));
    EXPECT_EQ(engine::AudioSystem::Current().CountStarts("Audio/sfx_touch.wav"), sounds + 1);
    EXPECT_EQ(TapEffects(), effects) << "no ground tap";
    for (const auto& entry : Controller().characters) {
        if (const Character* worker = entry.Get(); worker != nullptr && worker != &karl) {
            EXPECT_FALSE(worker->IsPlaying(PlayerAnimation::Walk)) << "nobody walks to the worker";
        }
    }

    // With a command waiting the worker does not play its touch.
    engine.RunSeconds(1);
    Occupy(karl);
    // Two commands are needed: the first becomes active on the next frame, which leaves the second
    // one waiting in the queue when the finger is lifted.
    Occupy(karl);
    tap();
    EXPECT_EQ(engine::AudioSystem::Current().CountStarts("Audio/sfx_touch.wav"), sounds + 1);
}

TEST_F(IslandCharactersTest, AGroundTapWithEveryWorkerBusyDoesNothing) {
    RunToIsland();
    Character& karl = Worker(CharacterName::Karl);
    Character& lara = Worker(CharacterName::Lara);
    // A command still waiting in the queue already makes a worker busy. No frame runs in this test
    // after this, so neither the command loop nor wandering can change the targets compared below.
    Occupy(karl);
    Occupy(lara);
    const engine::Vector2Int karlAt = karl.TargetPos;
    const engine::Vector2Int laraAt = lara.TargetPos;
    const int effects = TapEffects();
    const std::string notice = NoticeText();
    Controller().OnTapGround(WorldOf({14, 12}));
    EXPECT_EQ(Controller().GetNearestIdleCharacter({14, 12}), nullptr) << "Franklin is locked";
    EXPECT_EQ(karl.TargetPos, karlAt);
    EXPECT_EQ(lara.TargetPos, laraAt);
    EXPECT_EQ(TapEffects(), effects);
    // Having no free worker is silent: not even the notice for an unreachable cell appears.
    EXPECT_EQ(NoticeText(), notice);
}

TEST_F(IslandCharactersTest, AnUnreachableCellShowsTheNoticeAndStillPlaysTheEffect) {
    RunToIsland();
    MapManager& map = *MapManager::Instance();
    Character& karl = Worker(CharacterName::Karl);
    // A taken cell of the open zone: inside the house's footprint.
    const engine::Vector2Int taken{7, 13};
    ASSERT_EQ(map.GetZone(taken), 0);
    std::vector<engine::Vector2Int> path;
    // With the zone open and no route found, the notice below can come only from the blocked cell
    // and not from a locked zone.
    ASSERT_FALSE(karl.CanMoveTo(taken, path));
    const int effects = TapEffects();
    Controller().OnTapGround(WorldOf(taken));
    EXPECT_EQ(NoticeText(), GameUtils::GetTranslateText("Notis_cannotmove"));
    EXPECT_EQ(TapEffects(), effects + 1);

    // A locked zone: the notice, and neither effect nor walk.
    Notify::ExistingInstance()->conten->text = std::string();
    Controller().OnTapGround(WorldOf({26, 10}));
    EXPECT_EQ(NoticeText(), GameUtils::GetTranslateText("Notis_cannotmove"));
    EXPECT_EQ(TapEffects(), effects + 1);
}

TEST_F(IslandCharactersTest, LookUpsByNameFallBackToTheFirstListedWorker) {
    RunToIsland();
    CharacterController& controller = Controller();
    EXPECT_EQ(controller.GetCharacter(CharacterName::Lara), &Worker(CharacterName::Lara));
    // Cupid is not on this island. The look-up still returns a worker, so a caller that needs a
    // particular one must compare the name.
    EXPECT_EQ(controller.GetCharacter(CharacterName::Cupid), &Worker(CharacterName::Karl));
    EXPECT_EQ(controller.GetCharacter(CharacterName::Franklin), &Worker(CharacterName::Karl))
        << "Franklin is listed but locked";
    const std::vector<Character*> unlocked = controller.GetUnlockCharacters();
    // The result keeps the order of the controller's list, which is also the order that settles
    // ties.
    EXPECT_EQ(unlocked,
              (std::vector<Character*>{&Worker(CharacterName::Karl), &Worker(CharacterName::Lara)}));
    EXPECT_FALSE(Worker(CharacterName::Franklin).gameObject()->activeSelf());
}

TEST_F(IslandCharactersTest, TheStoryCharacterComesOutAtOnceWhenItsQuestAndLevelAreReached) {
    // The player's level and finished quests are set while the island is being prepared, so the
    // conditions are already met when the story character first checks them.
    RunToIsland([](MapState&) {
        DataWrapperInfo::SetLevel(7);
        DataWrapperQuest::GetAllCompleteQuest().insert("qs_daophu2");
    });
    Character& franklin = Worker(CharacterName::Franklin);
    // Before the island's buildings have registered it waits a second.
    engine.RunSeconds(1.2);
    EXPECT_TRUE(DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Franklin));
    const engine::Vector3 karl = Worker(CharacterName::Karl).gameObject()->transform().position();
    // It appears at a fixed offset of one unit right and one up from Karl, wherever he stands.
    EXPECT_EQ(franklin.gameObject()->transform().position(), (karl + engine::Vector3{1, 1, 0}));
    // Its dialog (without lines) completes once the curtain is gone, and the character leaves.
    engine.RunSeconds(3);
    EXPECT_FALSE(franklin.gameObject()->activeSelf());
    EXPECT_TRUE(DialogController::Instance()->dialogForceShow.empty());
}

TEST_F(IslandCharactersTest, BelowTheLevelTheStoryCharacterWaitsForALaterQuest) {
    RunToIsland([](MapState&) {
        DataWrapperInfo::SetLevel(6);
        DataWrapperQuest::GetAllCompleteQuest().insert("qs_daophu2");
    });
    engine.RunSeconds(2);
    Character& franklin = Worker(CharacterName::Franklin);
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    // The message is handled within the call, so the result is checked without a frame. The needed
    // quest is done, but level 6 falls one short of 7.
    bus->SendMessage(Message::Of<ZelMessageType::OnCompleteQuest>({"q1_01"}));
    EXPECT_FALSE(DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Franklin));
    EXPECT_FALSE(franklin.gameObject()->activeSelf());

    // The level is raised before the second message, whose handling checks both conditions again.
    // The quest it names is a different one; the needed quest has been in the completed set since
    // the start.
    DataWrapperInfo::SetLevel(7);
    bus->SendMessage(Message::Of<ZelMessageType::OnCompleteQuest>({"q1_02"}));
    EXPECT_TRUE(DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Franklin));
    engine.RunSeconds(2);
    EXPECT_FALSE(franklin.gameObject()->activeSelf()) << "played its dialog and left";
}

} // namespace

namespace {

// The reference holds only while the mineral stands. Once it is gathered, look the cell up again
// with GetMineral, which then answers null.
Mineral& StandingMineral(engine::Vector2Int cell) {
    Mineral* mineral = MapManager::Instance()->GetMineral(cell);
    if (mineral == nullptr) throw std::runtime_error("no mineral stands there");
    return *mineral;
}

// Steps the game until the condition holds, at most `seconds`; answers whether it held.
bool RunUntil(engine::Engine& engine, const std::function<bool()>& condition, double seconds) {
    // Each frame is counted as 1/60 second, so a limit of 5 means about 300 frames. The condition
    // is checked before each step, so one that already holds costs no frame, and the final check
    // covers the last step.
    for (double t = 0; t < seconds && !condition(); t += 1.0 / 60)
        engine.RunFrames(1);
    return condition();
}

// A tap that opens the bubble and a second that confirms it.
void ConfirmHarvest(Mineral& mineral) {
    // No frame passes between the two clicks, and the command is with the worker when this
    // returns. Tests can therefore ask IsHarvesting straight away.
    mineral.OnClick();
    mineral.OnClick();
}

TEST_F(IslandCharactersTest, AWorkerWhoseHarvestEndedStandsIdleAgain) {
    RunToIsland();
    engine.RunSeconds(3);
    Character& karl = Worker(CharacterName::Karl);
    ConfirmHarvest(StandingMineral({11, 8})); // a young tree
    ASSERT_TRUE(karl.IsHarvesting());
    // Waits to see the chop first; without this, the idle check at the end would also hold for a
    // worker who never began.
    ASSERT_TRUE(RunUntil(
        engine, [&] { return karl.IsPlaying(PlayerAnimation::Chop); }, 5))
        << "at work";
    ASSERT_TRUE(RunUntil(
        engine, [&] { return !karl.IsHarvesting(); }, 5));
    // The command counts as complete as soon as its test holds; the figure gets one more frame to
    // go back to Idle.
    Frames(1);
    EXPECT_TRUE(karl.IsPlaying(PlayerAnimation::Idle)) << "the chop ends with the job";
}

TEST_F(IslandCharactersTest, LaraGathersThePlantsAndKarlTheRest) {
    RunToIsland();
    engine.RunSeconds(3);
    Character& karl = Worker(CharacterName::Karl);
    Character& lara = Worker(CharacterName::Lara);
    Mineral& bush = StandingMineral({6, 1});
    ASSERT_EQ(bush.id, "r_121");
    ConfirmHarvest(bush);
    EXPECT_TRUE(lara.IsHarvesting());
    // Karl is free as well, so the bush going to Lara is a choice by the kind of mineral.
    EXPECT_FALSE(karl.IsHarvesting());
    ConfirmHarvest(StandingMineral({11, 8}));
    EXPECT_TRUE(karl.IsHarvesting());
    // The longer limit covers Lara's whole way to the bush and the gathering. From here on the
    // bush reference must not be used, so the cell is looked up afresh.
    ASSERT_TRUE(RunUntil(
        engine, [&] { return !lara.IsHarvesting(); }, 20));
    Frames(1);
    EXPECT_EQ(MapManager::Instance()->GetMineral({6, 1}), nullptr) << "the bush was gathered";
    EXPECT_TRUE(lara.IsPlaying(PlayerAnimation::Idle));
}

} // namespace
