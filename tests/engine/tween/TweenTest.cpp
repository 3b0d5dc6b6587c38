// Tweens: exact end values, time carried frame to frame, clocks, delays, loops, paths, sequences, and
// stopping by target.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/Camera.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A component with a value of its own, the way a camera has its orthographic size.
struct Zoomable : Component {
    // Tweens in these tests go from 5 to a smaller size, so "still 5" reads as not advanced.
    float size = 5;
};

// Gives each test a fresh node in the fixture's engine. Frames are 1/60 s, which is the basis of
// the frame counts below: 30 frames are 0.5 s.
class TweenTest : public testsupport::EngineFixture {
protected:
    GameObject* node = GameObject::Create("node");
    // Bound to the node created on the line before, so the order of these two members matters.
    Transform& t = node->transform();
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndHasItsShape) {
    const Ease all[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad,  Ease::InOutQuad, Ease::InCubic,
                        Ease::OutCubic, Ease::InOutCubic, Ease::InSine,   Ease::OutSine,   Ease::InOutSine,
                        Ease::InBack,   Ease::OutBack,    Ease::InOutBack};
    for (Ease e : all) {
        // The ends are compared exactly and not nearly, and times outside 0 to 1 are held to the
        // ends. This is true of the Back curves too, though they leave the range in between.
        EXPECT_EQ(EaseValue(e, 0.0), 0.0);
        EXPECT_EQ(EaseValue(e, 1.0), 1.0);
        EXPECT_EQ(EaseValue(e, -0.5), 0.0);
        EXPECT_EQ(EaseValue(e, 2.0), 1.0);
    }
    struct Mid {
        Ease ease;
        double t, expected;
    };
    // Worked values: InOutQuad at 0.25 is 2 * 0.0625 = 0.125, OutCubic at 0.5 is 1 - 0.125 =
    // 0.875, OutSine at 1/3 is sin 30° = 0.5, and InSine at 2/3 is 1 - cos 60° = 0.5.
    const Mid mids[] = {
        {Ease::Linear, 0.5, 0.5},       {Ease::InQuad, 0.5, 0.25},     {Ease::OutQuad, 0.5, 0.75},
        {Ease::InOutQuad, 0.25, 0.125}, {Ease::OutCubic, 0.5, 0.875},  {Ease::InCubic, 0.5, 0.125},
        {Ease::InOutSine, 0.5, 0.5},    {Ease::OutSine, 1.0 / 3, 0.5}, {Ease::InSine, 2.0 / 3, 0.5},
    };
    for (const auto& m : mids)
        EXPECT_NEAR(EaseValue(m.ease, m.t), m.expected, 1e-9);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2), 0);  // pulls back first
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8), 1); // overshoots
    EXPECT_LT(EaseValue(Ease::InOutBack, 0.1), 0);
    EXPECT_GT(EaseValue(Ease::InOutBack, 0.9), 1);
}

TEST_F(TweenTest, EndsOnTheExactValueAfterExactlyItsDuration) {
    t.localPosition = {0.1f, 0.3f, 0};
    // Decimals such as 0.7 have no exact float form, so start plus difference could miss the
    // target by a rounding step. The exact comparison at the end requires the target itself to be
    // written.
    const Vector3 to{0.7f, -2.9f, 0.35f};
    bool done = false;
    Tweens::MoveLocal(t, to, 1.0).SetEase(Ease::OutBack).OnComplete([&] { done = true; });
    Frames(59);
    EXPECT_FALSE(done);
    EXPECT_NE(t.localPosition, to);
    Frames(1); // the first frame's time counted: 60 frames of 1/60 s
    EXPECT_TRUE(done);
    EXPECT_EQ(t.localPosition, to);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LeftoverTimeOfLongFramesIsCarried) {
    float seen = -1;
    Tweens::Value(0.f, 10.f, 1.0, [&](float v) { seen = v; }).SetEase(Ease::Linear);
    engine.Step(0.3);
    EXPECT_NEAR(seen, 3, 1e-5);
    // 0.3 + 0.45 = 0.75 of the way, hence 7.5: elapsed time adds up whatever the length of the
    // frames.
    engine.Step(0.45);
    EXPECT_NEAR(seen, 7.5, 1e-5);
    engine.Step(5); // far past the end: exactly the end
    EXPECT_EQ(seen, 10.f);
}

