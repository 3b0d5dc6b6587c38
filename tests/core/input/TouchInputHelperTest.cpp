// The pointer questions (click, hold, the two kinds of hit), the touch blockers that switch the player's
// camera off, and the click test of the pointer notices.
#include "world/TouchSceneFixture.h"

#include "core/input/MouseEventSender.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"

using engine::Vector2;
using game::TouchInputHelper;

namespace {

// Plays simulated touches frame by frame and then asks the pointer helper what it makes of them.
// Press, Release and Tap drive the static questions about clicks and holds, which rest on the
// position and time stamp of the last press. The blocker and hit tests go through the helper
// instance instead, and the last test watches the same click rule from the side of a scene
// object's callbacks.
class TouchInputHelperTest : public worldtest::TouchSceneFixture {
protected:
    // Both parts must be on for a true answer, so a false one proves that at least one of them was
    // switched off, not that both were.
    bool CameraFree() const { return touchCamera->enabled() && inputController->enabled(); }
};

TEST_F(TouchInputHelperTest, ClickAndHoldByTimeAndDistanceFromThePress) {
    const Vector2 at{200, 300};
    struct Case {
        const char* what;
        Vector2 offset; // of the pointer when asked
        int framesHeld; // frames after the press frame
        bool click, hold;
    };
    // At 60 frames a second, 11 frames are 0.183 s and 13 are 0.217 s, so the still cases bracket
    // the change from click to hold. The offsets bracket the distance: 4 px still counts as
    // holding, while (3, 4) is 5 px long and is neither.
    for (const Case& c : {
             Case{"in the press frame", {0, 0}, 0, true, false},
             Case{"0.183 s, still", {0, 0}, 11, true, false},
             Case{"0.217 s, still", {0, 0}, 13, false, true},
             Case{"0.5 s, 4 px off", {4, 0}, 30, false, true},
             Case{"at once, 5 px off", {3, 4}, 1, false, false},
             Case{"0.5 s, 6 px off", {0, 6}, 30, false, false},
         }) {
        Press(at);
        if (c.offset != Vector2{}) engine::InputSimulator::TouchMove(at + c.offset);
        Frames(c.framesHeld);
        if (c.framesHeld == 0 && c.offset != Vector2{}) Frames(1);
        EXPECT_EQ(TouchInputHelper::IsClick(), c.click) << c.what;
        EXPECT_EQ(TouchInputHelper::IsHoldingFinger(), c.hold) << c.what;
        // Ends this case's press, so that the next Press starts with a stamp and a position of its
        // own.
        Release(at + c.offset);
    }
    // The position is that of the press, not of later moves: the last case went 6 px up, yet y is
    // still 300.
    EXPECT_EQ(TouchInputHelper::mouseDownPos, (engine::Vector3{at.x, at.y, 0}));
}

TEST_F(TouchInputHelperTest, BeforeAnyPressTheStampIsZero) {
    EXPECT_EQ(TouchInputHelper::touchTimeStamp, 0);
    // Waits longer than the 0.217 s at which a still press has stopped being a click, so the zero
    // stamp cannot pass for a fresh press.
    engine.RunSeconds(0.3);
    EXPECT_FALSE(TouchInputHelper::IsClick());
}

TEST_F(TouchInputHelperTest, TheCameraIsFreeOnlyWhenNoBlockerIsLeft) {
    auto* dialog = engine::GameObject::Create("dialog");
    auto* sickle = engine::GameObject::Create("sickle");
    auto* stranger = engine::GameObject::Create("stranger");
    ASSERT_TRUE(CameraFree());

    helper->SubscribeTouchBlocker(dialog);
    helper->SubscribeTouchBlocker(dialog);
    EXPECT_FALSE(CameraFree());
    EXPECT_EQ(helper->touchBlocker.size(), 1u) << "each blocker at most once";
    helper->UnsubscribeTouchBlocker(dialog);
    EXPECT_TRUE(CameraFree()) << "added twice, removed once: free";

    helper->SubscribeTouchBlocker(dialog);
    helper->SubscribeTouchBlocker(sickle);
    helper->UnsubscribeTouchBlocker(stranger);
    EXPECT_FALSE(CameraFree()) << "removing one never added leaves the others";
    helper->UnsubscribeTouchBlocker(dialog);
    EXPECT_FALSE(CameraFree());
    helper->UnsubscribeTouchBlocker(sickle);
    EXPECT_TRUE(CameraFree());

    // A blocker destroyed without removing itself does not lock the camera for good.
    helper->SubscribeTouchBlocker(sickle);
    engine::Object::Destroy(sickle);
    Frames(2);
    EXPECT_FALSE(helper->HasTouchBlocker());
    EXPECT_TRUE(CameraFree());
}

TEST_F(TouchInputHelperTest, PointHitsGoThroughTheMapCameraAndInterfaceHitsReuseOneList) {
    auto* shape = engine::GameObject::Create("rock");
    shape->transform().SetPosition({2, 1, 0});
    shape->AddComponent<engine::BoxCollider2D>();
    Frames(1);
    engine::InputSimulator::MovePointer(ScreenOf({2, 1, 0}));
    Frames(1);
    const auto& hits = helper->GetAllRaycastHit();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->gameObject(), shape);

    // Keeps the address, not a copy, because the test compares identity later. Callers that need
    // the old hits after another call have to copy them.
    const auto* first = &helper->GetRaycastUIHit();
    EXPECT_TRUE(first->empty());
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject::Create("Panel", canvas)->AddComponent<engine::Image>();
    // The large panel puts a graphic under the pointer, which has not moved since the collider
    // check.
    engine::RectTransform::Of(canvas->FindChild("Panel")).SetSizeDelta({2000, 2000});
    Frames(1);
    const auto& second = helper->GetRaycastUIHit();
    EXPECT_EQ(&second, first) << "always the same list";
    EXPECT_FALSE(first->empty()) << "a caller that kept it sees the new hits";
}

TEST_F(TouchInputHelperTest, UpAsButtonNeedsACleanClickOffTheInterface) {
    auto* rock = engine::GameObject::Create("rock");
    rock->AddComponent<engine::BoxCollider2D>();
    auto* sender = rock->AddComponent<game::MouseEventSender>();
    int ups = 0, downs = 0, buttons = 0;
    sender->onMouseUp = [&] { ++ups; };
    sender->onMouseDown = [&] { ++downs; };
    sender->onMouseUpAsButton = [&] { ++buttons; };
    Frames(1);
    const Vector2 at = ScreenOf({0, 0, 0});
    Tap(at);
    EXPECT_EQ(buttons, 1);
    Press(at);
    // 20 frames are about 0.33 s, so this release adds an up and a down but no button call.
    Frames(20);
    Release(at);
    EXPECT_EQ(buttons, 1) << "released after 0.2 s";
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(downs, 2);
}

} // namespace
