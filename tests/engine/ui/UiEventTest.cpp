// Touch routing of the interface: clicks, groups, draw order, hover, drags, masks, and the touch query
// that keeps touches taken by the interface away from the 2D world.
#include "UiFixture.h"

#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/EventTrigger.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

#include <string>
#include <vector>

using namespace uitest;

namespace {

// Builds small canvas trees, sends simulated touches through them and checks what the widgets and
// the event system report. A test usually makes its objects with the fixture's helpers, queues a
// touch, runs frames so that the touch is handled, and then compares click counters or a list of
// recorded events. Some tests skip touches and call a component or the EventSystem directly.
// Positions are measured from the middle of the canvas, so a 100 wide button at 0 covers -50 to
// 50. Listeners capture the test's locals by reference, so they must not fire once the test body
// has returned. MakeScrollView and TopAnchored set up the scene shared by the scrolling and
// masking tests.
class UiEventTest : public UiFixture {};

TEST_F(UiEventTest, TapOnAButtonClicksOnceAndATapBesideItDoesNothing) {
    auto* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("ok", canvas, {0, 0}, {100, 40}, &clicks);
    Tap(ScreenPoint({0, 0}));
    EXPECT_EQ(clicks, 1);
    // The button ends at x 50, so this tap lands 10 units beyond its edge and the count stays at
    // 1.
    Tap(ScreenPoint({60, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, ListenersAddedAndRemovedAtRunTime) {
    auto* canvas = MakeCanvas();
    auto* button = MakeButton("ok", canvas, {0, 0}, {100, 40}, nullptr);
    std::vector<std::string> heard;
    // The handle is kept because the second listener needs it to take the first one off again.
    const auto a = button->onClick.AddListener([&] { heard.push_back("a"); });
    button->onClick.AddListener([&] {
        heard.push_back("b");
        button->onClick.RemoveListener(a); // removing during the click is safe
    });
    Tap(ScreenPoint({0, 0}));
    Tap(ScreenPoint({0, 0}));
    // The first tap still reaches both listeners, since "a" runs before "b" removes it. The second
    // tap finds "b" alone, which gives a, b, b.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "b"}));
    button->onClick.RemoveAllListeners();
    Tap(ScreenPoint({0, 0}));
    EXPECT_EQ(heard.size(), 3u);
}

// Two buttons of the same size lie on top of each other, with the front one inside a CanvasGroup.
// The two counters show whether a tap was used by the front button, swallowed without a click, or
// passed on to the back one.
TEST_F(UiEventTest, CanvasGroupsGateClicksAndTouches) {
    struct Case {
        const char* name;
        bool interactable, blocksRaycasts, buttonInteractable;
        int frontClicks, backClicks;
    };
    const Case cases[] = {
        {"plain", true, true, true, 1, 0},
        {"group not interactable", false, true, true, 0,
         0}, // the touch lands on the front button and is spent
        {"group lets touches through", true, false, true, 0, 1},
        {"button not interactable", true, true, false, 0, 0},
    };
    for (const auto& c : cases) {
        auto* canvas = MakeCanvas(c.name);
        int back = 0, front = 0;
        MakeButton("back", canvas, {0, 0}, {100, 40}, &back);
        auto& panel = MakeRect("panel", canvas, {0, 0}, {300, 300});
        auto* group = panel.gameObject()->AddComponent<CanvasGroup>();
        group->interactable = c.interactable;
        // Not blocking raycasts takes the panel's contents out of the hit search, so the tap goes
        // to the back button. Not being interactable leaves them in the search, so the tap is
        // stopped there without a click.
        group->blocksRaycasts = c.blocksRaycasts;
        auto* button = MakeButton("front", panel.gameObject(), {0, 0}, {100, 40}, &front);
        button->SetInteractable(c.buttonInteractable);
        Tap(ScreenPoint({0, 0}));
        EXPECT_EQ(front, c.frontClicks) << c.name;
        EXPECT_EQ(back, c.backClicks) << c.name;
        // The canvas is removed and a frame run before the next case, so that its buttons cannot
        // take the next case's tap.
        Object::Destroy(canvas);
        Frames(1);
    }
}

TEST_F(UiEventTest, NestedGroupsMultiplyAlphaAndAnIgnoringGroupStopsThem) {
    auto* canvas = MakeCanvas();
    auto& outer = MakeRect("outer", canvas, {}, {10, 10});
    outer.gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto& inner = MakeRect("inner", outer.gameObject(), {}, {10, 10});
    auto* innerGroup = inner.gameObject()->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    auto* image = MakeImage("image", inner.gameObject(), {}, {10, 10});
    image->color = Color(1, 1, 1, 0.8f);
    // The image's own alpha is multiplied by both groups: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.2f);
    // Ignoring the parents drops the outer factor but keeps the inner group's own: 0.8 * 0.5 =
    // 0.4. No frame runs before the check, so DrawColor has to reflect the change at once.
    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.4f);
}

TEST_F(UiEventTest, FrontMostTargetTakesTheClick) {
    struct Case {
        const char* name;
        // The values for the second canvas go unused when sameCanvas is set, because both buttons
        // then share the first one.
        int firstOrder, secondOrder;
        RenderMode firstMode, secondMode;
        bool sameCanvas;
        bool firstWins;
    };
    const Case cases[] = {
        {"later sibling is in front", 0, 0, RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceOverlay,
         true, false},
        {"higher sort order wins", 5, 0, RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceOverlay,
         false, true},
        {"overlay over camera canvas", -10, 10, RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera,
         false, true},
    };
    for (const auto& c : cases) {
        auto* a = MakeCanvas("a", c.firstOrder, c.firstMode);
        auto* b = c.sameCanvas ? a : MakeCanvas("b", c.secondOrder, c.secondMode);
        int first = 0, second = 0;
        MakeButton("first", a, {0, 0}, {100, 40}, &first);
        MakeButton("second", b, {10, 0}, {100, 40}, &second);
        // The first button covers x -50 to 50 and the second -40 to 60, so 20 lies on both and
        // draw order alone decides. In the last case the overlay canvas wins with order -10
        // against 10, which shows that the render mode is compared before the sort order.
        Tap(ScreenPoint({20, 0}));
        EXPECT_EQ(first, c.firstWins ? 1 : 0) << c.name;
        EXPECT_EQ(second, c.firstWins ? 0 : 1) << c.name;
        Object::Destroy(a);
        // With a shared canvas b is the same pointer as a, and it must be destroyed once.
        if (b != a) Object::Destroy(b);
        Frames(1);
    }
}

TEST_F(UiEventTest, NestedCanvasOverridingSortOrderDrawsAndTakesTouchesInFront) {
    auto* low = MakeCanvas("low", 0);
    auto* high = MakeCanvas("high", 3);
    int lowClicks = 0, highClicks = 0;
    auto* lowButton = MakeButton("lowButton", low, {0, 0}, {100, 40}, &lowClicks);
    MakeButton("highButton", high, {0, 0}, {100, 40}, &highClicks);
    // The canvas is put on the button itself, so the button leaves the order of "low" and is
    // sorted by the nested canvas: 4 beats the 3 of "high", where the parent's 0 would lose.
    // Touches and drawing must agree on this, so both are checked.
    auto* nested = lowButton->gameObject()->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 4;
    Tap(ScreenPoint({0, 0}));
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(highClicks, 0);
    const auto drawn = CanvasUpdateService::Current().GraphicsInDrawOrder();
    // An assertion that ends the test on failure, because back() on an empty list is undefined.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn.back().graphic->gameObject()->name(), "lowButton") << "drawn last, on top";
}

TEST_F(UiEventTest, RaycastAllListsEveryTargetFrontFirstAndSkipsNonTargets) {
    auto* canvas = MakeCanvas();
    MakeImage("bottom", canvas, {0, 0}, {200, 200});
    auto* middle = MakeImage("middle", canvas, {0, 0}, {100, 100});
    MakeImage("top", canvas, {0, 0}, {50, 50});
    // The middle image covers the tested point and lies between the other two, so it would be
    // second in the list if raycastTarget were not respected.
    middle->raycastTarget = false;
    const auto hits = EventSystem::Current().RaycastAll(ScreenPoint({0, 0}));
    std::vector<std::string> names;
    for (const auto& h : hits)
        names.push_back(h.gameObject.Get()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"top", "bottom"}));
    EXPECT_EQ(hits[0].index, 0);
    // Index counts up from the front while depth grows towards the front, so the two run in
    // opposite directions.
    EXPECT_GT(hits[0].depth, hits[1].depth);
    // The largest image reaches x 100, so nothing lies under 150 and the result is an empty list.
    EXPECT_TRUE(EventSystem::Current().RaycastAll(ScreenPoint({150, 0})).empty());
}

TEST_F(UiEventTest, PointerIsOverTheInterfaceOnlyAboveARaycastTarget) {
    auto* canvas = MakeCanvas();
    MakeImage("target", canvas, {-100, 0}, {100, 100});
    MakeImage("decor", canvas, {100, 0}, {100, 100})->raycastTarget = false;
    auto& es = EventSystem::Current();
    // Finger id 3 shows that the query goes by the id of the finger and not by its place in the
    // touch list.
    InputSimulator::TouchDown(ScreenPoint({-100, 0}), 3);
    Frames(1);
    EXPECT_TRUE(es.IsPointerOverGameObject(3));
    EXPECT_TRUE(es.IsPointerOverGameObject()) << "the primary pointer";
    // The finger is now above an image that is drawn but is no raycast target, so it counts as
    // being over nothing.
    InputSimulator::TouchMove(ScreenPoint({100, 0}), 3);
    Frames(1);
    EXPECT_FALSE(es.IsPointerOverGameObject(3));
    EXPECT_FALSE(es.IsPointerOverGameObject(7)) << "no such finger";
    // The finger is lifted so that the test does not end with a touch still held.
    InputSimulator::TouchUp(ScreenPoint({100, 0}), 3);
    Frames(1);
}

TEST_F(UiEventTest, TouchTakenByTheInterfaceFromPressToRelease) {
    // A service of the 2D world that looks at touches in the input phase, registered before any interface
    // exists: it must still get the answer for this frame's press.
    auto& input = engine.Service<InputService>();
    (void)input;
    std::vector<bool> taken;
    // Records one answer for each frame in which a touch exists. Frames without a touch add
    // nothing, so the length of the list is also the number of frames the touch lasted.
    engine.AddHook(FramePhase::Input, [&] {
        if (Input::touchCount() > 0)
            taken.push_back(EventSystem::TouchTakenByInterface(Input::GetTouch(0).fingerId));
    });
    InputSimulator::Tap({10, 10});
    // A simulated tap spans two frames, press and release, hence two entries in the list.
    Frames(2);
    EXPECT_EQ(taken, (std::vector<bool>{false, false})) << "no interface at all";
    // FindService returns null for a service that has not been created, while
    // EventSystem::Current() would be the wrong call here because the test is about whether one
    // exists.
    EXPECT_EQ(engine.FindService<EventSystem>(), nullptr) << "asking creates none";
    taken.clear();
    auto* canvas = MakeCanvas();
    MakeImage("panel", canvas, {0, 0}, {100, 100});

    InputSimulator::TouchDown(ScreenPoint({0, 0}));
    Frames(1);
    InputSimulator::TouchMove(ScreenPoint({300, 0})); // off the panel: still the interface's touch
    Frames(1);
    InputSimulator::TouchUp(ScreenPoint({300, 0}));
    Frames(1);
    // One entry each for press, move and release. The owner is settled at the press, so being 250
    // units past the panel's edge at x 50 changes nothing, and the release frame still counts as
    // taken.
    EXPECT_EQ(taken, (std::vector<bool>{true, true, true}));
    Frames(1);
    EXPECT_FALSE(EventSystem::Current().IsTouchTaken(0)) << "gone after the release frame";

    taken.clear();
    InputSimulator::Tap(ScreenPoint({300, 0}));
    Frames(2);
    EXPECT_EQ(taken, (std::vector<bool>{false, false})) << "a touch on open ground belongs to the world";
}

// The button covers x -125 to -75 inside a menu covering -150 to 150, so the finger can leave the
// button while staying on the menu.
TEST_F(UiEventTest, HoverFollowsTheFingerAndEnterAndExitReachEveryLevel) {
    auto* canvas = MakeCanvas();
    auto& menu = MakeRect("menu", canvas, {0, 0}, {300, 100});
    menu.gameObject()->AddComponent<Image>();
    auto* button = MakeImage("button", menu.gameObject(), {-100, 0}, {50, 50});
    std::vector<std::string> events;
    auto* menuTrigger = menu.gameObject()->AddComponent<EventTrigger>();
    menuTrigger->AddListener(EventTriggerType::PointerEnter,
                             [&](PointerEventData&) { events.push_back("menu+"); });
    menuTrigger->AddListener(EventTriggerType::PointerExit,
                             [&](PointerEventData&) { events.push_back("menu-"); });
    auto* buttonTrigger = button->gameObject()->AddComponent<EventTrigger>();
    buttonTrigger->AddListener(EventTriggerType::PointerEnter,
                               [&](PointerEventData&) { events.push_back("button+"); });
    buttonTrigger->AddListener(EventTriggerType::PointerExit, [&](PointerEventData& e) {
        // pointerPress names the object that holds the press, if there is one. These triggers
        // listen for enter and exit alone, so neither becomes the press target.
        events.push_back(e.pointerPress.Get() ? "button- (held)" : "button-");
    });
    InputSimulator::TouchDown(ScreenPoint({-100, 0}));
    Frames(1);
    // Enter goes from the innermost object outwards, so the button hears it before the menu.
    EXPECT_EQ(events, (std::vector<std::string>{"button+", "menu+"}));
    // At x 50 the finger is off the button but still on the menu, so the button alone gets an
    // exit.
    InputSimulator::TouchMove(ScreenPoint({50, 0}));
    Frames(1);
    EXPECT_EQ(events.back(), "button-") << "the trigger took no press, so none is held";
    InputSimulator::TouchMove(ScreenPoint({300, 0}));
    Frames(1);
    InputSimulator::TouchUp(ScreenPoint({300, 0}));
    Frames(1);
    // The release adds no entry, because the finger had already left both objects at x 300.
    EXPECT_EQ(events, (std::vector<std::string>{"button+", "menu+", "button-", "menu-"}));
}

// Plain pointers to components on scene objects; they are not owned here and are good only as long
// as the canvas they were built under.
struct ScrollView {
    ScrollRect* scroll;
    RectTransform* content;
};

// Builds a 200 by 200 viewport in the middle of the canvas with content 600 high, which leaves 400
// units to scroll. The Image gives touches something to hit, and the RectMask2D limits them to the
// viewport.
ScrollView MakeScrollView(GameObject* canvas) {
    auto& view = RectTransform::Of(GameObject::Create("scroll", canvas));
    view.SetSizeDelta({200, 200});
    view.gameObject()->AddComponent<Image>();
    view.gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view.gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto& content = RectTransform::Of(GameObject::Create("content", view.gameObject()));
    // The content is tied to the top edge across the full width and has its pivot there too. A
    // width delta of 0 therefore means the viewport's width, y 0 means the tops line up, and a
    // positive y scrolls towards the end.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 600});
    content.SetAnchoredPosition({0, 0});
    scroll->content = &content;
    return {scroll, &content};
}

// Placed from the top of the content, as list rows are.
RectTransform& TopAnchored(Component* c, float y) {
    auto& rt = RectTransform::Of(c->gameObject());
    // Anchoring to a point at the top centre makes y the distance from the content's top, negative
    // downwards. An 80 high item at -50 covers 10 to 90 below the top.
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetAnchoredPosition({0, y});
    return rt;
}

TEST_F(UiEventTest, APressThatMovesPastTheThresholdDragsTheScrollViewInsteadOfClicking) {
    auto* canvas = MakeCanvas();
    auto view = MakeScrollView(canvas);
    int clicks = 0;
    TopAnchored(MakeButton("item", view.content->gameObject(), {}, {180, 80}, &clicks), -50);
    const Vector2 press = ScreenPoint({0, 50}); // the item's centre: 50 below the top of a 200-high view

    // The drag starts where the threshold was crossed, so the content follows from there without a jump.
    struct Case {
        float first, second; // distances from the press after each move
        int clicks;
        float contentY;
    };
    // Moves of 5 and then 8 stay under the threshold, so the press remains a click and the content
    // rests. A move to 30 crosses it, and the next one to 50 scrolls by 50 - 30 = 20.
    for (const Case c : {Case{5, 8, 1, 0}, Case{30, 50, 0, 20}}) {
        clicks = 0;
        // Clears motion and position left by the previous case, so that contentY is counted from
        // 0.
        view.scroll->StopMovement();
        view.content->SetAnchoredPosition({0, 0});
        InputSimulator::TouchDown(press);
        Frames(1);
        InputSimulator::TouchMove(press + Vector2{0, c.first});
        Frames(1);
        InputSimulator::TouchMove(press + Vector2{0, c.second});
        Frames(1);
        // Compared while the finger is still down, before a release could add motion of its own.
        EXPECT_NEAR(view.content->anchoredPosition().y, c.contentY, 1e-3) << c.second;
        view.scroll->StopMovement();
        InputSimulator::TouchUp(press + Vector2{0, c.second});
        Frames(1);
        // In the dragging case the item has moved up 20 and the finger 50, so the release is 30
        // from the item's centre and still on it, as its half height is 40. The click is missing
        // because of the drag, not because the finger left the button.
        EXPECT_EQ(clicks, c.clicks) << "moved " << c.second;
    }
}

// The card's trigger handles the press but no drag, so the drag has to go on to the ScrollRect
// further up the tree.
TEST_F(UiEventTest, APointerDownBindingDoesNotStopTheScrollViewBehindIt) {
    auto* canvas = MakeCanvas();
    auto view = MakeScrollView(canvas);
    auto* card = MakeImage("card", view.content->gameObject(), {}, {180, 80});
    TopAnchored(card, -50);
    int downs = 0;
    card->gameObject()->AddComponent<EventTrigger>()->AddListener(EventTriggerType::PointerDown,
                                                                  [&](PointerEventData&) { ++downs; });
    const Vector2 press = ScreenPoint({0, 50});
    InputSimulator::TouchDown(press);
    Frames(1);
    InputSimulator::TouchMove(press + Vector2{0, 40});
    Frames(1);
    InputSimulator::TouchMove(press + Vector2{0, 80});
    Frames(1);
    InputSimulator::TouchUp(press + Vector2{0, 80});
    Frames(1);
    EXPECT_EQ(downs, 1);
    // The drag starts at 40 and follows to 80, which moves the content by 40. Movement is not
    // stopped before the release here, so the check is a lower bound.
    EXPECT_GE(view.content->anchoredPosition().y, 40);
}

TEST_F(UiEventTest, MasksClipTouchesToTheViewport) {
    auto* canvas = MakeCanvas();
    auto view = MakeScrollView(canvas);
    int clicks = 0;
    // 350 below the top of a 200-high viewport: under its lower edge, though on the screen.
    TopAnchored(MakeButton("hidden", view.content->gameObject(), {}, {180, 80}, &clicks), -350);
    // The viewport's top is at y 100, so the button's centre lies at 100 - 350 = -250. The tap
    // hits that spot exactly, and the mask is what keeps it from clicking.
    Tap(ScreenPoint({0, -250}));
    EXPECT_EQ(clicks, 0);
    // Scrolling by 250 brings the centre to -250 + 250 = 0. That is within the 400 units of
    // travel, so the content is not beyond its end.
    view.content->SetAnchoredPosition({0, 250});
    Frames(1);
    Tap(ScreenPoint({0, 0}));
    EXPECT_EQ(clicks, 1) << "scrolled into view";
}

TEST_F(UiEventTest, ADestroyedOrHiddenPressTargetEndsTheTouchQuietly) {
    auto* canvas = MakeCanvas();
    int clicks = 0;
    auto* button = MakeButton("doomed", canvas, {0, 0}, {100, 40}, &clicks);
    InputSimulator::TouchDown(ScreenPoint({0, 0}));
    Frames(1);
    // The target disappears in a frame of its own while the finger is down, so the later release
    // has to cope with a press target that no longer exists.
    Object::Destroy(button->gameObject());
    Frames(1);
    InputSimulator::TouchUp(ScreenPoint({0, 0}));
    Frames(1);
    EXPECT_EQ(clicks, 0);

    auto* other = MakeButton("hidden", canvas, {0, 0}, {100, 40}, &clicks);
    InputSimulator::TouchDown(ScreenPoint({0, 0}));
    Frames(1);
    // Here no frame runs between hiding and release, so both are met in the same frame, unlike the
    // destroyed button above.
    other->gameObject()->SetActive(false);
    InputSimulator::TouchUp(ScreenPoint({0, 0}));
    Frames(1);
    EXPECT_EQ(clicks, 0);
    // Covers both halves of the test: losing the target must not log an error either.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(UiEventTest, ButtonTintFollowsPressAndInteractable) {
    auto* canvas = MakeCanvas();
    auto* button = MakeButton("b", canvas, {0, 0}, {100, 40}, nullptr);
    // Without a fade the tint reaches its goal within one frame, which allows the exact
    // comparisons below.
    button->colors.fadeDuration = 0;
    auto* image = button->targetGraphic.Get();
    ASSERT_NE(image, nullptr) << "the graphic on the same object by default";
    InputSimulator::TouchDown(ScreenPoint({0, 0}));
    Frames(1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    InputSimulator::TouchUp(ScreenPoint({0, 0}));
    Frames(1);
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    // The group sits on the canvas, above the button, whose own interactable setting is not
    // touched. The frame after it lets the button pick up the change from its ancestor.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    Frames(1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(image->tint(), button->colors.disabledColor);
    // State colours go into tint(), a value kept apart from color, so a colour set by the user
    // survives the state changes.
    EXPECT_EQ(image->color, Color::white()) << "the graphic's own colour is untouched";
}

TEST_F(UiEventTest, ColourFadesRunOnRealTime) {
    auto* canvas = MakeCanvas();
    auto* image = MakeImage("i", canvas, {}, {10, 10});
    // Game time stands still from here on, so a fade can progress only if it runs on real time,
    // which the last argument of CrossFadeAlpha selects.
    engine.SetTimeScale(0);
    image->CrossFadeAlpha(0, 0.5f, true);
    engine.RunSeconds(0.25);
    // Half of the 0.5 seconds has passed, so alpha is about halfway from 1 to 0. The tolerance
    // leaves room for the size of a frame step.
    EXPECT_NEAR(image->tint().a, 0.5f, 0.02f);
    engine.RunSeconds(0.5);
    // After 0.75 seconds in total the fade is over and must end exactly on its goal, not near it.
    EXPECT_EQ(image->tint().a, 0);
    EXPECT_FALSE(image->IsFading());
    image->CrossFadeAlpha(1, 0.5f, false);
    engine.RunSeconds(1);
    EXPECT_EQ(image->tint().a, 0) << "game-time fade waits while time stands still";
}

// GCC 12 reports a possible overlap in the string building below (its -Wrestrict and
// -Wstringop-overflow false positives, GCC bug 105329); silenced here only.
#if defined(__GNUC__) && !defined(__clang__) // the two warnings are GCC's own
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
TEST_F(UiEventTest, TogglesFlipAndGroupsKeepOneOn) {
    auto* canvas = MakeCanvas();
    auto& holder = MakeRect("group", canvas, {}, {400, 100});
    auto* group = holder.gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto* image =
            MakeImage("t" + std::to_string(i), holder.gameObject(), {-100.0f + 100.0f * i, 0}, {80, 80});
        auto* t = image->gameObject()->AddComponent<Toggle>();
        // The first toggle starts on. This is set silently and before joining the group, so the
        // group starts with one toggle on and the list of changes stays empty.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Frames(1);
    Tap(ScreenPoint({0, 0}));
    // The toggles are centred at -100, 0 and 100, so this tap hits number 1. The group switches
    // the old one off first, and its listener is heard before that of the new one.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    changes.clear();
    Tap(ScreenPoint({0, 0}));
    EXPECT_TRUE(toggles[1]->isOn()) << "the last one on stays on";
    // The refused switch-off must be silent as well, with no off and on pair reported.
    EXPECT_TRUE(changes.empty());
    group->allowSwitchOff = true;
    Tap(ScreenPoint({0, 0}));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"1-"}));
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST_F(UiEventTest, SliderTakesItsValueFromTheTouchAndClamps) {
    auto* canvas = MakeCanvas();
    auto& bar = MakeRect("slider", canvas, {0, 0}, {200, 20});
    bar.gameObject()->AddComponent<Image>();
    auto* slider = bar.gameObject()->AddComponent<Slider>();
    auto& fillArea = RectTransform::Of(GameObject::Create("fillArea", bar.gameObject()));
    fillArea.Stretch();
    auto& fill = RectTransform::Of(GameObject::Create("fill", fillArea.gameObject()));
    fill.Stretch();
    // The slider shows its value by moving the anchors of this rectangle, which is why it is
    // stretched over its parent: its width then follows from the anchors.
    slider->fillRect = &fill;
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    Tap(ScreenPoint({50, 0})); // three quarters along
    // The bar covers -100 to 100, so x 50 is 150 / 200 = 0.75 of the way, or 7.5 out of 10. The
    // fill uses the rounded value: 8 / 10 = 0.8 of the 200 wide bar is 160.
    EXPECT_EQ(slider->value(), 8) << "7.5 rounds to a whole number";
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.8f);
    EXPECT_FLOAT_EQ(fill.WorldRect().width, 160);
    slider->SetValue(42);
    EXPECT_EQ(slider->value(), 10);
    // NaN compares false with both limits, so a plain clamp could let it through. The value has to
    // stay at 10.
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slider->value(), 10);
    slider->SetValueWithoutNotify(3);
    // The tap reports 8 once, not again at the release, and 42 is reported as the clamped 10.
    // Neither NaN nor the silent change to 3 adds an entry.
    EXPECT_EQ(values, (std::vector<float>{8, 10}));
}