TEST_F(TweenTest, WorldMoveUnderAScaledParentAndALocalYMove) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().SetLocalScale(2);
    node->SetParent(parent);
    Tweens::Move(t, {14, 4, 0}, 0.5);
    Frames(30);
    EXPECT_EQ(t.position(), Vector3(14, 4, 0));
    // The world target is turned into local space through the parent at x = 10 with scale 2: (14 -
    // 10) / 2 = 2 and 4 / 2 = 2.
    EXPECT_EQ(t.localPosition, Vector3(2, 2, 0));
    Tweens::MoveLocalY(t, 5, 0.5);
    Frames(30);
    // Only y is written; x keeps the 2 left by the world move.
    EXPECT_EQ(t.localPosition, Vector3(2, 5, 0));
}

TEST_F(TweenTest, RelativeMovesAddToTheValueAtTheirStart) {
    t.localPosition = {0, 1, 0};
    Tweens::MoveLocalY(t, 2, 0.5).SetRelative();
    t.localPosition.y = 3; // changed before the tween starts: the offset applies to this
    Frames(30);
    EXPECT_FLOAT_EQ(t.localPosition.y, 5);
    // The second offset starts from the 5 just reached, 5 - 2 = 3, and not from any earlier value.
    Tweens::MoveLocalY(t, -2, 0.5).SetRelative();
    Frames(30);
    EXPECT_FLOAT_EQ(t.localPosition.y, 3);
}

TEST_F(TweenTest, UniformAndPerAxisScale) {
    t.localScale = {1, 1, 1};
    Tweens::Scale(t, 1.25f, 0.25).SetEase(Ease::OutBack);
    Frames(15);
    EXPECT_EQ(t.localScale, Vector3(1.25f, 1.25f, 1.25f));
    Tweens::ScaleY(t, 0.8f, 0.25);
    // Two tweens drive the same scale vector at once. Each must write only its own axis, or the
    // later one would undo the other; z keeps 1.25 from the uniform tween.
    Tweens::ScaleX(t, 2.f, 0.25);
    Frames(15);
    EXPECT_EQ(t.localScale, Vector3(2.f, 0.8f, 1.25f));
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
    int started = 0;
    Tweens::ScaleX(t, 2, 0.5).SetDelay(0.5).SetEase(Ease::Linear).OnStart([&] { ++started; });
    // The delay of 0.5 s is 30 frames, so after 29 the tween has not started.
    Frames(29);
    EXPECT_EQ(started, 0);
    t.localScale.x = 1.5f; // during the delay
    Frames(1);
    EXPECT_EQ(started, 1);
    // The delay ends exactly in this frame and no time is left over, so the value is still the
    // start value.
    EXPECT_FLOAT_EQ(t.localScale.x, 1.5f);
    Frames(15);
    // Half of the way from 1.5 to 2 is 1.75. Had the start been read when the tween was made, it
    // would be 1.5 here.
    EXPECT_NEAR(t.localScale.x, 1.75f, 1e-4);
    Frames(15);
    EXPECT_EQ(t.localScale.x, 2.f);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheTimeScaleIsZeroAndGameTimeOnesDoNot) {
    Zoomable* z = node->AddComponent<Zoomable>();
    float fade = 1;
    engine.SetTimeScale(0);
    Tweens::Value(1.f, 0.f, 0.5, [&](float v) { fade = v; }).SetClock(TweenClock::Real);
    // No clock is set, so this one follows game time. The target and the property name identify
    // the tween; the two lambdas read and write the value.
    Tweens::To<float>(
        z, "size", [z] { return z->size; }, [z](float v) { z->size = v; }, 3.f, 0.5);
    Frames(30);
    EXPECT_EQ(fade, 0.f);
    EXPECT_EQ(z->size, 5.f);
    // At half speed 30 frames are 0.25 s of game time, the middle of the tween, and the next 30
    // finish it. The frames spent at scale 0 count for nothing.
    engine.SetTimeScale(0.5);
    Frames(30);
    EXPECT_GT(z->size, 3.f);
    Frames(30);
    EXPECT_EQ(z->size, 3.f);
}

