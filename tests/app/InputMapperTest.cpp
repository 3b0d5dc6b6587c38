// Window events into engine input and application notices: mouse as one touch, wheel as a pinch,
// fingers, keys, and pause, resume and quit from minimising, focus and closing.
#include "app/InputMapper.h"
#include "engine/input/Input.h"
#include "engine/scene/Screen.h"
#include "support/EngineFixture.h"

#include <SDL.h>

#include <cmath>
#include <vector>

using namespace engine;
using game::InputMapper;

namespace {

// Coordinates are in window units with y down, as SDL reports them, not in pixels. A `which` of 0
// stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID makes the event look like one SDL
// derived from a finger.
SDL_Event MouseButton(uint32_t type, int x, int y, uint8_t button = SDL_BUTTON_LEFT, uint32_t which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseMotion(int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// The whole-number field drops any fraction while preciseY keeps it, as SDL does for fine wheels.
// Positive turns are up.
SDL_Event Wheel(float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<int>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}
SDL_Event Window(uint8_t event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}
// A nonzero repeat marks the key-down events the system sends while a key stays held.
SDL_Event Key(uint32_t type, SDL_Keycode key, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 with y down, so no window size is
// involved here.
SDL_Event Finger(uint32_t type, int64_t id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Events go into the mapper through Handle, and touches and keys are checked after Frame has
// carried them into the engine. Pause and quit notices are collected in the order they are raised,
// so a test can compare the whole sequence and catch a doubled one.
class InputMapperTest : public testsupport::EngineFixture {
protected:
    InputMapperTest() {
        // A high-density window: 270 x 480 units over 540 x 960 pixels.
        Screen::SetSize(540, 960);
        // Two pixels per window unit on both axes; the expected positions in the tests rest on
        // this factor.
        input.SetWindowSize(270, 480);
        pauseToken = engine.pauseNotice().Subscribe(
            [this](bool paused) { notices.push_back(paused ? "pause" : "resume"); });
        quitToken = engine.quitNotice().Subscribe([this] { notices.push_back("quit"); });
    }
    ~InputMapperTest() override {
        // Both callbacks write to notices through this, so they must be gone before the fixture's
        // members are destroyed; the engine belongs to the base and outlives them.
        engine.pauseNotice().Unsubscribe(pauseToken);
        engine.quitNotice().Unsubscribe(quitToken);
    }
    void Frame() {
        // The mapper goes first, so that the frame that follows sees the events handled since the
        // last one.
        input.BeforeFrame();
        Frames(1);
    }
    // Null when the finger has no touch in the current frame. Look the finger up again after each
    // Frame instead of keeping the pointer.
    const Touch* Find(int finger) const {
        for (const Touch& t : Input::touches()) {
            if (t.fingerId == finger) return &t;
        }
        return nullptr;
    }

    InputMapper input;
    std::vector<std::string> notices;
    Event<bool>::Token pauseToken = 0;
    Event<>::Token quitToken = 0;
};

TEST_F(InputMapperTest, LeftButtonIsOneTouchInEnginePixelsWithYUp) {
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A unit maps to the middle of its two pixels: x is (10 + 0.5) * 2 = 21, and y is flipped, 960
    // - (20 + 0.5) * 2 = 919.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{21, 959 - 40}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    input.Handle(MouseMotion(30, 20));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Moving 20 units is 40 pixels; the half-unit offset cancels out in a difference.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{40, 0}));

    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 30, 20));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // An ended touch stays visible for exactly one frame, so that game code can see the release,
    // and is gone in the next.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputMapperTest, OtherButtonsHoverAndMouseEventsMadeFromFingersDoNotPress) {
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
    // SDL can also report a finger as a left mouse button. Taking that event too would turn one
    // finger into two touches.
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input.Handle(MouseMotion(50, 60));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::pointerPresent()) << "hovering";
    EXPECT_EQ(Input::mousePosition(), (Vector3{101, 959 - 120, 0}));
    input.Handle(Window(SDL_WINDOWEVENT_LEAVE));
    Frame();
    EXPECT_FALSE(Input::pointerPresent());
}

TEST_F(InputMapperTest, WheelIsAPinchAroundThePointerThatEndsWhenTheWheelStops) {
    input.Handle(MouseMotion(135, 240)); // the window's centre: pixel (271, 479)
    input.Handle(Wheel(1));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 1 is the left one and finger 2 the right, so the span is positive. The first frame
    // shows the starting span without the wheel's step, since a touch has to begin before it can
    // move.
    const float startSpan = Find(2)->position.x - Find(1)->position.x;
    EXPECT_FLOAT_EQ(startSpan, 2 * InputMapper::kPinchStartHalfSpan);
    EXPECT_FLOAT_EQ((Find(1)->position.x + Find(2)->position.x) / 2, 271);
    Frame();
    EXPECT_EQ(Find(1)->phase, TouchPhase::Moved);
    EXPECT_NEAR(Find(2)->position.x - Find(1)->position.x, startSpan * InputMapper::kPinchStep, 1e-3)
        << "wheel up spreads";
    input.Handle(Wheel(-2));
    Frame();
    // The steps add up: one up and two down leave one down, so the span is startSpan * kPinchStep
    // / kPinchStep², which is startSpan / kPinchStep.
    EXPECT_NEAR(Find(2)->position.x - Find(1)->position.x, startSpan / InputMapper::kPinchStep, 1e-3);
    // Once the wheel rests, the fingers lift.
    for (int i = 0; i < InputMapper::kPinchIdleFrames; ++i)
        Frame();
    // The last idle frame is the one that shows the lift. The mapper already counts the pinch as
    // over, while the ended touches remain visible until the next frame.
    EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
    EXPECT_FALSE(input.pinching());
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputMapperTest, PressingEndsAPinchAndTheWheelIsIgnoredDuringADrag) {
    input.Handle(Wheel(1));
    Frame();
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    Frame();
    EXPECT_FALSE(input.pinching());
    EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
    // Lets the lifted pinch fingers disappear, so that the count below can only include the mouse
    // and fingers of a new pinch.
    Frame();
    input.Handle(Wheel(1));
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, InputMapper::kMouseFinger);
}

TEST_F(InputMapperTest, TouchScreenFingersAreTouchesOfTheirOwn) {
    input.Handle(Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.75f));
    input.Handle(Finger(SDL_FINGERDOWN, 7002, 0.5f, 0.5f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Fractions scale straight to pixels with y flipped: 0.25 * 540 = 135 and (1 - 0.75) * 960 =
    // 240. There is no half-unit offset as with the mouse.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{135, 240}));
    // SDL's ids can be any number, so fingers are renumbered from kFirstScreenFinger as they land:
    // 7001 gets the first id and 7002 the next.
    EXPECT_EQ(Input::GetTouch(0).fingerId, InputMapper::kFirstScreenFinger);
    input.Handle(Finger(SDL_FINGERMOTION, 7002, 0.5f, 0.25f));
    input.Handle(Finger(SDL_FINGERUP, 7001, 0.25f, 0.75f));
    input.Handle(Finger(SDL_FINGERUP, 9999, 0.1f, 0.1f)); // never went down: ignored
    Frame();
    EXPECT_EQ(Find(InputMapper::kFirstScreenFinger)->phase, TouchPhase::Ended);
    // The second finger keeps its id although the first lifts in the same frame.
    EXPECT_EQ(Find(InputMapper::kFirstScreenFinger + 1)->position, (Vector2{270, 720}));
}

TEST_F(InputMapperTest, EscapeIsTheBackKeyAndRepeatsAreNotPresses) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    for (const Case& c : std::vector<Case>{{SDLK_ESCAPE, KeyCode::Escape},
                                           {SDLK_AC_BACK, KeyCode::Escape},
                                           {SDLK_RETURN, KeyCode::Return},
                                           {SDLK_SPACE, KeyCode::Space}}) {
        input.Handle(Key(SDL_KEYDOWN, c.sdl));
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        input.Handle(Key(SDL_KEYDOWN, c.sdl, 1));
        Frame();
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << "a held key's repeats";
        EXPECT_TRUE(Input::GetKey(c.key));
        // The release also matters for the next case: Escape and the back key share one KeyCode,
        // which must be up before it can be pressed again.
        input.Handle(Key(SDL_KEYUP, c.sdl));
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
}

TEST_F(InputMapperTest, MinimiseAndFocusPauseOnceAndCancelTouches) {
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    Frame();
    input.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    // A second reason to pause while already paused; it must not raise a second notice.
    input.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    // Pausing takes effect inside Handle, without waiting for a frame.
    EXPECT_TRUE(engine.isPaused());
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled) << "an interrupted press is no tap";
    input.Handle(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(engine.isPaused()) << "still without focus";
    input.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Both reasons have to end, restored and focused, before the engine resumes.
    EXPECT_FALSE(engine.isPaused());
    // A release after the cancellation is not a second release.
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 20));
    Frame();
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(notices, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(InputMapperTest, ClosingRaisesPauseThenQuitOnce) {
    EXPECT_EQ(input.Handle(Window(SDL_WINDOWEVENT_CLOSE)), InputMapper::Result::Close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL may send both a window close and a quit for one click on the close button. Each still
    // answers Close, but the notices are raised only the first time.
    EXPECT_EQ(input.Handle(quit), InputMapper::Result::Close);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(notices, (std::vector<std::string>{"pause", "quit"}));
}

TEST_F(InputMapperTest, ClosingWhilePausedOnlyQuits) {
    input.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.Handle(quit);
    // The single pause comes from losing focus; quitting finds the engine paused already and adds
    // none.
    EXPECT_EQ(notices, (std::vector<std::string>{"pause", "quit"}));
}

} // namespace