TEST_F(UiEventTest, InputFieldTakesFilteredTypingAndEndsEditOnATapElsewhere) {
    auto* canvas = MakeCanvas();
    auto* box = MakeImage("field", canvas, {0, 0}, {200, 40});
    auto* field = box->gameObject()->AddComponent<InputField>();
    auto* label = MakeRect("text", box->gameObject(), {}, {200, 40}).gameObject()->AddComponent<Text>();
    auto* hint = MakeRect("hint", box->gameObject(), {}, {200, 40}).gameObject()->AddComponent<Text>();
    // With the texts out of the hit search, a tap on the field lands on the box that carries the
    // InputField.
    hint->raycastTarget = label->raycastTarget = false;
    field->textComponent = label;
    field->placeholder = hint;
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 4;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    auto& es = EventSystem::Current();
    es.SendText("12");
    EXPECT_EQ(field->text(), "") << "not focused";
    Tap(ScreenPoint({0, 0}));
    EXPECT_TRUE(field->isFocused());
    es.SendText("-1a2.34567");
    // The minus, 1, 2 and 3 are accepted while "a" and the dot are skipped without using up the
    // limit. That makes four characters, so 4567 is dropped.
    EXPECT_EQ(field->text(), "-123") << "letters and dots refused, stops at the limit";
    es.SendBackspace();
    // The field's text changes at once, but the label and the hint are checked after a frame, when
    // the field has brought them up to date.
    Frames(1);
    EXPECT_EQ(label->text, "-12");
    EXPECT_FALSE(hint->enabled());
    Tap(ScreenPoint({300, 200}));
    EXPECT_FALSE(field->isFocused());
    // The tap far outside the box removes the focus, and that ends the edit and reports the final
    // text once.
    EXPECT_EQ(ended, (std::vector<std::string>{"-12"}));

    Tap(ScreenPoint({0, 0}));
    // Submitting is the second way to end an edit: it reports the text again and clears the
    // selection without a tap elsewhere.
    es.SendSubmit();
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
}

} // namespace
