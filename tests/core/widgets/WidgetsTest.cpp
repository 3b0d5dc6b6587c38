// The small interface components: button guards, spinners, the canvas match by screen shape, the layout
// throttle, the scroll-view helper and the sprite row.
#include "core/widgets/ButtonDelayClick.h"
#include "core/widgets/ButtonOneTimeClick.h"
#include "core/widgets/CanvasDynamicAdjust.h"
#include "core/widgets/CircleLoading.h"
#include "core/widgets/InteractableButtonOnEnable.h"
#include "core/widgets/LayoutGroupHelper.h"
#include "core/widgets/Rotate.h"
#include "core/widgets/ScrollViewHelper.h"
#include "core/widgets/SpriteHorizontalLayout.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/world2d/BoxCollider2D.h"

#include <optional>
#include <string>
#include <vector>

using namespace uitest;
using game::SpriteHorizontalLayout;

namespace {

// Runs the interface components in a simulated scene: a test builds objects, adds the component,
// advances frames or seconds, and then reads positions, flags or click counts. Much of the
// behaviour hangs on when an object is shown or a frame passes, so the order of SetActive, Frames
// and Tap calls is part of what is tested. Some checks come before any frame on purpose, to prove
// that a component acts at once. The scroll-view tests share a larger scene, built afresh by their
// fixture's constructor.
class WidgetsTest : public UiFixture {};

// ---- Sprite row ----

struct RowCase {
    const char* name;
    SpriteHorizontalLayout::Alignment alignment;
    bool reverse;
    std::vector<float> xs; // of the three children in child order
    float y;
};

TEST_F(WidgetsTest, SpriteRowPlacesActiveChildrenByAlignment) {
    using A = SpriteHorizontalLayout::Alignment;
    // With spacing 2, three centred children span 4 and start at -2. In the 10 x 3 box the edges
    // lie at 5 and 1.5 from the centre: left alignment counts up from -5, right alignment counts
    // down from 5. Reversing keeps the same places and hands them out from the other end, so top
    // right gives 1, 3, 5.
    const std::vector<RowCase> cases = {
        {"centred", A::MiddleCenter, false, {-2, 0, 2}, 0},
        {"centred, reversed", A::MiddleCenter, true, {2, 0, -2}, 0},
        {"top left", A::TopLeft, false, {-5, -3, -1}, 1.5f},
        {"bottom right", A::BottomRight, false, {5, 3, 1}, -1.5f},
        {"top right, reversed", A::TopRight, true, {1, 3, 5}, 1.5f},
    };
    for (const auto& c : cases) {
        auto* row = GameObject::Create(std::string("row ") + c.name);
        std::vector<GameObject*> children;
        for (int i = 0; i < 3; ++i) {
            children.push_back(GameObject::Create("child" + std::to_string(i), row));
            // A depth other than zero shows whether the layout overwrites z while it sets x and y.
            children.back()->transform().SetPosition({0, 0, 7});
        }
        auto* layout = row->AddComponent<SpriteHorizontalLayout>();
        // The settings go in before the first frame, which is when the row is laid out.
        layout->spacing = 2;
        layout->size = {10, 3};
        layout->alignment = c.alignment;
        layout->reverseArrangement = c.reverse;
        Frames(1);
        for (std::size_t i = 0; i < children.size(); ++i) {
            const engine::Vector3 p = children[i]->transform().localPosition;
            EXPECT_FLOAT_EQ(p.x, c.xs[i]) << c.name << ", child " << i;
            EXPECT_FLOAT_EQ(p.y, c.y) << c.name << ", child " << i;
            EXPECT_FLOAT_EQ(p.z, 7) << c.name << ": the child keeps its world depth";
        }
        GameObject::Destroy(row);
        // Lets the destruction go through before the next case builds its row.
        Frames(1);
    }
}

TEST_F(WidgetsTest, SpriteRowClosesUpWhenAChildHidesAndMakesRoomWhenOneComes) {
    auto* row = GameObject::Create("row");
    auto* a = GameObject::Create("a", row);
    auto* b = GameObject::Create("b", row);
    auto* c = GameObject::Create("c", row);
    auto* layout = row->AddComponent<SpriteHorizontalLayout>();
    layout->spacing = 2;
    layout->alignment = SpriteHorizontalLayout::Alignment::MiddleCenter;
    Frames(1);
    EXPECT_FLOAT_EQ(a->transform().localPosition.x, -2);
    EXPECT_FLOAT_EQ(b->transform().localPosition.x, 0);
    EXPECT_FLOAT_EQ(c->transform().localPosition.x, 2);

    // Two children remain with a span of 2, so they move to -1 and 1; the hidden one keeps no gap.
    b->SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(a->transform().localPosition.x, -1);
    EXPECT_FLOAT_EQ(c->transform().localPosition.x, 1);

    // Moved by something else, a child stays put until the row changes (the row is not laid out every frame).
    a->transform().localPosition = {9, 0, 0};
    Frames(1);
    EXPECT_FLOAT_EQ(a->transform().localPosition.x, 9);

    // b is still hidden, so the row is now a, c, d and its span is 4 again.
    auto* d = GameObject::Create("d", row);
    Frames(1);
    EXPECT_FLOAT_EQ(a->transform().localPosition.x, -2) << "a new child lays the row out again";
    EXPECT_FLOAT_EQ(c->transform().localPosition.x, 0);
    EXPECT_FLOAT_EQ(d->transform().localPosition.x, 2);

    layout->fullUpdate = true;
    // The same push as before, but no child comes or goes this time: only fullUpdate can bring it
    // back.
    a->transform().localPosition = {9, 0, 0};
    Frames(1);
    EXPECT_FLOAT_EQ(a->transform().localPosition.x, -2) << "with fullUpdate every frame";
}

// ---- Buttons ----

TEST_F(WidgetsTest, OneTimeButtonReactsOncePerShowingWithoutTheGreyedLook) {
    auto* canvas = MakeCanvas();
    int clicks = 0;
    auto* button = MakeButton("once", canvas, {0, 0}, {100, 40}, &clicks);
    // Taken before the component is added, because adding it changes the button's colours straight
    // away.
    const auto pressed = button->colors.pressedColor;
    button->gameObject()->AddComponent<game::ButtonOneTimeClick>();
    // A white tint leaves the graphic's own colour as it is, so the button looks unchanged while
    // it cannot be used.
    EXPECT_EQ(button->colors.disabledColor, (Color{1, 1, 1, 1}));
    EXPECT_EQ(button->colors.pressedColor, pressed) << "the other colours stay";

    Tap(ScreenPoint({0, 0}));
    // The second tap lands on a button that is no longer interactable and must not count.
    Tap(ScreenPoint({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->interactable());

    // Hiding and showing is what arms the button again; the pair of taps after it adds one click,
    // not two.
    button->gameObject()->SetActive(false);
    Frames(1);
    button->gameObject()->SetActive(true);
    Frames(1);
    Tap(ScreenPoint({0, 0}));
    Tap(ScreenPoint({0, 0}));
    EXPECT_EQ(clicks, 2) << "shown again, it reacts once more";
}

TEST_F(WidgetsTest, DelayedButtonIgnoresTapsForHalfASecondAfterEachShowing) {
    auto* canvas = MakeCanvas();
    int clicks = 0;
    auto* button = MakeButton("delayed", canvas, {0, 0}, {100, 40}, &clicks);
    // Hidden before the component is added, so the first showing in the loop starts the delay in
    // the same way as the second.
    button->gameObject()->SetActive(false);
    button->gameObject()->AddComponent<game::ButtonDelayClick>();
    for (int showing = 1; showing <= 2; ++showing) {
        button->gameObject()->SetActive(true);
        Frames(1);
        Tap(ScreenPoint({0, 0}));
        // Each showing adds one click in total: the second one starts with 1, still has 1 after
        // the early tap and reaches 2 after the wait.
        EXPECT_EQ(clicks, showing - 1) << "showing " << showing << ": too early";
        engine.RunSeconds(0.5);
        Tap(ScreenPoint({0, 0}));
        EXPECT_EQ(clicks, showing) << "showing " << showing << ": after the delay";
        button->gameObject()->SetActive(false);
        Frames(1);
    }
}

TEST_F(WidgetsTest, InteractableOnEnableMakesTheButtonUsableAtEachShowing) {
    auto* canvas = MakeCanvas();
    auto* button = MakeButton("again", canvas, {0, 0}, {100, 40}, nullptr);
    button->gameObject()->AddComponent<game::InteractableButtonOnEnable>();
    // Switched off after the component is in place, so only the next showing can switch it on
    // again.
    button->SetInteractable(false);
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    // No frame runs in between: the button is usable as soon as SetActive(true) returns.
    EXPECT_TRUE(button->interactable());
}

// ---- Spinners ----

TEST_F(WidgetsTest, SpinnersTurnClockwiseWithGameTime) {
    auto* circle = GameObject::Create("circle");
    circle->AddComponent<game::CircleLoading>();
    auto* rotate = GameObject::Create("rotate");
    rotate->AddComponent<game::Rotate>();
    engine.RunSeconds(1);
    // Negative z is clockwise. One second gives 150 degrees here and 100 for the other; the
    // tolerance covers rounding summed over many frames.
    EXPECT_NEAR(circle->transform().localRotationZ, -150, 1e-3);
    EXPECT_NEAR(rotate->transform().localRotationZ, -100, 1e-3);
}

// ---- Canvas match ----

TEST_F(WidgetsTest, CanvasMatchFollowsTheScreenShape) {
    struct Case {
        int w, h;
        std::optional<float> match;
    };
    // The match rises linearly from 0 at 4:3 to 1 at 20:9 and is clamped outside. 16:9 lies
    // halfway: (1.7778 - 1.3333) / 0.8889 = 0.5, and 1600 x 1000 gives 0.3. A height of zero has
    // no shape, so there is no value.
    const std::vector<Case> cases = {
        {2400, 1080, 1.0f}, // wider than 16:9
        {1024, 768, 0.0f},  // 4:3
        {1920, 1080, 0.5f}, // 16:9
        {1080, 1920, 0.0f}, // portrait: below 4:3, clamped
        {1600, 1000, (1.6f - 1.3333334f) / 0.88888896f},
        {800, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto match = game::CanvasDynamicAdjust::MatchFor(c.w, c.h);
        // Stops the test on a mismatch, so both optionals are known to hold a value when they are
        // read below.
        ASSERT_EQ(match.has_value(), c.match.has_value()) << c.w << " x " << c.h;
        if (match) {
            EXPECT_NEAR(*match, *c.match, 1e-6) << c.w << " x " << c.h;
        }
    }

    // The screen size and the scaler are in place before the component is added, since the result
    // is checked without running a frame. 2400 x 1080 is 20:9, the upper end of the range.
    Screen::SetSize(2400, 1080);
    auto* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<game::CanvasDynamicAdjust>();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1);
}

// ---- Layout throttle ----

TEST_F(WidgetsTest, LayoutGroupLaysOutOnlyInTheFrameAfterAChange) {
    auto* canvas = MakeCanvas();
    auto& list = MakeRect("list", canvas, {}, {100, 300});
    auto* group = list.gameObject()->AddComponent<VerticalLayoutGroup>();
    auto* fitter = list.gameObject()->AddComponent<ContentSizeFitter>();
    auto* helper = list.gameObject()->AddComponent<game::LayoutGroupHelper>();
    auto& entry = MakeRect("entry", list.gameObject(), {}, {100, 40});
    entry.gameObject()->AddComponent<game::LayoutGroupElementHelper>();
    Frames(1);
    EXPECT_TRUE(group->enabled()) << "the first frame lays the list out";
    // The group and the fitter stay on for one frame and are switched off in the next, so an
    // unchanged list costs no further layout.
    Frames(1);
    EXPECT_FALSE(group->enabled());
    EXPECT_FALSE(fitter->enabled());

    entry.gameObject()->SetActive(false); // the entry marks its list
    // The mark is set during SetActive itself; the group only comes back on in the following
    // frame.
    EXPECT_TRUE(helper->isDirty);
    Frames(1);
    EXPECT_TRUE(group->enabled());
    EXPECT_TRUE(fitter->enabled());
    Frames(1);
    EXPECT_FALSE(group->enabled()) << "off again the frame after";
    EXPECT_FALSE(fitter->enabled());
}

TEST_F(WidgetsTest, LayoutHelperWithoutAGroupHidesItsObject) {
    auto* canvas = MakeCanvas();
    auto& lone = MakeRect("lone", canvas, {}, {100, 100});
    lone.gameObject()->AddComponent<game::LayoutGroupHelper>();
    // With no layout group to drive, the helper deactivates its own object in the first frame.
    Frames(1);
    EXPECT_FALSE(lone.gameObject()->activeSelf());
}

// ---- Scroll view ----

class ScrollViewHelperTest : public UiFixture {
protected:
    // A 200 x 200 vertical view in the middle of the screen over content hung from its top.
    ScrollViewHelperTest() {
        canvasObject = MakeCanvas();
        view = &MakeRect("scroll", canvasObject, {}, {200, 200});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = &RectTransform::Of(GameObject::Create("content", view->gameObject()));
        // Anchored along the view's top edge with the pivot at its own top: the width follows the
        // view, the height is exactly the size delta, and changing the height moves only the
        // bottom edge.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 600});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        helper = view->gameObject()->AddComponent<game::ScrollViewHelper>();
        // The helper has its own direction and content settings, which must agree with those of
        // the ScrollRect.
        helper->vertical = true;
        helper->content = content;
    }

    // An entry of the content, `top` pixels below the content's top.
    RectTransform& Entry(const std::string& name, float top) {
        auto& entry = RectTransform::Of(GameObject::Create(name, content->gameObject()));
        entry.SetAnchors({0, 1}, {1, 1});
        entry.SetPivot({0.5f, 1});
        entry.SetSizeDelta({0, 40});
        // y grows upwards, so a distance below the top is negative.
        entry.SetAnchoredPosition({0, -top});
        return entry;
    }

    // Set by the constructor and owned by the scene; nothing in this class deletes them.
    GameObject* canvasObject = nullptr;
    RectTransform* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    game::ScrollViewHelper* helper = nullptr;
};

TEST_F(ScrollViewHelperTest, ShortContentShrinksTheViewAndStopsItScrolling) {
    auto* box = view->gameObject()->AddComponent<BoxCollider2D>();
    helper->resize = true;
    // Gives the helper time to measure the view at full height before the content shrinks; the
    // later return to 200 depends on that measurement.
    Frames(2);
    ASSERT_EQ(helper->originScrollViewHeight, 200);
    EXPECT_TRUE(scroll->vertical);

    content->SetSizeDelta({0, 100});
    Frames(1);
    // Content of 100 is shorter than the 200 view, so the view takes the content's height and
    // there is nothing left to scroll.
    EXPECT_FLOAT_EQ(view->rect().height, 100);
    EXPECT_FALSE(scroll->vertical);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0) << "at the top";
    EXPECT_FLOAT_EQ(box->size().y, 100);
    // A box 100 high, centred 50 below the object's origin, reaches from the origin down to -100.
    EXPECT_FLOAT_EQ(box->offset().y, -50);

    content->SetSizeDelta({0, 500});
    Frames(1);
    // The content is 500 high, but the view grows no further than its measured height.
    EXPECT_FLOAT_EQ(view->rect().height, 200) << "back to the height it was measured at";
    EXPECT_TRUE(scroll->vertical);
}

TEST_F(ScrollViewHelperTest, MakeElementVisibleScrollsAnEntryIntoTheViewport) {
    // The entry covers 500 to 540 below the content's top while the view shows 0 to 200, so the
    // content has to move up by at least 340.
    auto& far = Entry("far", 500);
    Frames(2);
    helper->StartCoroutine(helper->MakeElementVisible(&far));
    // The coroutine runs up to its first wait inside StartCoroutine, so this holds before any
    // frame has passed.
    EXPECT_FALSE(scroll->draggingEnabled) << "no dragging while it scrolls";
    // Long enough for the scroll to finish and hand dragging back.
    engine.RunSeconds(3.5);
    const auto viewport = scroll->viewRect().GetWorldCorners();
    const auto corners = far.GetWorldCorners();
    // Corner 0 is the bottom left. The entry comes in from below, so its bottom edge is the last
    // part to become visible; the margin absorbs rounding.
    EXPECT_GE(corners[0].y, viewport[0].y - 0.02f) << "the bottom edge is inside";
    EXPECT_TRUE(scroll->draggingEnabled);
}

TEST_F(ScrollViewHelperTest, MakeElementVisibleLeavesAVisibleEntryAndRefusesAStranger) {
    // Covers 10 to 50 below the top, well within the 200 that are visible.
    auto& near = Entry("near", 10);
    // Its parent is the canvas, not the content, which is what makes the helper refuse it.
    auto& stranger = MakeRect("stranger", canvasObject, {}, {10, 10});
    Frames(2);
    const float before = scroll->verticalNormalizedPosition();
    helper->StartCoroutine(helper->MakeElementVisible(&near));
    // With nothing to scroll, the coroutine gets to its end within StartCoroutine.
    EXPECT_TRUE(scroll->draggingEnabled) << "dragging is back at once";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), before);

    helper->StartCoroutine(helper->MakeElementVisible(&stranger));
    EXPECT_TRUE(log.Contains("This transform is not a child of content!"));
    // The refusal is only logged, and the scroll position stays where it was.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), before);
}

} // namespace