TEST_F(TweenTest, StoppingTheCameraNodeLeavesItsZoomRunning) {
    Camera* camera = node->AddComponent<Camera>();
    bool moveDone = false, zoomDone = false;
    Tweens::Move(t, {5, 5, 0}, 1).SetEase(Ease::OutCubic).OnComplete([&] { moveDone = true; });
    // The target is the camera component and not the node's transform, which is what keeps it
    // apart from the move when the node's tweens are stopped.
    Tweens::To<float>(
        camera, "orthographicSize", [camera] { return camera->orthographicSize; },
        [camera](float v) { camera->orthographicSize = v; }, 8.f, 1)
        .SetEase(Ease::OutCubic)
        .OnComplete([&] { zoomDone = true; });
    Frames(10);
    // Kill returns the number of tweens it stopped: the move only.
    EXPECT_EQ(Tweens::Kill(t), 1);
    EXPECT_EQ(Tweens::Kill(node), 0); // the node is its transform: nothing more to stop
    EXPECT_TRUE(Tweens::IsTweening(camera));
    EXPECT_FALSE(Tweens::IsTweening(t));
    const Vector3 stoppedAt = t.position();
    // 10 + 50 frames make up the full second, so the zoom ends just now, while the stopped move
    // stays where it was and reports no completion.
    Frames(50);
    EXPECT_FALSE(moveDone);
    EXPECT_EQ(t.position(), stoppedAt);
    EXPECT_TRUE(zoomDone);
    EXPECT_EQ(camera->orthographicSize, 8.f);
}

