// The player's hand on the map camera: a one-finger drag pans, a pinch zooms around its middle, both
// inside the boundaries; nothing while either component is off or the touch belongs to the interface.
#include "engine/world2d/TouchCamera.h"

#include "engine/input/InputService.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/Screen.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/TouchInputController.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TouchCameraTest : public testsupport::EngineFixture {
protected:
    TouchCameraTest() {
        Screen::SetSize(540, 960); // 96 pixels a world unit at size 5
        auto* go = GameObject::Create("Main Camera");
        go->transform().localPosition = {0, 0, -10};
        camera = go->AddComponent<Camera>();
        camera->orthographicSize = 5;
        touchCamera = go->AddComponent<TouchCamera>();
        touchCamera->boundaryMin = {-4, -3};
        touchCamera->boundaryMax = {4, 3};
        touchCamera->minZoom = 2;
        touchCamera->maxZoom = 8;
        controller = go->AddComponent<TouchInputController>();
        Frames(1);
    }

    Vector3 At() const { return camera->transform().position(); }

    void Drag(Vector2 from, Vector2 to, int steps = 4) {
        InputSimulator::TouchDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            InputSimulator::TouchMove(from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        InputSimulator::TouchUp(to);
        Frames(1);
    }

    void Pinch(float fromSpan, float toSpan, Vector2 middle = {270, 480}) {
        InputSimulator::TouchDown(middle - Vector2{fromSpan / 2, 0}, 0);
        InputSimulator::TouchDown(middle + Vector2{fromSpan / 2, 0}, 1);
        Frames(1);
        for (int i = 1; i <= 5; ++i) {
            const float span = fromSpan + (toSpan - fromSpan) * static_cast<float>(i) / 5;
            InputSimulator::TouchMove(middle - Vector2{span / 2, 0}, 0);
            InputSimulator::TouchMove(middle + Vector2{span / 2, 0}, 1);
            Frames(1);
        }
        InputSimulator::TouchUp(middle, 0);
        InputSimulator::TouchUp(middle, 1);
        Frames(1);
    }

    Camera* camera = nullptr;
    TouchCamera* touchCamera = nullptr;
    TouchInputController* controller = nullptr;
};

TEST_F(TouchCameraTest, ADragMovesTheWorldWithTheFinger) {
    // The finger moves 96 px right and 48 px down: the world follows it, so the camera goes the other way.
    Drag({200, 500}, {296, 452});
    EXPECT_NEAR(At().x, -1, 1e-4);
    EXPECT_NEAR(At().y, 0.5f, 1e-4);
    EXPECT_EQ(At().z, -10);
}

TEST_F(TouchCameraTest, AFingerThatHardlyMovesDoesNotPan) {
    Drag({200, 500}, {203, 503});
    EXPECT_EQ(At(), (Vector3{0, 0, -10}));
}

TEST_F(TouchCameraTest, PanAndZoomStayInsideTheBoundaries) {
    Drag({100, 100}, {500, 900}, 8); // far past the corner (-4, -3)
    EXPECT_FLOAT_EQ(At().x, -4);
    EXPECT_FLOAT_EQ(At().y, -3);

    touchCamera->Zoom(100, {270, 480});
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2);
    touchCamera->Zoom(0.01f, {270, 480});
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
    touchCamera->Zoom(0, {270, 480});
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8) << "a factor of nothing is ignored";
}

TEST_F(TouchCameraTest, APinchZoomsByHowMuchTheFingersSpread) {
    Pinch(100, 200);
    EXPECT_NEAR(camera->orthographicSize, 2.5f, 1e-3) << "twice the span, half the size";
    EXPECT_NEAR(At().x, 0, 1e-4) << "around the screen's middle the centre stays";
    Pinch(200, 100);
    EXPECT_NEAR(camera->orthographicSize, 5, 1e-3);

    // Around a point off the middle, the world point under it stays under it.
    const Vector2 focus{400, 600};
    const Vector3 before = camera->ScreenToWorldPoint(focus);
    Pinch(100, 125, focus);
    const Vector3 after = camera->ScreenToWorldPoint(focus);
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
}

TEST_F(TouchCameraTest, NothingMovesWhileEitherComponentIsOff) {
    touchCamera->SetEnabled(false);
    Drag({200, 500}, {400, 500});
    EXPECT_EQ(At(), (Vector3{0, 0, -10}));
    touchCamera->SetEnabled(true);
    controller->SetEnabled(false);
    Pinch(100, 200);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);

    // Switched back on in the middle of a drag: it goes on from where the finger is then.
    InputSimulator::TouchDown({200, 500});
    Frames(1);
    InputSimulator::TouchMove({296, 500});
    Frames(1);
    controller->SetEnabled(true);
    Frames(1);
    InputSimulator::TouchMove({392, 500});
    Frames(1);
    InputSimulator::TouchUp({392, 500});
    Frames(1);
    EXPECT_NEAR(At().x, -1, 1e-4) << "only the move made while on counts";
}

TEST_F(TouchCameraTest, TouchesTheInterfaceTookAreLeftToIt) {
    engine.Service<InputService>().SetTouchClaim([](int) { return true; });
    Drag({200, 500}, {400, 500});
    EXPECT_EQ(At(), (Vector3{0, 0, -10}));
    engine.Service<InputService>().SetTouchClaim(nullptr);
}

TEST_F(TouchCameraTest, BoundariesThatHoldTheViewKeepAllOfItInside) {
    // The view is 5.625 wide and 10 high at size 5; the boundaries 24 wide and 8 high.
    touchCamera->boundaryMin = {-12, -4};
    touchCamera->boundaryMax = {12, 4};
    touchCamera->boundariesHoldView = true;
    camera->orthographicSize = 3;
    touchCamera->Pan({-100, -100});
    EXPECT_FLOAT_EQ(At().x, -12 + 3 * 0.5625f);
    EXPECT_FLOAT_EQ(At().y, -1) << "three units of view below the centre";
    touchCamera->Pan({200, 200});
    EXPECT_FLOAT_EQ(At().x, 12 - 3 * 0.5625f);
    EXPECT_FLOAT_EQ(At().y, 1);
    camera->orthographicSize = 5; // taller than the boundaries: centred on them
    touchCamera->ClampToBoundaries();
    EXPECT_FLOAT_EQ(At().y, 0);
    EXPECT_FLOAT_EQ(At().x, 12 - 5 * 0.5625f);
    // A move made while the player's hand was off is undone where it left the boundaries when it returns.
    touchCamera->SetEnabled(false);
    camera->transform().SetPosition({-20, 0, -10});
    touchCamera->SetEnabled(true);
    EXPECT_FLOAT_EQ(At().x, -12 + 5 * 0.5625f);
}

} // namespace
