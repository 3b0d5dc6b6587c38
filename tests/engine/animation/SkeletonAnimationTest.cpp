// Skeleton animation stand-in: assets, tracks and queues, exact completion times, events, time scales,
// skins, the interface variant, and animation-state machines driving skeletons.
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Plays small JSON-described animations frame by frame and checks frame counts, track times and
// the order of notices against values worked out by hand. The text below is registered under the
// name "hero"; the skeleton fixture plays it on track 0 and collects what the animation state
// reports, while the animator fixture runs a state machine and, in one test, steers a skeleton
// with it. Assets must be registered before a component asks for them by name. One frame is 1/60
// s, so "start" with its 0.5 s takes 30 frames. The two parser tests need no engine and only check
// what is refused.
constexpr const char* kHero = R"({
  "animations": [
    {"name": "Idle", "duration": 1.0},
    {"name": "start", "duration": 0.5, "events": [{"name": "hit", "time": 0.25, "int": 3}, {"name": "open", "time": 0}]},
    {"name": "loop", "duration": 0.4, "events": [{"name": "tick", "time": 0.2}]},
    {"name": "Walk", "duration": 0.8}
  ],
  "skins": ["default", "level2"],
  "bounds": {"x": -1, "y": 0, "width": 2, "height": 3}
})";

class SkeletonTest : public testsupport::EngineFixture {
protected:
    // Registration comes first because GetSkeleton looks the asset up by name. The subscriptions
    // are in place before a test sets its first animation, so the list starts with that
    // animation's own notices.
    SkeletonTest() {
        AnimationLibrary::Current().RegisterSkeleton("hero", kHero);
        figure = GameObject::Create("figure");
        skeleton = figure->AddComponent<SkeletonAnimation>();
        skeleton->Initialize(AnimationLibrary::Current().GetSkeleton("hero"));
        AnimationState& s = skeleton->animationState();
        // All four signals write into the same vector, which lets a test compare the order between
        // kinds of notice as well as their number. Events are written as "animation:event", the
        // others as "kind animation".
        s.startNotice.Subscribe([this](TrackEntry& e) { notices.push_back("start " + e.animationName()); });
        s.completeNotice.Subscribe(
            [this](TrackEntry& e) { notices.push_back("complete " + e.animationName()); });
        s.endNotice.Subscribe([this](TrackEntry& e) { notices.push_back("end " + e.animationName()); });
        s.eventNotice.Subscribe([this](TrackEntry& e, const AnimationEvent& ev) {
            notices.push_back(e.animationName() + ":" + ev.name);
        });
    }
    AnimationState& state() { return skeleton->animationState(); }

    GameObject* figure = nullptr;
    SkeletonAnimation* skeleton = nullptr;
    std::vector<std::string> notices;
};

