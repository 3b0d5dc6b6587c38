// The camera service: timed moves with their touch blocker, zooms, edge scrolling inside the bounds, the
// overlay conversion; and the two components that follow the camera.
#include "TouchSceneFixture.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/world2d/Rigidbody2D.h"
#include "world/camera/MusicZone.h"
#include "world/camera/ZoomByCamera.h"

#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace {

// Drives the camera service against a live scene and checks the camera's position and size, the
// touch blocker and the objects that depend on the camera. A test issues a request, lets simulated
// frames or seconds pass, then reads the result, since moves and zooms run over time. Each starts
// from the fixture's scene, with the camera at (0, 0, -10) and size 5.
class CameraControllerTest : public worldtest::TouchSceneFixture {
protected:
    Vector3 CameraAt() const { return cameraObject->transform().position(); }
    // Locked and Free are not opposites: each needs the blocker, the touch camera and the input
    // controller to agree, so a half-released state fails both.
    bool Locked() const {
        return helper->HasTouchBlocker() && !touchCamera->enabled() && !inputController->enabled();
    }
    bool Free() const {
        return !helper->HasTouchBlocker() && touchCamera->enabled() && inputController->enabled();
    }
};

// The offset (0.05, 0.05) is about 0.07 long, under the limit of 0.1. The target's z of 3 lies 13
// from the camera's depth, so the case also shows that depth does not count as distance.
TEST_F(CameraControllerTest, AMoveWithinATenthOfAUnitDoesNothing) {
    controller->MoveTo(Vector3{0.05f, 0.05f, 3}, 1);
    EXPECT_TRUE(Free());
    EXPECT_FALSE(engine::Tweens::IsTweening(cameraObject->transform()));
    // The cast selects the overload that takes an object; a null one must start no tween.
    controller->MoveTo(static_cast<engine::GameObject*>(nullptr), 1);
    EXPECT_FALSE(engine::Tweens::IsTweening(cameraObject->transform()));
    Frames(1);
    EXPECT_EQ(CameraAt(), (Vector3{0, 0, -10}));
}

TEST_F(CameraControllerTest, AMoveHoldsTheBlockerUntilTheLastMoveEnds) {
    controller->MoveTo(Vector3{2, 1, 99}, 1);
    EXPECT_TRUE(Locked());
    engine.RunSeconds(0.5);
    // Cut short: its blocker stays with the move that replaced it.
    controller->MoveTo(Vector3{-2, -1, 0}, 1);
    // 1.1 seconds after the first move began but 0.6 into the second, so a blocker released on the
    // first move's schedule would show here.
    engine.RunSeconds(0.6);
    EXPECT_TRUE(Locked()) << "the first move's time is over, the second's is not";
    engine.RunSeconds(0.5);
    EXPECT_TRUE(Free());
    EXPECT_NEAR(CameraAt().x, -2, 1e-4);
    EXPECT_NEAR(CameraAt().y, -1, 1e-4);
    EXPECT_EQ(CameraAt().z, -10) << "the camera keeps its depth";
}

// The target's own z of 7 plays no part: -10 + 0.5 gives -9.5, while x and y are the target's plus
// the offset, 2 + 1 = 3 for y.
TEST_F(CameraControllerTest, AMoveOverAnObjectAddsTheOffset) {
    auto* target = engine::GameObject::Create("target");
    target->transform().SetPosition({3, 2, 7});
    controller->MoveTo(target, Vector3{0, 1, 0.5f}, 0.5f);
    engine.RunSeconds(0.6);
    EXPECT_NEAR(CameraAt().x, 3, 1e-4);
    EXPECT_NEAR(CameraAt().y, 3, 1e-4);
    EXPECT_NEAR(CameraAt().z, -9.5f, 1e-4) << "the camera's depth plus the offset's";
}

TEST_F(CameraControllerTest, AZoomSurvivesAMoveOfTheCamera) {
    controller->Zoom(3, 1);
    engine.RunSeconds(0.2);
    // The move starts 0.2 seconds into a one-second zoom; a move that stopped the camera's other
    // tweens would leave the size short of 3.
    controller->MoveTo(Vector3{1, 1, 0}, 0.5f);
    engine.RunSeconds(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);
    EXPECT_NEAR(CameraAt().x, 1, 1e-4);
}

