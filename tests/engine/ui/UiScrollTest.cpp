// Scroll views: normalised positions, inertia, elasticity, clamping, value events and dragging switched off.
#include "UiFixture.h"

#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/widgets/ScrollRect.h"

#include <cmath>
#include <vector>

using namespace uitest;

namespace {

// Drives one vertical scroll view, by simulated touches or from code, and reads how far its
// content has moved. The content's anchored y is the measure used throughout: 0 with its top at
// the view's top, and 600 - 200 = 400 at the far end. Positions set through the scroll view can be
// read at once, while dragging, coasting, springing back and value events need frames to run.
class UiScrollTest : public UiFixture {
protected:
    // A 200 x 200 vertical view in the middle of the screen over 600 of content hung from its top.
    UiScrollTest() {
        auto* canvas = MakeCanvas();
        auto& view = MakeRect("scroll", canvas, {}, {200, 200});
        view.gameObject()->AddComponent<Image>();
        view.gameObject()->AddComponent<RectMask2D>();
        scroll = view.gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = &RectTransform::Of(GameObject::Create("content", view.gameObject()));
        // Anchored along the view's top edge with the pivot at the content's own top, so a
        // positive y means content pushed up past the top. The zero width delta makes it as wide
        // as the view.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 600});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
    }

    // Presses in the view and moves up by `step` pixels per frame for `frames` frames, then releases.
    void Fling(float step, int frames) {
        Vector2 at = ScreenPoint({0, -50});
        InputSimulator::TouchDown(at);
        // The press and the later moves each get their own frame, so the view sees a steady
        // movement from frame to frame.
        Frames(1);
        for (int i = 0; i < frames; ++i) {
            at.y += step;
            InputSimulator::TouchMove(at);
            Frames(1);
        }
        InputSimulator::TouchUp(at);
        Frames(1);
    }

    float y() const { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(UiScrollTest, NormalisedPositionRunsFromBottomToTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(y(), 400);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(y(), 200);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    content->SetSizeDelta({0, 100});
    content->SetAnchoredPosition({0, -200});
    // Content of 100 in a view of 200 leaves no scroll range to divide by, so the result is just 1
    // or 0. At -200 the content's top is at the view's bottom edge, which gives 1.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1)
        << "short content pulled below the view's bottom";
    content->SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0) << "short content inside the view";
    scroll->SetNormalizedPosition({0.3f, std::nanf("")});
    EXPECT_FLOAT_EQ(y(), 0) << "nothing moves for a value that is not a number";
}

TEST_F(UiScrollTest, AFlingCoastsAndSlowsDownUntilItStops) {
    Fling(20, 5); // the first move crosses the threshold, four more move the content by 80
    const float released = y();
    EXPECT_GT(released, 80) << "the release frame already coasts";
    EXPECT_GT(scroll->velocity().y, 0);
    Frames(10);
    const float coasting = y();
    EXPECT_GT(coasting, released);
    const float speedLater = scroll->velocity().y;
    Frames(300);
    EXPECT_EQ(scroll->velocity().y, 0) << "stops once slower than a pixel per second";
    EXPECT_LT(speedLater, 1200 * 1.0f);
    EXPECT_LE(y(), 400 + 1e-3) << "never past the end for long";
}

TEST_F(UiScrollTest, StopMovementHaltsTheCoast) {
    Fling(20, 5);
    scroll->StopMovement();
    // Read after the stop, because the release frame inside Fling has already let the content
    // coast a little.
    const float at = y();
    Frames(10);
    EXPECT_FLOAT_EQ(y(), at);
}

TEST_F(UiScrollTest, ElasticContentSpringsBackAndClampedContentStaysInside) {
    // Pull the top of the content 60 below the top of the view.
    content->SetAnchoredPosition({0, -60});
    Frames(1);
    // After one frame the content is part of the way back: the spring works over time and does not
    // jump.
    EXPECT_GT(y(), -60);
    EXPECT_LT(y(), 0);
    engine.RunSeconds(2);
    EXPECT_NEAR(y(), 0, 1e-3);
    EXPECT_EQ(scroll->velocity().y, 0);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    Fling(-30, 4); // downwards past the top
    EXPECT_NEAR(y(), 0, 1e-3);
}

TEST_F(UiScrollTest, DraggingPastTheEndStretchesLessThanTheFinger) {
    // The first of the four moves only crosses the drag threshold, which leaves 3 x 30 = 90 pixels
    // of dragging.
    Fling(-30, 4); // 90 pixels of finger downwards from the top edge
    EXPECT_LT(y(), 0);
    EXPECT_GT(y(), -90);
}

TEST_F(UiScrollTest, ValueEventsFollowMovementOnly) {
    std::vector<float> seen;
    scroll->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p.y); });
    Frames(3);
    EXPECT_TRUE(seen.empty());
    content->SetAnchoredPosition({0, 200});
    // The listener is called during the frame, not by setting the position, and one change gives
    // one event. At y 200 of 400 the value is 1 - 200 / 400 = 0.5.
    Frames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 0.5f);
}

TEST_F(UiScrollTest, DraggingSwitchedOffLetsAMovingPressClickTheButton) {
    int clicks = 0;
    auto* button = MakeButton("row", content->gameObject(), {}, {180, 80}, &clicks);
    auto& rt = RectTransform::Of(button->gameObject());
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    // The button's centre is 50 below the content's top, which is at 100 in the view, so it is at
    // 50 and reaches from 10 to 90. The press at 50 and the release at 70 are both on it.
    rt.SetAnchoredPosition({0, -50});
    // With dragging on, a move of 20 pixels would be enough to start a drag instead of leaving the
    // press to the button.
    scroll->draggingEnabled = false;
    const Vector2 press = ScreenPoint({0, 50});
    InputSimulator::TouchDown(press);
    Frames(1);
    InputSimulator::TouchMove(press + Vector2{0, 20});
    Frames(1);
    InputSimulator::TouchUp(press + Vector2{0, 20});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(y(), 0);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(y(), 400) << "code still scrolls it";
}

} // namespace
