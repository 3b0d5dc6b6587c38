// A touch that goes down on the interface never reaches the world's shapes beneath it.
#include "UiFixture.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/ContactListener2D.h"

namespace uitest {

// Records what a world shape hears, so that a tap can be shown to reach it or to stop at the
// interface. The fixture sets up a main camera, a rock with a large touch shape and a canvas, and
// the test taps one screen point before and after a button covers it.
struct ShapeLog : Component, ShapePointerListener {
    void OnMouseDown() override { notes.push_back("down"); }
    void OnMouseUpAsButton() override { notes.push_back("tap"); }
    std::vector<std::string> notes;
};

class UiWorldTouchTest : public UiFixture {
protected:
    UiWorldTouchTest() {
        auto* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().localPosition = {0, 0, -10};
        cameraObject->AddComponent<Camera>();
        auto* shape = GameObject::Create("rock");
        auto* box = shape->AddComponent<BoxCollider2D>();
        box->SetSize({100, 100});
        log = shape->AddComponent<ShapeLog>();
        canvas = MakeCanvas();
    }
    ShapeLog* log = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(UiWorldTouchTest, ButtonOverAShapeTakesTheTap) {
    Tap(ScreenPoint({200, 0}));
    EXPECT_EQ(log->notes, (std::vector<std::string>{"down", "tap"}))
        << "no interface there: the shape hears it";
    // The first tap proved that the shape lies under this point. Its notes must go, or the
    // emptiness check after the second tap would fail on them.
    log->notes.clear();
    int clicks = 0;
    MakeButton("button", canvas, {200, 0}, {100, 100}, &clicks);
    Frames(1);
    Tap(ScreenPoint({200, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log->notes.empty());
}

} // namespace uitest