TEST(SkeletonDataTest, MalformedAssetsAreRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each text breaks one rule, and the reason is matched as a part of the error message, so the
    // rest of the wording may change. The event case fails because its time 2 lies beyond the
    // duration 1; a duration given as the string "1" is refused, not converted.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{", "not a JSON object"},
        {R"({"skins": ["a"]})", "no animation list"},
        {R"({"animations": [{"duration": 1}]})", "no name"},
        {R"({"animations": [{"name": "a"}]})", "no valid duration"},
        {R"({"animations": [{"name": "a", "duration": -1}]})", "no valid duration"},
        {R"({"animations": [{"name": "a", "duration": "1"}]})", "no valid duration"},
        {R"({"animations": [{"name": "a", "duration": 1}, {"name": "a", "duration": 2}]})", "twice"},
        {R"({"animations": [{"name": "a", "duration": 1, "events": [{"name": "e", "time": 2}]}]})",
         "malformed event"},
        {R"({"animations": [], "skins": []})", "skins"},
        {R"({"animations": [], "bounds": {"width": -1}})", "bounds"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(SkeletonData::Parse("x", c.json, &error), nullptr) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
    std::string error;
    auto data = SkeletonData::Parse("hero", kHero, &error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_DOUBLE_EQ(data->FindAnimation("loop")->duration, 0.4);
    EXPECT_EQ(data->FindAnimation("start")->events.front().name, "open"); // sorted by time
    EXPECT_TRUE(data->HasSkin("level2"));
}

TEST_F(SkeletonTest, CompletionArrivesExactlyAfterTheDuration) {
    TrackEntryPtr entry = state().SetAnimation(0, "start", false);
    ASSERT_NE(entry, nullptr);
    int completions = 0;
    entry->onComplete = [&](TrackEntry&) { ++completions; };
    // 29 frames reach 29/60 s, just short of 0.5 s; the next frame lands on the duration itself
    // and must already count as complete. Rounding in the summed frame times must not push this to
    // frame 31.
    Frames(29);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    Frames(60); // holds its last pose: no further completion
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(entry->animationTime(), 0.5);
    // "open" sits at time 0 and still fires, after the start notice and ahead of "hit" at 0.25 s.
    // The list also shows that holding the last pose for 60 more frames adds no end notice.
    EXPECT_EQ(notices,
              (std::vector<std::string>{"start start", "start:open", "start:hit", "complete start"}));
}

// Sets the animation from inside its own Update on one chosen frame and notes the frame in which
// completion is reported. Both frame fields start at -1, so completedAt still reads -1 if
// completion never comes.
struct PlaysInUpdate : Component {
    SkeletonAnimation* skeleton = nullptr;
    int64_t playFrame = -1;
    int64_t completedAt = -1;
    void Update() override {
        if (Engine::Current().frameCount() != playFrame) return;
        // The returned entry is used without a check, so the skeleton must hold an animation named
        // "start"; an unknown name gives a null entry.
        skeleton->animationState().SetAnimation(0, "start", false)->onComplete = [this](TrackEntry&) {
            completedAt = Engine::Current().frameCount();
        };
    }
};

TEST_F(SkeletonTest, AnAnimationSetDuringAFrameCountsFromThatFrame) {
    // Whether the caller's Update runs before or after the skeleton's, completion comes 30 frames later.
    for (bool callerFirst : {true, false}) {
        GameObject* go = GameObject::Create("pair");
        PlaysInUpdate* caller = nullptr;
        SkeletonAnimation* skel = nullptr;
        // The order in which the two components are added is what varies between the rounds;
        // everything else stays the same.
        if (callerFirst) caller = go->AddComponent<PlaysInUpdate>();
        skel = go->AddComponent<SkeletonAnimation>();
        skel->Initialize(AnimationLibrary::Current().GetSkeleton("hero"));
        if (!callerFirst) caller = go->AddComponent<PlaysInUpdate>();
        caller->skeleton = skel;
        // Three frames ahead leaves the new components time to settle. Completion is due at frame
        // 33 from here, so the 45 frames below cover it with 12 to spare.
        caller->playFrame = engine.frameCount() + 3;
        Frames(45);
        EXPECT_EQ(caller->completedAt, caller->playFrame + 30) << callerFirst;
        Object::Destroy(go);
    }
}

TEST_F(SkeletonTest, LoopingEntryCompletesAndRaisesItsEventsEveryLoop) {
    state().SetAnimation(0, "loop", true);
    // Ticks fall at 0.2, 0.6 and 1.0 s and loop ends at 0.4 and 0.8 s, which gives three ticks and
    // two completions. The last tick lies right at the end of the run and is included.
    engine.RunSeconds(1.0); // 2.5 loops
    EXPECT_EQ(notices, (std::vector<std::string>{"start loop", "loop:tick", "complete loop", "loop:tick",
                                                 "complete loop", "loop:tick"}));
    notices.clear();
    // The step covers 1.0 to 5.0 s: loop ends at 1.2, 1.6 and so on to 4.8, ticks at 1.4 and so on
    // to 5.0, ten of each. The tick at 1.0 s was already reported and must not come again.
    engine.Step(4.0); // ten loops in one long frame: every completion and event once
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "complete loop"), 10);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "loop:tick"), 10);
}