TEST_F(TweenTest, StoppingWithOrWithoutCompletion) {
    struct Case {
        TweenEnd end;
        float expectedX;
        int completions;
    };
    // Stop leaves x at 1 without a completion; Complete jumps to 3 and reports one. OnKill comes
    // once in either case.
    for (const Case c : {Case{TweenEnd::Stop, 1.f, 0}, Case{TweenEnd::Complete, 3.f, 1}}) {
        t.localPosition = {1, 0, 0};
        int completions = 0, kills = 0;
        Tween tween = Tweens::MoveLocalX(t, 3, 1).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
        EXPECT_TRUE(tween.IsActive());
        tween.Kill(c.end); // before it started: a completion still reads the start and jumps to the end
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(t.localPosition.x, c.expectedX);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(kills, 1);
        tween.Kill(TweenEnd::Complete); // ended: nothing more happens
        // More than the tween's full second, so one that was still alive would show itself by
        // moving or reporting.
        Frames(70);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(TweenTest, StoppingByPropertyLeavesTheTargetsOtherTweens) {
    Tweens::MoveLocalX(t, 3, 1);
    Tweens::ScaleX(t, 3, 1);
    // The property is named for the whole vector although ScaleX drives one axis of it. Complete
    // puts that axis at its end, and the move on the same target goes on.
    EXPECT_EQ(Tweens::Kill(t, "localScale", TweenEnd::Complete), 1);
    EXPECT_EQ(t.localScale.x, 3.f);
    EXPECT_TRUE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
    GameObject* doomed = GameObject::Create("doomed");
    Zoomable* z = doomed->AddComponent<Zoomable>();
    int steps = 0, completions = 0, kills = 0;
    Tweens::To<float>(
        z, "size", [z] { return z->size; }, [z, &steps](float v) { z->size = v, ++steps; }, 1.f, 1)
        .OnComplete([&] { ++completions; })
        .OnKill([&] { ++kills; });
    // A second tween on the same object, but on its transform and not on a component. It must end
    // silently as well, and both add to the same completion count.
    Tweens::Scale(doomed->transform(), 2.f, 1).OnComplete([&] { ++completions; });
    Frames(10);
    const int stepsBefore = steps;
    Object::Destroy(doomed);
    Frames(60); // a setter called after the flush would touch freed memory (the sanitizer would say)
    EXPECT_EQ(steps, stepsBefore + 1); // the frame of the Destroy call still had the object
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 0);
    // Ended tweens are also removed, not merely skipped.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, StoppingAllAfterATargetWentStaysSilentForIt) {
    GameObject* doomed = GameObject::Create("doomed");
    int kills = 0;
    Tweens::Scale(doomed->transform(), 2.f, 1).OnKill([&] { ++kills; });
    Tweens::Scale(t, 2.f, 1).OnKill([&] { ++kills; });
    Object::Destroy(doomed);
    Frames(1); // flushed at the end of this frame, before the next advance
    // Only the tween of the surviving node is counted, brought to its end value and reported. The
    // one whose target has gone must neither count nor call its OnKill.
    EXPECT_EQ(Tweens::KillAll(TweenEnd::Complete), 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(t.localScale.x, 2.f);
}

TEST_F(TweenTest, RestartAndYoyoLoops) {
    struct Case {
        LoopType type;
        int loops;
        float atEnd;
    };
    // Restart ends at the end value. Yoyo turns round on every second loop, so an even count ends
    // back at 0 and an odd one at 2.
    for (const Case c :
         {Case{LoopType::Restart, 3, 2.f}, Case{LoopType::Yoyo, 2, 0.f}, Case{LoopType::Yoyo, 3, 2.f}}) {
        float v = -1;
        int steps = 0;
        bool done = false;
        Tweens::Value(0.f, 2.f, 0.5, [&](float x) { v = x; })
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { done = true; });
        Frames(45); // 1.5 loops
        // The middle of the second loop is 1 in both modes, whether the value is rising again from
        // 0 or falling back from 2.
        EXPECT_NEAR(v, c.type == LoopType::Restart ? 1.f : 1.f, 1e-4);
        // The rest of the run: 30 * 3 - 45 = 45 frames for three loops, 30 * 2 - 45 = 15 for two.
        Frames(30 * c.loops - 45);
        EXPECT_TRUE(done);
        EXPECT_EQ(v, c.atEnd);
        EXPECT_EQ(steps, c.loops);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilStopped) {
    float v = 0;
    // A loop count of -1 means no end, so only Kill stops this tween.
    Tween pulse = Tweens::Value(1.f, 1.1f, 0.5, [&](float x) { v = x; }).SetLoops(-1, LoopType::Yoyo);
    // 200 loops of 0.5 s and half of another. The 201st runs forward, so the value is on its way
    // up from 1.
    engine.RunSeconds(100.25);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_GT(v, 1.f);
    pulse.Kill();
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, IntegerCountUpWritesEveryWholeNumberAndEndsExactly) {
    std::vector<int> seen;
    // Whole-number ends make the callback receive whole numbers. Repeats are dropped, so the size
    // of the list tells how many changes were written.
    Tweens::Value(0, 30, 0.5, [&](int v) {
        if (seen.empty() || seen.back() != v) seen.push_back(v);
    }).SetEase(Ease::Linear);
    Frames(30);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 30);
    EXPECT_EQ(seen.size(), 30u); // 1 .. 30, one per frame
}

TEST_F(TweenTest, ColourTweenStepsThroughEveryChannel) {
    // The loading overlay's fade: white with alpha from 1 to 0 over 0.5 s of real time, every step applied.
    std::vector<Color> steps;
    Tweens::Value(Color(1, 1, 1, 1), Color(1, 1, 1, 0), 0.5, [&](Color c) { steps.push_back(c); })
        .SetEase(Ease::InQuad)
        .SetClock(TweenClock::Real);
    Frames(15);
    ASSERT_EQ(steps.size(), 15u);
    // Half way, InQuad gives 0.25, so alpha is 1 - 0.25 = 0.75; red has the same start and end and
    // must not drift.
    EXPECT_NEAR(steps.back().a, 0.75f, 1e-5);
    EXPECT_EQ(steps.back().r, 1.f);
    Frames(15);
    EXPECT_EQ(steps.back(), Color(1, 1, 1, 0));
}

TEST_F(TweenTest, PathAtConstantSpeedReportsWayPointsInOrder) {
    t.SetPosition({0, 0, 0});
    std::vector<std::pair<int, int64_t>> reached;
    bool done = false;
    // SetSpeedBased makes the 2.0 a speed and not a duration. The three legs from the origin are 1
    // long each, so the path takes 3 / 2 = 1.5 s, or 90 frames.
    Tweens::Path(t, {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, 2.0)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .OnWaypoint([&](int i) { reached.emplace_back(i, engine.frameCount()); })
        .OnComplete([&] { done = true; });
    // One frame short of the end, 89 frames.
    engine.RunSeconds(1.5 - 1.0 / 60);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(t.position(), Vector3(2, 1, 0));
    // Pairs of way-point index and frame: a leg of length 1 at speed 2 takes 0.5 s, so one is
    // reached every 30 frames.
    const std::vector<std::pair<int, int64_t>> expected{{0, 30}, {1, 60}, {2, 90}};
    EXPECT_EQ(reached, expected);
}

TEST_F(TweenTest, PathWhoseFirstWayPointIsTheStartReportsItAtOnce) {
    t.SetPosition({3, 3, 0});
    std::vector<int> reached;
    Tweens::Path(t, {{3, 3, 0}, {4, 3, 0}}, 1.0).SetEase(Ease::Linear).OnWaypoint([&](int i) {
        reached.push_back(i);
    });
    // The first leg has no length, so way-point 0 counts as reached in the first frame, and the
    // second leg takes up the whole duration.
    Frames(1);
    EXPECT_EQ(reached, std::vector<int>{0});
    Frames(59);
    EXPECT_EQ(reached, (std::vector<int>{0, 1}));
}

TEST_F(TweenTest, CurvedLocalPathPassesThroughItsWayPointsAndEndsOnTheLast) {
    t.localPosition = {0, 0, 0};
    // The first point is the starting position, so it is reported as well and three reports are
    // expected. The expected positions are local ones.
    const std::vector<Vector3> points{{0, 0, 0}, {2, 3, 1}, {5, 0, 0}};
    std::vector<Vector3> at;
    Tweens::Path(t, points, 1.0, PathType::CatmullRom, PathSpace::Local)
        .SetEase(Ease::Linear)
        .OnWaypoint([&](int) { at.push_back(t.localPosition); });
    float maxY = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Sampled once a frame, so the top at y = 3 may fall between two samples; the check below
        // therefore asks for 2.9.
        maxY = std::max(maxY, t.localPosition.y);
    }
    EXPECT_EQ(t.localPosition, Vector3(5, 0, 0));
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1].x, 2, 0.15); // reported within a frame's travel of the way-point
    EXPECT_NEAR(at[1].y, 3, 0.15);
    EXPECT_GT(maxY, 2.9f);
}

