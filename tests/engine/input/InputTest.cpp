// Injected input becomes one consistent state per frame: touch phases, the primary pointer, keys.
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/Component.h"
#include "support/EngineFixture.h"

#include <vector>

using namespace engine;

namespace {

class InputTest : public testsupport::EngineFixture {};

// The three answers for button 0 in one frame, compared as a whole so that a wrong combination,
// such as down without held, fails.
struct PointerState {
    bool down, held, up;
    friend bool operator==(const PointerState&, const PointerState&) = default;
};
PointerState Pointer() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
}

// Records what Update saw, to prove the state is already there before the first component runs.
class Watcher : public Component {
public:
    void Update() override {
        seen.push_back(Pointer());
        positions.push_back(Input::mousePosition().XY());
    }
    std::vector<PointerState> seen;
    std::vector<Vector2> positions;
};

TEST_F(InputTest, TapSpansTwoFramesAndUpdateSeesIt) {
    auto* watcher = GameObject::Create("w")->AddComponent<Watcher>();
    InputSimulator::Tap({100, 200});
    Frames(3);
    // The press and release are queued together but spread over two frames, so neither edge is
    // lost: down and held, then up, then nothing.
    const std::vector<PointerState> expected{
        {true, true, false}, {false, false, true}, {false, false, false}};
    EXPECT_EQ(watcher->seen, expected);
    EXPECT_EQ(watcher->positions[0], (Vector2{100, 200}));
    EXPECT_EQ(watcher->positions[2], (Vector2{100, 200})) << "the last position is kept after release";
}

TEST_F(InputTest, TouchPhasesAndDeltas) {
    struct Step {
        enum { Down, Move, Up, Cancel, None } action;
        Vector2 at;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    // One step per frame, with the delta measured from the previous frame's position: the first
    // move gives 15 - 10 = 5 and 12 - 10 = 2. A move to the same place counts as Stationary, and a
    // release somewhere else still reports its movement, 20 - 15 = 5.
    const std::vector<Step> steps{
        {Step::Down, {10, 10}, TouchPhase::Began, {10, 10}, {0, 0}},
        {Step::None, {}, TouchPhase::Stationary, {10, 10}, {0, 0}},
        {Step::Move, {15, 12}, TouchPhase::Moved, {15, 12}, {5, 2}},
        {Step::Move, {15, 12}, TouchPhase::Stationary, {15, 12}, {0, 0}},
        {Step::Up, {20, 12}, TouchPhase::Ended, {20, 12}, {5, 0}},
    };
    for (const Step& s : steps) {
        if (s.action == Step::Down) InputSimulator::TouchDown(s.at);
        if (s.action == Step::Move) InputSimulator::TouchMove(s.at);
        if (s.action == Step::Up) InputSimulator::TouchUp(s.at);
        Frames(1);
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.position, s.position);
        EXPECT_EQ(t.deltaPosition, s.delta);
    }
    // An ended touch is listed in its Ended frame and is gone in the next one.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, OrderingRulesWithinOneFrame) {
    // Moves queued with a press wait, so the press frame reports the press position.
    InputSimulator::TouchDown({0, 0});
    InputSimulator::TouchMove({3, 0});
    InputSimulator::TouchMove({7, 0});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{0, 0}));
    // Several moves join into one.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{7, 0}));
    // A release after moves closes the same frame, with their movement.
    InputSimulator::TouchMove({8, 0});
    InputSimulator::TouchUp({9, 0});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The previous frame ended at 7, so the move to 8 and the release at 9 together make 2.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{2, 0}));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Both events were used up by this frame; a release held back would still be pending here.
    EXPECT_FALSE(InputSimulator::HasPending());
}

TEST_F(InputTest, InputInjectedDuringAFrameWaitsForTheNext) {
    class Injector : public Component {
    public:
        void Update() override {
            if (!done) InputSimulator::TouchDown({1, 1});
            done = true;
            // Read after the injection in the same call. The false in the first frame shows that a
            // frame's state is fixed before Update runs, so components agree on it whatever their
            // order.
            sawDown.push_back(Input::GetMouseButtonDown(0));
        }
        bool done = false;
        std::vector<bool> sawDown;
    };
    auto* injector = GameObject::Create("i")->AddComponent<Injector>();
    Frames(2);
    EXPECT_EQ(injector->sawDown, (std::vector<bool>{false, true}));
}

TEST_F(InputTest, PrimaryPointerIsTheFirstFingerDown) {
    // Finger ids that do not start at 0 show that the primary finger is not simply the one with id
    // 0.
    InputSimulator::TouchDown({1, 1}, 3);
    Frames(1);
    InputSimulator::TouchDown({50, 50}, 4);
    InputSimulator::TouchMove({60, 60}, 4);
    // Two frames are needed because a move queued with its press waits for the frame after it.
    Frames(2);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3) << "touches are listed in press order";
    EXPECT_EQ(Input::primaryFingerId(), 3);
    EXPECT_EQ(Input::mousePosition().XY(), (Vector2{1, 1})) << "a second finger does not move the pointer";
    EXPECT_TRUE(Input::GetMouseButton(0));
    // A second finger is not reported as a second mouse button.
    EXPECT_FALSE(Input::GetMouseButton(1));

    InputSimulator::TouchCancel(3);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "a cancelled primary counts as released";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frames(1);
    // -1 means no primary finger, even though finger 4 is still down.
    EXPECT_EQ(Input::primaryFingerId(), -1);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the remaining finger does not become primary mid-gesture";
}

TEST_F(InputTest, HoverMovesThePointerOnlyWithoutAPress) {
    // Without a press, the pointer moves but no button goes down.
    InputSimulator::MovePointer({30, 40});
    Frames(1);
    EXPECT_EQ(Input::mousePosition(), (Vector3{30, 40, 0}));
    EXPECT_FALSE(Input::GetMouseButton(0));
    InputSimulator::TouchDown({5, 5});
    Frames(1);
    // While the finger is down the pointer follows the touch, so this has no effect and the
    // position stays at 5, 5.
    InputSimulator::MovePointer({99, 99});
    Frames(1);
    EXPECT_EQ(Input::mousePosition(), (Vector3{5, 5, 0}));
}

TEST_F(InputTest, KeysDownHeldUp) {
    // As with a tap, both events are queued at once and the release is reported one frame later.
    // Code that polls once per frame would otherwise miss a quick key press.
    InputSimulator::KeyDown(KeyCode::Return);
    InputSimulator::KeyUp(KeyCode::Return);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    // The up edge lasts for a single frame.
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
}

TEST_F(InputTest, InconsistentEventsAreSafe) {
    InputSimulator::TouchUp({1, 1}, 2); // never pressed
    InputSimulator::TouchMove({1, 1}, 5);
    // -1 already stands for no finger in fingerId and primaryFingerId, so it cannot be accepted as
    // the id of a real press.
    InputSimulator::TouchDown({1, 1}, -1);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1) << "out of range answers an empty touch";
    // At least two of the three ignored events must leave a warning; which ones is left open.
    EXPECT_GE(log.Count(LogLevel::Warning), 2);

    InputSimulator::TouchDown({1, 1});
    Frames(1);
    // The new position differs from 1, 1, so the touch reports Moved. It must not give a second
    // down edge, or a listener would see two presses without a release between them.
    InputSimulator::TouchDown({4, 1}); // a lost release: treated as a move of the same finger
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

} // namespace