TEST_F(SkeletonTest, QueuedAnimationFollowsOnWithTheLeftoverTime) {
    // "start" then "loop" looping: the usual opening-then-idle pair.
    state().SetAnimation(0, "start", false);
    TrackEntryPtr loop = state().AddAnimation(0, "loop", true, 0);
    ASSERT_NE(loop, nullptr);
    engine.Step(0.3);
    EXPECT_EQ(state().GetCurrent(0)->animationName(), "start");
    // The track reaches 0.6 s, 0.1 s past the end of "start". That rest is handed to the looping
    // entry instead of being lost, so a long frame does not delay the follow-on.
    engine.Step(0.3);
    ASSERT_EQ(state().GetCurrent(0), loop);
    EXPECT_NEAR(loop->trackTime(), 0.1, 1e-9);
    // The old entry completes and ends before the new one starts. No tick appears, since 0.1 s is
    // still short of the tick at 0.2 s.
    EXPECT_EQ(notices, (std::vector<std::string>{"start start", "start:open", "start:hit", "complete start",
                                                 "end start", "start loop"}));
}

TEST_F(SkeletonTest, QueueDelaysCountFromThePreviousStartOrEnd) {
    struct Case {
        double delay;
        double handOverAt; // seconds after the first entry started
    };
    // Zero and negative delays count from the end of the one-second "Idle": 0 gives 1.0 s and
    // -0.25 gives 0.75 s. Positive delays count from its start, so 0.5 cuts it short and 1.5
    // leaves it holding its last pose for half a second.
    for (const Case c : {Case{0, 1.0}, Case{-0.25, 0.75}, Case{0.5, 0.5}, Case{1.5, 1.5}}) {
        // Setting replaces the looping "Walk" left by the round before, so each case counts from a
        // fresh start.
        state().SetAnimation(0, "Idle", false);
        TrackEntryPtr next = state().AddAnimation(0, "Walk", true, c.delay);
        // Adding 0.5 before the cast rounds to the nearest whole frame, so a product slightly
        // below 45 does not become 44.
        const int frames = static_cast<int>(c.handOverAt * 60 + 0.5);
        Frames(frames - 1);
        EXPECT_NE(state().GetCurrent(0), next) << c.delay;
        Frames(1);
        EXPECT_EQ(state().GetCurrent(0), next) << c.delay;
    }
}

TEST_F(SkeletonTest, QueuedBehindALoopWaitsForItsNextLoopEnd) {
    state().SetAnimation(0, "loop", true);
    // Loops end at 0.4 and 0.8 s. At 0.5 s the next end is 0.8 s, so the queued entry must still
    // wait at 0.75 s and be current at 0.85 s.
    engine.Step(0.5); // in the second loop
    TrackEntryPtr next = state().AddAnimation(0, "Idle", false, 0);
    engine.Step(0.25);
    EXPECT_NE(state().GetCurrent(0), next);
    engine.Step(0.1);
    EXPECT_EQ(state().GetCurrent(0), next);
}

TEST_F(SkeletonTest, SettingReplacesTheCurrentAndDropsTheQueue) {
    TrackEntryPtr first = state().SetAnimation(0, "Idle", true);
    TrackEntryPtr queued = state().AddAnimation(0, "Walk", true, 0);
    Frames(2);
    // Clearing here leaves only what the replacement itself reports.
    notices.clear();
    TrackEntryPtr again = state().SetAnimation(0, "Idle", true); // the same animation starts again
    EXPECT_NE(again, first);
    EXPECT_TRUE(first->hasEnded());
    EXPECT_TRUE(queued->hasEnded());
    // The new entry's own start notice is not in the list either: right after the call only the
    // end of the old entry has been reported.
    EXPECT_EQ(notices, (std::vector<std::string>{"end Idle"})); // the dropped entry never started
    Frames(1);
    // One frame of track time, not three, shows that the new entry began at zero and took nothing
    // over from the one it replaced.
    EXPECT_NEAR(again->trackTime(), 1.0 / 60, 1e-12);
    state().ClearTrack(0);
    EXPECT_EQ(state().GetCurrent(0), nullptr);
}