TEST_F(TweenTest, CallbacksMayStopAndStartTweensDuringThePass) {
    float a = 0, b = 0;
    // Declared ahead of the first tween so that its callback can refer to it. It is assigned
    // before any frame runs, and so before the callback can use it.
    Tween second;
    Tweens::Value(0.f, 1.f, 0.1, [&](float v) { a = v; }).OnComplete([&] {
        second.Kill();
        Tweens::Value(0.f, 1.f, 0.1, [&](float v) { b = v; }); // advances from the next frame
        Tweens::Kill(t);
    });
    second = Tweens::Value(5.f, 6.f, 1.0, [&](float) {});
    Tweens::ScaleX(t, 3, 1);
    // 0.1 s is 6 frames, so the callback runs in the last of them, in the middle of the pass over
    // the active tweens.
    Frames(6);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 0.f);
    EXPECT_FALSE(second.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(t));
    // The tween made in the callback did not advance in that pass, so it needs 6 full frames of
    // its own.
    Frames(6);
    EXPECT_EQ(b, 1.f);
}

// Makes one tween from inside Update, in frame 5, and notes the frame in which it completes.
struct Spawner : Component {
    float value = 0;
    int64_t doneFrame = -1;
    void Update() override {
        if (Engine::Current().frameCount() != 5) return;
        Tweens::Value(0.f, 1.f, 0.5, [this](float v) { value = v; }).OnComplete([this] {
            doneFrame = Engine::Current().frameCount();
        });
    }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameRunsItsFullDurationFromThatFrame) {
    Spawner* s = node->AddComponent<Spawner>();
    Frames(5);
    EXPECT_EQ(s->value, 0.f); // not advanced in the frame that made it
    // 0.5 s is 30 frames, counted from the frame that made the tween: 5 + 30 = 35.
    Frames(30);
    EXPECT_EQ(s->doneFrame, 35);
    EXPECT_EQ(s->value, 1.f);
}