TEST_F(CameraControllerTest, AnEdgeScrollMovesOneFrameOnlyAndStaysInTheBounds) {
    // The length 10 must not matter: normalised it is (1, 0), and one frame of a sixtieth of a
    // second gives 7 / 60, about 0.117.
    controller->MoveByDirection({10, 0});
    Frames(1);
    EXPECT_NEAR(CameraAt().x, 7.0f / 60.0f, 1e-5) << "7 units a second, the direction normalised";
    Frames(3);
    EXPECT_NEAR(CameraAt().x, 7.0f / 60.0f, 1e-5) << "a request that is not repeated moves no further";

    // Held against the corner for a second: the bounds (4, 3) stop it.
    for (int i = 0; i < 120; ++i) {
        // The request is repeated before each frame because it lasts for one. Along the diagonal
        // each axis gains about 0.082 a frame, so y reaches 3 after some 37 frames and x reaches 4
        // after some 48, well within the 120.
        controller->MoveByDirection({1, 1});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(CameraAt().x, 4);
    EXPECT_FLOAT_EQ(CameraAt().y, 3);
    EXPECT_EQ(CameraAt().z, -10);

    // A direction too short to have one does not move it.
    cameraObject->transform().SetPosition({0, 0, -10});
    controller->MoveByDirection({1e-6f, 0});
    Frames(1);
    EXPECT_EQ(CameraAt(), (Vector3{0, 0, -10}));
}

TEST_F(CameraControllerTest, OverlayPointsArePixelsOnOneFixedCanvas) {
    const Vector3 overlay = controller->ScreenToOverlay({100, 200, 0});
    EXPECT_NEAR(overlay.x, 100, 1e-3);
    EXPECT_NEAR(overlay.y, 200, 1e-3);
    EXPECT_EQ(overlay.z, 0);
    // The camera's own position falls in the middle of the 540 x 960 screen, hence (270, 480).
    const Vector3 centre = controller->WorldToOverlay(CameraAt());
    EXPECT_NEAR(centre.x, 270, 1e-3);
    EXPECT_NEAR(centre.y, 480, 1e-3);
    int canvases = 0;
    for (const engine::Canvas* canvas : engine.FindObjectsOfType<engine::Canvas>())
        if (canvas->gameObject()->name() == game::CameraController::kOverlayCanvasName) ++canvases;
    EXPECT_EQ(canvases, 1) << "made on first use, then reused";
}

TEST_F(CameraControllerTest, TheFirstLivingControllerIsTheInstance) {
    // The second controller stays alive to the end, yet it does not move up when the first goes;
    // the place stays empty until a newly created one takes it.
    auto* second = engine::GameObject::Create("Second")->AddComponent<game::CameraController>();
    Frames(1);
    EXPECT_EQ(game::CameraController::Instance(), controller);
    engine::Object::Destroy(controller->gameObject());
    Frames(1);
    EXPECT_EQ(game::CameraController::Instance(), nullptr) << "the second registered while the first lived";
    auto* third = engine::GameObject::Create("Third")->AddComponent<game::CameraController>();
    Frames(1);
    EXPECT_EQ(game::CameraController::Instance(), third);
    EXPECT_NE(third, second);
}

TEST_F(CameraControllerTest, ZoomByCameraScalesWithTheCameraSize) {
    auto* badge = engine::GameObject::Create("badge");
    badge->AddComponent<game::ZoomByCamera>();
    camera->orthographicSize = 7.5f;
    Frames(1);
    // 1.5 is the new size 7.5 divided by 5, the size the scene starts with.
    EXPECT_EQ(badge->transform().localScale, (Vector3{1.5f, 1.5f, 1.5f}));
}

TEST_F(CameraControllerTest, AMusicZonePlaysItsLoopWhileTheCameraIsInside) {
    const engine::AudioClipPtr clip = engine::AudioClipLibrary::Current().Register("Audio/waves.wav", 3);
    auto* zone = engine::GameObject::Create("Beach");
    zone->transform().SetPosition({10, 0, 0});
    auto* area = zone->AddComponent<engine::BoxCollider2D>();
    area->isTrigger = true;
    // Centred on (10, 0), the area spans x from 8 to 12 and y from -2 to 2, so the later camera
    // position (9, 1) is inside and (0, 0) outside.
    area->SetSize({4, 4});
    zone->AddComponent<game::MusicZone>()->clip = clip;
    // The camera's own shape on a body, as the island gives it for these zones.
    cameraObject->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 0.2f});
    cameraObject->AddComponent<engine::Rigidbody2D>();
    // Another body passing through plays nothing.
    auto* gull = engine::GameObject::Create("gull");
    gull->transform().SetPosition({10, 0, 0});
    gull->AddComponent<engine::BoxCollider2D>();
    gull->AddComponent<engine::Rigidbody2D>();
    Frames(2);
    // The gull has been in the zone for two frames by now. It also stays there to the end, so the
    // last check shows that the camera's leaving is enough to stop the loop.
    EXPECT_TRUE(audio->LoopingCopies(clip).empty());

    cameraObject->transform().SetPosition({9, 1, -10});
    Frames(2);
    EXPECT_EQ(audio->LoopingCopies(clip).size(), 1u);
    cameraObject->transform().SetPosition({0, 0, -10});
    Frames(2);
    EXPECT_TRUE(audio->LoopingCopies(clip).empty());
}

} // namespace