TEST_F(SkeletonTest, UnknownAnimationsAndSkinsAreRefusedAndChangeNothing) {
    TrackEntryPtr idle = state().SetAnimation(0, "Idle", true);
    EXPECT_EQ(state().SetAnimation(0, "Fly", true), nullptr);
    EXPECT_EQ(state().AddAnimation(0, "Fly", true, 0), nullptr);
    // A track index out of range is refused with null as well, but it is not one of the two "Fly"
    // errors counted below.
    EXPECT_EQ(state().SetAnimation(99, "Idle", true), nullptr);
    EXPECT_EQ(state().GetCurrent(0), idle);
    EXPECT_EQ(log.Count(LogLevel::Error, "animation not found: 'Fly'"), 2);
    EXPECT_TRUE(skeleton->skeleton().SetSkin("level2"));
    EXPECT_FALSE(skeleton->skeleton().SetSkin("level9"));
    // The failed request leaves the last valid skin in place and does not fall back to "default".
    EXPECT_EQ(skeleton->skeleton().skinName(), "level2");
    EXPECT_EQ(log.Count(LogLevel::Error, "Skin not found: 'level9'"), 1);
}

TEST_F(SkeletonTest, TimeScalesOfStateEntryAndSkeletonMultiply) {
    struct Case {
        float stateScale, entryScale, skeletonScale;
        int framesToComplete; // -1: never within 3 s
    };
    // The product of the three scales divides the 30 frames: an entry scale of 2 gives 15, 0.5
    // times 2 cancels out to 30, and a skeleton scale of 0.5 gives 60. A state scale of 0 stops
    // the track altogether.
    const Case cases[] = {{1, 1, 1, 30}, {0, 1, 1, -1}, {1, 2, 1, 15}, {0.5f, 1, 2, 30}, {1, 1, 0.5f, 60}};
    for (const auto& c : cases) {
        state().timeScale = c.stateScale;
        skeleton->timeScale = c.skeletonScale;
        TrackEntryPtr e = state().SetAnimation(0, "start", false);
        // This scale belongs to the entry, which exists only after SetAnimation; it is set before
        // the first frame so that the whole run uses it.
        e->timeScale = c.entryScale;
        int frames = 0;
        // The limit of 180 frames ends the loop for the case whose time stands still.
        while (!e->isComplete() && frames < 180) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(e->isComplete() ? frames : -1, c.framesToComplete);
    }
}

TEST_F(SkeletonTest, RendererOffKeepsTheAnimationRunningAndTheBoundsFollowTheObject) {
    figure->transform().localPosition = {10, 5, 0};
    figure->transform().SetLocalScale(2);
    // The asset's box runs from -1 to 1 in x and 0 to 3 in y. Scaled by 2 it becomes -2 to 2 and 0
    // to 6; moved by (10, 5) it becomes 8 to 12 and 5 to 11.
    EXPECT_EQ(skeleton->bounds().min(), Vector3(8, 5, 0));
    EXPECT_EQ(skeleton->bounds().max(), Vector3(12, 11, 0));
    TrackEntryPtr e = state().SetAnimation(0, "start", false);
    skeleton->SetRendererEnabled(false);
    Frames(30);
    EXPECT_FALSE(skeleton->rendererEnabled());
    EXPECT_TRUE(e->isComplete());
}