TEST_F(TweenTest, ThrowingCallbackEndsOnlyItsTween) {
    float other = 0;
    // The callback would throw once in each of the 6 frames. A single log entry below shows that
    // its tween was ended at the first throw.
    Tweens::Value(0.f, 1.f, 0.1, [](float) { throw std::runtime_error("broken step"); });
    Tweens::Value(0.f, 1.f, 0.1, [&](float v) { other = v; });
    Frames(6);
    EXPECT_EQ(other, 1.f);
    EXPECT_EQ(log.Count(LogLevel::Exception, "broken step"), 1);
}

TEST_F(TweenTest, SequenceWithStartDelayAppendedAndJoinedSteps) {
    // The bridge's nod: after 0.5 s the vertical scale goes to 0.8 in 0.25 s, then back to 1 in 0.25 s.
    t.localScale = {1, 1, 1};
    t.localPosition = {0, 0, 0};
    std::vector<std::string> order;
    Sequence nod = Tweens::NewSequence();
    // Append puts a step after the ones before it, Join lets one start together with the last
    // appended step, and AppendCallback runs once that step is over. "move" is therefore noted at
    // 0.125 s and "middle" at 0.25 s.
    nod.SetDelay(0.5)
        .Append(Tweens::ScaleY(t, 0.8f, 0.25).SetEase(Ease::Linear))
        .Join(Tweens::MoveLocalX(t, 1, 0.125).SetEase(Ease::Linear).OnComplete([&] {
            order.push_back("move");
        }))
        .AppendCallback([&] { order.push_back("middle"); })
        .Append(Tweens::ScaleY(t, 1.f, 0.25).SetEase(Ease::OutBack))
        .OnComplete([&] { order.push_back("done"); });
    // Two steps of 0.25 s. The start delay is not counted, and the joined 0.125 s lies inside the
    // first step.
    EXPECT_DOUBLE_EQ(nod.Duration(), 0.5);
    // Exactly the delay: the first step begins here and has not changed the scale yet.
    Frames(30);
    EXPECT_EQ(t.localScale.y, 1.f);
    Frames(15);
    EXPECT_EQ(t.localScale.y, 0.8f);
    EXPECT_EQ(t.localPosition.x, 1.f);
    EXPECT_EQ(order, (std::vector<std::string>{"move", "middle"}));
    Frames(15);
    EXPECT_EQ(t.localScale.y, 1.f);
    EXPECT_EQ(order, (std::vector<std::string>{"move", "middle", "done"}));
    EXPECT_FALSE(nod.IsActive());
}