TEST_F(SkeletonTest, AssetsLoadByNameWithTheirStartingAnimationAndSkin) {
    std::map<std::string, std::string> files{
        {"Skeletons/cat.json", R"({"animations": [{"name": "Idle", "duration": 2}],
        "skins": ["default", "black"]})"},
        {"Skeletons/broken.json", "{"}};
    // The source refers to the local map, so the loads that rely on it have to happen while this
    // test is running. The keys show the path the library builds from a bare name: "Skeletons/",
    // the name, then ".json".
    AnimationLibrary::Current().SetTextSource([&](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    GameObject* go = GameObject::Create("cat");
    auto* cat = go->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(cat->IsValid()); // woke with no name set
    GameObject* go2 = nullptr;
    SkeletonAnimation* cat2 = nullptr;
    // Inside Construct the component wakes only after the block has run, so it sees the name, skin
    // and animation assigned after AddComponent. The first cat woke during AddComponent and found
    // none.
    engine.Construct([&] {
        go2 = GameObject::Create("cat2");
        cat2 = go2->AddComponent<SkeletonAnimation>();
        cat2->skeletonName = "cat";
        cat2->initialSkin = "black";
        cat2->startingAnimation = "Idle";
    });
    ASSERT_TRUE(cat2->IsValid());
    EXPECT_EQ(cat2->skeleton().skinName(), "black");
    EXPECT_EQ(cat2->animationState().GetCurrent(0)->animationName(), "Idle");
    EXPECT_EQ(AnimationLibrary::Current().GetSkeleton("missing"), nullptr);
    EXPECT_EQ(AnimationLibrary::Current().GetSkeleton("broken"), nullptr);
    // A file that is absent and one that cannot be parsed both give null, but each logs its own
    // error.
    EXPECT_EQ(log.Count(LogLevel::Error, "Animation asset missing: Skeletons/missing.json"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Skeletons/broken.json is malformed"), 1);
}

TEST_F(SkeletonTest, InterfaceSkeletonPlaysInRealTimeWithATint) {
    GameObject* go = GameObject::Create("box");
    auto* graphic = go->AddComponent<SkeletonGraphic>();
    graphic->Initialize(AnimationLibrary::Current().GetSkeleton("hero"));
    graphic->unscaledTime = true;
    graphic->color = Color(138 / 255.f, 138 / 255.f, 138 / 255.f, 1);
    // Game time stands still from here on, so completion after 30 frames can only come from the
    // unscaled clock.
    engine.SetTimeScale(0);
    TrackEntryPtr e = graphic->animationState().SetAnimation(0, "start", false);
    Frames(30);
    EXPECT_TRUE(e->isComplete());
    // The count is taken after the frames have run, so only the skin change and the explicit
    // update can add to it. The two together must cost a single build.
    const int builds = graphic->meshBuilds();
    graphic->skeleton().SetSkin("level2");
    graphic->UpdateMesh();
    EXPECT_EQ(graphic->meshBuilds(), builds + 1);
}

// "Appear" leads to "Idle" by itself through "next", while "Explode" names no successor. The
// "Explode" transition has no "from" and is taken from "Idle" below; "Calm" works only from
// "Explode". "Run" plays the clip "Walk" at double speed.
constexpr const char* kBomb = R"({
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Appear", "length": 0.5, "loop": false, "next": "Idle"},
    {"name": "Explode", "length": 0.3, "loop": false},
    {"name": "Run", "length": 1, "loop": true, "speed": 2, "clip": "Walk"}
  ],
  "transitions": [{"trigger": "Explode", "to": "Explode"}, {"trigger": "Calm", "from": "Explode", "to": "Idle"}]
})";

class AnimatorTest : public testsupport::EngineFixture {
protected:
    AnimatorTest() {
        AnimationLibrary::Current().RegisterSkeleton("hero", kHero);
        // ASSERT macros return from the function and cannot be used in a constructor, hence EXPECT
        // here.
        EXPECT_TRUE(AnimationLibrary::Current().RegisterController("bomb", kBomb));
        go = GameObject::Create("bomb");
        animator = go->AddComponent<Animator>();
        animator->SetController(AnimationLibrary::Current().GetController("bomb"));
    }
    std::string Current() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

    GameObject* go = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PlayRestartsAtTheStartAndFinishedStatesGoOn) {
    EXPECT_EQ(Current(), "Idle");
    EXPECT_TRUE(animator->Play("Appear"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Appear"));
    // 15 frames are 0.25 s, half of the 0.5 s state.
    Frames(15);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5, 1e-9);
    EXPECT_TRUE(animator->Play("Appear")); // from its start again
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    // Had Play not restarted the state, it would have finished 15 frames after the second call.
    // Still being there after 29 and gone after 30 proves the full length was played again.
    Frames(29);
    EXPECT_EQ(Current(), "Appear");
    Frames(1);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_DOUBLE_EQ(animator->GetCurrentAnimatorClipInfo(0).at(0).length, 1);
    EXPECT_FALSE(animator->Play("Fly"));
    EXPECT_FALSE(animator->Play("Idle", 1));
    // The unknown state and the unknown layer 1 each log one warning and leave the current state
    // alone.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Animator.Play"), 2);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, TriggersWaitForATransitionThatUsesThem) {
    animator->SetTrigger("Calm"); // no transition from Idle uses it: it stays set
    Frames(1);
    EXPECT_TRUE(animator->IsTriggerSet("Calm"));
    animator->SetTrigger("Explode");
    Frames(1);
    EXPECT_EQ(Current(), "Explode");
    EXPECT_FALSE(animator->IsTriggerSet("Explode"));
    // "Calm" has been waiting since before the explosion and is used one frame after "Explode" is
    // entered, not in the same frame.
    Frames(1);
    EXPECT_EQ(Current(), "Idle"); // the waiting trigger now leads back
    animator->SetTrigger("Explode");
    // Withdrawn before a frame has run, the trigger causes no transition.
    animator->ResetTrigger("Explode");
    Frames(1);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, SpeedParametersAndSwitchingOff) {
    animator->SetFloat("Speed", 2.5f);
    EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator->GetFloat("DirectionY"), 0.f);
    animator->Play("Run"); // state speed 2: a loop lasts 0.5 s
    EXPECT_DOUBLE_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.5);
    animator->speed = 0.5f;
    // 30 frames at animator speed 0.5 make 0.25 s of playing time, half of the 0.5 s loop.
    Frames(30);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5, 1e-9);
    animator->SetEnabled(false); // the figure freezes
    Frames(30);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5, 1e-9);
}

TEST_F(AnimatorTest, AnimatorDrivesTheSkeletonOnItsObject) {
    GameObject* figure = nullptr;
    SkeletonAnimation* skeleton = nullptr;
    Animator* driver = nullptr;
    // The skeleton's name must be known before the components wake, because the animator takes its
    // states from that skeleton when no controller is given. "Idle" comes first in the asset and
    // becomes the current state.
    engine.Construct([&] {
        figure = GameObject::Create("figure");
        skeleton = figure->AddComponent<SkeletonAnimation>();
        skeleton->skeletonName = "hero";
        driver = figure->AddComponent<Animator>(); // no machine: one looping state per animation
    });
    ASSERT_NE(driver->controller(), nullptr);
    EXPECT_EQ(driver->GetCurrentAnimatorStateInfo(0).name, "Idle");
    driver->Play("Walk");
    // No frame runs between Play and this check: the skeleton's track is set during the call.
    EXPECT_EQ(skeleton->animationState().GetCurrent(0)->animationName(), "Walk");
    EXPECT_TRUE(skeleton->animationState().GetCurrent(0)->loop);
    EXPECT_DOUBLE_EQ(driver->GetCurrentAnimatorClipInfo(0).at(0).length, 0.8);
    driver->speed = 2;
    // 12 frames are 0.2 s, doubled by the animator's speed to 0.4 s. If the skeleton also advanced
    // by itself, its track would stand at 0.6 s.
    Frames(12);
    EXPECT_NEAR(skeleton->animationState().GetCurrent(0)->trackTime(), 0.4, 1e-9);
    // Disabling the driver freezes the skeleton too, although the skeleton component itself stays
    // enabled.
    driver->SetEnabled(false);
    Frames(12);
    EXPECT_NEAR(skeleton->animationState().GetCurrent(0)->trackTime(), 0.4, 1e-9);
}

TEST(AnimatorControllerTest, MalformedMachinesAreRefused) {
    // Covers a missing or empty state list, a state without a name, a repeated name, a negative
    // length, and a "next", a transition target and a default state that name no existing state.
    const char* cases[] = {
        "{}",
        R"({"states": []})",
        R"({"states": [{"length": 1}]})",
        R"({"states": [{"name": "A"}, {"name": "A"}]})",
        R"({"states": [{"name": "A", "length": -1}]})",
        R"({"states": [{"name": "A", "next": "B", "loop": false}]})",
        R"({"states": [{"name": "A"}], "transitions": [{"trigger": "t", "to": "B"}]})",
        R"({"states": [{"name": "A"}], "defaultState": "B"})",
    };
    for (const char* json : cases) {
        std::string error;
        EXPECT_EQ(AnimatorController::Parse("x", json, &error), nullptr) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
}

} // namespace