TEST_F(TweenTest, SequenceStepsInALongFrameStillChainTheirValues) {
    t.localPosition = {0, 0, 0};
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveLocalX(t, 2, 0.2)).Append(Tweens::MoveLocalX(t, 1, 0.2).SetRelative());
    // One frame covers both steps. The relative step has to read its start after the first has
    // reached 2, giving 2 + 1 = 3; read at the outset it would end at 1.
    engine.Step(1.0);
    EXPECT_EQ(t.localPosition.x, 3.f);
}

TEST_F(TweenTest, LoopingSequenceRestartsFromItsStartValues) {
    t.localPosition = {0, 0, 0};
    int beats = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveLocalY(t, 1, 0.25).SetEase(Ease::Linear))
        .Append(Tweens::MoveLocalY(t, 0, 0.25).SetEase(Ease::Linear))
        .AppendCallback([&] { ++beats; })
        .SetLoops(3);
    // Half of one 30-frame loop, the top of the movement.
    Frames(15);
    EXPECT_EQ(t.localPosition.y, 1.f);
    // 15 + 45 = 60 frames are two full loops, so the callback at the end of each has run twice.
    Frames(45);
    EXPECT_EQ(beats, 2);
    EXPECT_NEAR(t.localPosition.y, 0, 1e-5);
    Frames(30);
    EXPECT_EQ(beats, 3);
    EXPECT_EQ(t.localPosition.y, 0.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, StoppingATargetStopsSequencesThatDriveIt) {
    GameObject* other = GameObject::Create("other");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::ScaleX(other->transform(), 2, 0.5)).Append(Tweens::ScaleX(t, 2, 0.5));
    // Still in the first step, which drives the other node. The step for this target has not
    // begun, yet the target already counts as being tweened.
    Frames(1);
    EXPECT_TRUE(Tweens::IsTweening(t));
    // Stopping one target ends the whole sequence and counts as one, so the later step never
    // touches this node.
    EXPECT_EQ(Tweens::Kill(t), 1);
    EXPECT_FALSE(s.IsActive());
    Frames(60);
    EXPECT_EQ(t.localScale.x, 1.f);
}

TEST_F(TweenTest, SequenceRefusesStepsItCannotPlay) {
    Tween running = Tweens::ScaleX(t, 2, 1);
    // This frame starts the first tween, which makes it unfit for a sequence; the ones below are
    // made after it.
    Frames(1);
    Tween endless = Tweens::ScaleY(t, 2, 1).SetLoops(-1);
    Tween bySpeed = Tweens::Path(t, {{1, 1, 0}}, 2).SetSpeedBased();
    Sequence s = Tweens::NewSequence();
    // Four refusals: a tween that is already running, an endless one, one timed by speed, and the
    // sequence itself. None is added, so the duration stays 0.
    s.Append(running).Append(endless).Append(bySpeed).Append(s);
    EXPECT_EQ(log.Count(LogLevel::Error, "Sequence.Append"), 4);
    EXPECT_EQ(s.Duration(), 0);
    Tween fresh = Tweens::ScaleY(t, 2, 1);
    Sequence other = Tweens::NewSequence();
    other.Append(fresh);
    s.Append(fresh); // already in `other`
    EXPECT_EQ(log.Count(LogLevel::Error, "already in a sequence"), 1);
    // One frame is enough to start the other sequence, after which it takes no more steps.
    Frames(1);
    other.Append(Tweens::ScaleY(t, 2, 1)); // started
    EXPECT_EQ(log.Count(LogLevel::Error, "the sequence has already started"), 1);
}

TEST_F(TweenTest, DelayedCallFollowsItsClock) {
    int game = 0, real = 0;
    Tweens::DelayedCall(0.5, [&] { ++game; });
    Tweens::DelayedCall(0.5, [&] { ++real; }).SetClock(TweenClock::Real);
    engine.SetTimeScale(0);
    // 0.5 s of real time pass and the real-time call fires, while the game clock stands still.
    Frames(30);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    engine.SetTimeScale(1);
    // The game-time call gained nothing while the scale was 0, so it needs its full 30 frames now.
    Frames(30);
    EXPECT_EQ(game, 1);
}

} // namespace
