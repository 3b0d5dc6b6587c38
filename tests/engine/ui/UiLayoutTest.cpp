// Rect transforms, canvases and their scaler, layout groups, layout elements and content-size fitters.
#include "UiFixture.h"

#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

#include <cmath>
#include <vector>

using namespace uitest;

namespace {

// Compares rectangles with numbers worked out by hand on a known screen size. Anchors, canvases
// and scale factors resolve when they are read, so those tests run no frames. Layout groups and
// fitters do their work during a frame, so their tests change something, call Frames and then read
// the positions or sizes. LayoutUtility queries are asked directly, with or without a frame before
// them. The tests of a centred row share MakeRow to build it and XsOf to read it.
class UiLayoutTest : public UiFixture {};

// Keeps the order of the pointers given, so one comparison checks both the positions and which
// child holds which. Each x is local to the child's own parent, so the lists make sense only for
// siblings.
std::vector<float> XsOf(const std::vector<RectTransform*>& rts) {
    std::vector<float> xs;
    for (auto* rt : rts)
        xs.push_back(rt->transform().localPosition.x);
    return xs;
}

TEST_F(UiLayoutTest, RootCanvasCoversTheScreenInPixels) {
    auto* canvas = MakeCanvas();
    const auto& rt = RectTransform::Of(canvas);
    // The local rectangle is measured from the centred pivot and starts at minus half the screen,
    // -800 / 2 and -600 / 2. The world corners below are in pixels from the lower-left of the
    // screen, with corner 0 at the lower left and corner 2 at the upper right.
    EXPECT_EQ(rt.rect(), Rect(-400, -300, 800, 600));
    const auto corners = rt.GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(0, 0, 0));
    EXPECT_EQ(corners[2], Vector3(800, 600, 0));
    Screen::SetSize(1000, 500);
    EXPECT_EQ(rt.rect().size(), Vector2(1000, 500)) << "follows the screen without a frame";
}

TEST_F(UiLayoutTest, ANestedCanvasBecomesARootWhenItsParentCanvasIsSwitchedOff) {
    auto* outer = MakeCanvas("outer");
    auto& inner = MakeRect("inner", outer, {50, 0}, {100, 100});
    inner.gameObject()->AddComponent<Canvas>();
    // The centre is at 400 + 50, 300 + 0, and taking off half of 100 x 100 gives the corner 400,
    // 250.
    EXPECT_EQ(inner.WorldRect(), Rect(400, 250, 100, 100));
    outer->GetComponent<Canvas>()->SetEnabled(false);
    // Becoming a root overwrites the inner rectangle's own placement, so switching the outer
    // canvas back on does not bring back the 100 x 100 at 400, 250.
    EXPECT_EQ(inner.WorldRect(), Rect(0, 0, 800, 600));
    outer->GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_EQ(inner.WorldRect(), Rect(0, 0, 800, 600)) << "nested again, it keeps covering the screen";
    inner.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}); // a root's anchors are its canvas's; put them back
    inner.SetSizeDelta({100, 100});
    inner.SetAnchoredPosition({50, 0});
    EXPECT_EQ(inner.WorldRect(), Rect(400, 250, 100, 100));
    outer->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(inner.WorldRect(), Rect(0, 0, 800, 600)) << "placed again after being nested in between";
}

TEST_F(UiLayoutTest, AnchorsPivotAndSizeResolveAgainstTheParent) {
    auto* canvas = MakeCanvas();
    struct Case {
        // The size delta is added to the span between the anchors. With both anchors at one point
        // the span is 0 and the delta is the size itself; in the stretched case the span is 800
        // and -20 leaves 780. In the first case the centre is 400 + 10, 300 + 20, and half of 100
        // x 50 off that gives 360, 295.
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expectedWorld;
    };
    const Case cases[] = {
        // Centred point anchor: position from the screen centre.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {360, 295, 100, 50}},
        // Lower-left corner anchor with a lower-left pivot.
        {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {5, 5, 10, 10}},
        // Upper-right anchor, pivot at the upper-right corner: hangs inside the corner.
        {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 30}, {760, 570, 40, 30}},
        // Stretched across the width with 10 px margins, 40 px tall at the bottom.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-20, 40}, {10, 0, 780, 40}},
    };
    for (const auto& c : cases) {
        auto& rt = RectTransform::Of(GameObject::Create("r", canvas));
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchored);
        EXPECT_EQ(rt.WorldRect(), c.expectedWorld) << c.anchored.x << "," << c.sizeDelta.x;
        // Resolving the world rectangle must not alter the stored placement, so the position reads
        // back exactly as it was set.
        EXPECT_EQ(rt.anchoredPosition(), c.anchored);
    }
}

TEST_F(UiLayoutTest, ParentResizeKeepsAnchoredPositionsAndDirectMovesChangeThem) {
    auto* canvas = MakeCanvas();
    auto& panel = MakeRect("panel", canvas, {0, 0}, {200, 100});
    auto& corner = RectTransform::Of(GameObject::Create("corner", panel.gameObject()));
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetSizeDelta({10, 10});
    corner.SetAnchoredPosition({-5, -5});
    // The panel's upper-right corner is 100, 50 from its centre, and the offset of -5, -5 gives
    // 95, 45. At 400 x 200 the same corner is at 200, 100, which gives 195, 95.
    EXPECT_EQ(corner.transform().localPosition, Vector3(95, 45, 0));

    panel.SetSizeDelta({400, 200});
    EXPECT_EQ(corner.anchoredPosition(), Vector2(-5, -5));
    EXPECT_EQ(corner.transform().localPosition, Vector3(195, 95, 0)) << "the child follows its anchor";

    // A tween or code moving the transform directly moves the anchored position with it.
    corner.transform().localPosition.x = 180;
    // The anchor is at x 200 in the 400 wide panel, so a local x of 180 reads back as 180 - 200 =
    // -20. The y offset was not touched and stays -5.
    EXPECT_EQ(corner.anchoredPosition(), Vector2(-20, -5));
    panel.SetSizeDelta({200, 100});
    // The offset left by the direct move is what survives the resize: 100 - 20 = 80, not the
    // earlier 95.
    EXPECT_EQ(corner.transform().localPosition, Vector3(80, 45, 0));
}

TEST_F(UiLayoutTest, SizeWithCurrentAnchorsAndInsetsFromEdges) {
    auto* canvas = MakeCanvas();
    auto& rt = RectTransform::Of(GameObject::Create("r", canvas));
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    EXPECT_EQ(rt.anchorMin(), Vector2(0, 0));
    EXPECT_EQ(rt.anchorMax(), Vector2(1, 1));
    EXPECT_EQ(rt.rect().size(), Vector2(800, 100));
    // The anchors stay stretched over the 600 high parent, so a height of 100 has to be stored as
    // 100 - 600 = -500. The width delta stays 0 and keeps the full 800.
    EXPECT_EQ(rt.sizeDelta(), Vector2(0, -500));

    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 50);
    // The inset is taken down from the parent's top edge: 600 - 20 = 580.
    EXPECT_FLOAT_EQ(rt.WorldRect().yMax(), 580);
    EXPECT_FLOAT_EQ(rt.WorldRect().height, 50);
    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 60);
    // Setting the left edge changes only the horizontal axis. The vertical placement from the call
    // before remains, with its bottom at 580 - 50 = 530.
    EXPECT_EQ(rt.WorldRect(), Rect(30, 530, 60, 50));
}

TEST_F(UiLayoutTest, ScaledAndRotatedWorldCornersAndScreenToLocal) {
    auto* canvas = MakeCanvas();
    auto& rt = MakeRect("r", canvas, {100, 0}, {20, 10});
    rt.transform().localScale = {2, 2, 1};
    // Scaling works about the centred pivot, which stays at 500, 300: 20 x 10 becomes 40 x 20 and
    // starts at 480, 290.
    EXPECT_EQ(rt.WorldRect(), Rect(480, 290, 40, 20));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {490, 300}, local));
    // The screen point is 10 pixels left of the centre, and the scale of 2 is divided out, which
    // gives -5 in the rectangle's own units.
    EXPECT_EQ(local, Vector2(-5, 0));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {481, 291}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {470, 300}));
    rt.transform().localRotationZ = 90;
    // A quarter turn swaps the scaled 40 x 20 into 20 x 40. The sizes are compared with a
    // tolerance because the rotation goes through floating-point trigonometry.
    const Rect turned = rt.WorldRect();
    EXPECT_NEAR(turned.width, 20, 1e-3);
    EXPECT_NEAR(turned.height, 40, 1e-3);
    rt.transform().localScale = {0, 0, 1};
    // At zero scale the whole rectangle collapses to a point, so no single local point matches a
    // screen point. The conversion has to report failure instead of dividing by zero.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {490, 300}, local));
}

TEST_F(UiLayoutTest, ScalerMatchesWidthOrHeightOnALogarithmicBlend) {
    struct Case {
        int w, h;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float expected;
    };
    using M = CanvasScaler::ScreenMatchMode;
    // On 2400 x 1080 the width ratio is 2400 / 1920 = 1.25 and the height ratio is 1. The blend is
    // 1.25 to the power of 1 - match, times 1 to the power of match, so a match of 0.25 gives 1.25
    // to the power of 0.75. Expand takes the smaller ratio and Shrink the larger. On 960 x 540
    // both ratios are 0.5, so the match makes no difference.
    const Case cases[] = {
        {2400, 1080, M::MatchWidthOrHeight, 0.0f, 1.25f},
        {2400, 1080, M::MatchWidthOrHeight, 1.0f, 1.0f},
        {2400, 1080, M::MatchWidthOrHeight, 0.5f, std::sqrt(1.25f)},
        {2400, 1080, M::MatchWidthOrHeight, 0.25f, std::pow(1.25f, 0.75f)},
        {2400, 1080, M::Expand, 0.0f, 1.0f},
        {2400, 1080, M::Shrink, 0.0f, 1.25f},
        {960, 540, M::MatchWidthOrHeight, 0.5f, 0.5f},
    };
    auto* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        const float s = canvas->GetComponent<Canvas>()->ResolvedScaleFactor();
        EXPECT_NEAR(s, c.expected, 1e-5) << c.w << "x" << c.h << " match " << c.match;
        const Rect r = RectTransform::Of(canvas).rect();
        // The local size is in canvas units, for example 2400 / 1.25 = 1920. The world size
        // multiplies the scale back in and must come to the screen width again.
        EXPECT_NEAR(r.width, c.w / c.expected, 1e-2);
        EXPECT_NEAR(RectTransform::Of(canvas).WorldRect().width, static_cast<float>(c.w), 1e-2)
            << "the canvas still covers the screen";
    }
}

TEST_F(UiLayoutTest, ConstantPixelScalerAndBrokenReferenceFallBackToSafeScales) {
    auto* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2;
    // A factor of 2 makes one canvas unit two pixels wide, so 800 x 600 pixels hold 400 x 300
    // units.
    EXPECT_EQ(RectTransform::Of(canvas).rect().size(), Vector2(400, 300));
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // A reference of zero would mean dividing the screen size by zero, so the resolved scale has
    // to fall back to 1.
    scaler->referenceResolution = {0, 0};
    EXPECT_EQ(canvas->GetComponent<Canvas>()->ResolvedScaleFactor(), 1.0f);
    // Asked a second time so that the count below can tell one report from a report on each read.
    EXPECT_EQ(canvas->GetComponent<Canvas>()->ResolvedScaleFactor(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "no usable scale factor"), 1) << "reported once";
}

// The row of the acceptance test: three 1-wide children, spacing 2, centred.
struct Row {
    HorizontalLayoutGroup* group;
    // In creation order, which is also their order as siblings, so index i is the child named "c"
    // plus i. These are plain pointers into the scene and are not valid once a child is destroyed.
    std::vector<RectTransform*> children;
};
// GCC 12 reports a possible overlap in the string building below (its -Wrestrict and
// -Wstringop-overflow false positives, GCC bug 105329); silenced here only.
#if defined(__GNUC__) && !defined(__clang__) // the two warnings are GCC's own
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// The parent may be any object, not just a canvas. The three children and two gaps take 3 x 1 + 2
// x 2 = 7 units, so centred in the row they start at -3.5 and their centres are at -3, 0 and 3.
Row MakeRow(GameObject* canvas) {
    auto& rowRt = RectTransform::Of(GameObject::Create("row", canvas));
    rowRt.SetSizeDelta({20, 4});
    auto* group = rowRt.gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childAlignment = TextAnchor::MiddleCenter;
    group->spacing = 2;
    // Both width settings must be off for those numbers to hold. Otherwise the group could resize
    // the children or share out the 13 units left of the 20, and centring would no longer show.
    group->childControlWidth = false;
    group->childForceExpandWidth = false;
    Row row{group, {}};
    for (int i = 0; i < 3; ++i) {
        auto& child = RectTransform::Of(GameObject::Create("c" + std::to_string(i), rowRt.gameObject()));
        child.SetSizeDelta({1, 1});
        row.children.push_back(&child);
    }
    return row;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST_F(UiLayoutTest, CentredRowRelaysWhenAChildIsHiddenShownAddedOrRemoved) {
    auto* canvas = MakeCanvas();
    Row row = MakeRow(canvas);
    Frames(1);
    EXPECT_EQ(XsOf(row.children), (std::vector<float>{-3, 0, 3}));

    row.children[1]->gameObject()->SetActive(false);
    Frames(1);
    // A hidden child gives up its gap as well as its width: 1 + 2 + 1 = 4 starts at -2, with
    // centres at -1.5 and 1.5.
    EXPECT_EQ(row.children[0]->transform().localPosition.x, -1.5f);
    EXPECT_EQ(row.children[2]->transform().localPosition.x, 1.5f);

    row.children[1]->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(XsOf(row.children), (std::vector<float>{-3, 0, 3}));

    auto& extra = RectTransform::Of(GameObject::Create("c3", row.group->gameObject()));
    extra.SetSizeDelta({1, 1});
    Frames(1);
    // Four children take 4 + 3 x 2 = 10 and start at -5. The new child is last in the row because
    // it was created last.
    EXPECT_EQ(XsOf({row.children[0], row.children[1], row.children[2], &extra}),
              (std::vector<float>{-4.5f, -1.5f, 1.5f, 4.5f}));

    Object::Destroy(extra.gameObject());
    Frames(2);
    EXPECT_EQ(XsOf(row.children), (std::vector<float>{-3, 0, 3}));
}

TEST_F(UiLayoutTest, APlainObjectInsideACanvasDoesNotStopLayout) {
    auto* canvas = MakeCanvas();
    auto* holder = GameObject::Create("holder", canvas); // no rectangle of its own
    // The row hangs from the plain holder, so the positions come out right only if the layout pass
    // goes on through an object that has no rectangle.
    Row row = MakeRow(holder);
    Frames(1);
    EXPECT_EQ(XsOf(row.children), (std::vector<float>{-3, 0, 3}));
}

TEST_F(UiLayoutTest, ADisabledGroupLeavesItsChildrenAndAChildMovedByCodeKeepsItsPlace) {
    auto* canvas = MakeCanvas();
    Row row = MakeRow(canvas);
    Frames(1);
    row.children[0]->transform().localPosition.x = -7; // as a tween would
    // Several frames give a needless layout the chance to show, as it would put the child back at
    // -3.
    Frames(3);
    EXPECT_EQ(row.children[0]->transform().localPosition.x, -7) << "nothing in the layout changed";

    row.group->SetEnabled(false);
    row.children[1]->gameObject()->SetActive(false);
    Frames(1);
    // Child 1 is hidden here, so a working group would have moved child 2 to 1.5.
    EXPECT_EQ(row.children[2]->transform().localPosition.x, 3) << "switched off: no layout";
    // Switching on is enough to cause a layout, with nothing else touched. It takes in the child
    // hidden meanwhile and overwrites the -7 set by code.
    row.group->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(row.children[0]->transform().localPosition.x, -1.5f) << "switched on: laid out again";
    EXPECT_EQ(row.children[2]->transform().localPosition.x, 1.5f);
}

TEST_F(UiLayoutTest, VerticalGroupControlsAndExpandsChildSizes) {
    auto* canvas = MakeCanvas();
    auto& column = MakeRect("column", canvas, {0, 0}, {100, 300});
    auto* group = column.gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 20, 20};
    group->spacing = 10;
    // With forced expansion on, both children would take part of the spare height. Off, it goes
    // only to the child that has a flexible height.
    group->childForceExpandHeight = false;
    auto& a = MakeRect("a", column.gameObject(), {}, {});
    auto* ea = a.gameObject()->AddComponent<LayoutElement>();
    ea->preferredHeight = 50;
    auto& b = MakeRect("b", column.gameObject(), {}, {});
    auto* eb = b.gameObject()->AddComponent<LayoutElement>();
    eb->preferredHeight = 40;
    eb->flexibleHeight = 1;
    auto& ignored = MakeRect("ignored", column.gameObject(), {5, 5}, {7, 7});
    // Taken out of the layout altogether: it gets no place, and its 7 x 7 and an extra gap are
    // missing from the totals checked below.
    ignored.gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    Frames(1);
    // Widths fill the padded column; the flexible child takes the 300 - 40 - 10 - 50 - 40 = 160 left over.
    EXPECT_EQ(a.rect().size(), Vector2(80, 50));
    // The preferred 40 plus the 160 left over. The width is 100 less the side padding of 10 + 10.
    EXPECT_EQ(b.rect().size(), Vector2(80, 200));
    // The column is centred at 300 and is 300 high, so its top is at 450, and the top padding
    // brings the first child down to 430.
    EXPECT_EQ(a.WorldRect().yMax(), 600 / 2.0f + 150 - 20);
    EXPECT_EQ(b.WorldRect().yMax(), a.WorldRect().yMin() - 10);
    EXPECT_EQ(ignored.anchoredPosition(), Vector2(5, 5)) << "left alone";
    // Axis 1 is vertical. The sum is padding, first child, gap and second child; the flexible
    // share is not part of the preferred size, so the result is 140 although the column is 300
    // high.
    EXPECT_EQ(LayoutUtility::GetPreferredSize(column, 1), 40 + 50 + 10 + 40);
    // Axis 0 is horizontal. The children state no minimum width, so only the padding of 10 + 10
    // remains.
    EXPECT_EQ(LayoutUtility::GetMinSize(column, 0), 20);
}

TEST_F(UiLayoutTest, FitterSizesContentToItsGroupAndText) {
    auto* canvas = MakeCanvas();
    auto& list = MakeRect("list", canvas, {0, 0}, {100, 10});
    // With the pivot on the top edge, a change of height moves the bottom edge and leaves the top
    // where it is.
    list.SetPivot({0.5f, 1});
    auto* group = list.gameObject()->AddComponent<VerticalLayoutGroup>();
    // The children keep their own height of 25, so the group prefers 4 x 25 = 100 and, with one
    // hidden, 3 x 25 = 75. The fitter then writes that sum to the list's height.
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    auto* fitter = list.gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i)
        MakeRect("item", list.gameObject(), {}, {100, 25});
    Frames(1);
    EXPECT_EQ(list.rect().height, 100);
    list.gameObject()->GetChild(0)->SetActive(false);
    Frames(1);
    EXPECT_EQ(list.rect().height, 75);

    auto& label = MakeRect("label", canvas, {0, 0}, {10, 10});
    auto* text = label.gameObject()->AddComponent<Text>();
    text->fontSize = 20;
    // The bold tags must not be measured: the string has 11 characters, but only 4 of them are
    // shown.
    text->text = "<b>abcd</b>";
    auto* labelFitter = label.gameObject()->AddComponent<ContentSizeFitter>();
    labelFitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    labelFitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Frames(1);
    EXPECT_EQ(label.rect().size(), Vector2(40, 23)) << "4 characters of 10, one line of 1.15 x 20";
}

TEST_F(UiLayoutTest, GridPlacesCellsByConstraintCornerAndAxis) {
    auto* canvas = MakeCanvas();
    auto& grid = MakeRect("grid", canvas, {0, 0}, {100, 100});
    auto* g = grid.gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {20, 10};
    g->spacing = {5, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&MakeRect("cell", grid.gameObject(), {}, {}));
    Frames(1);
    // Upper-left start, rows first: cell centres relative to the grid's centre (-50..50).
    auto centre = [](RectTransform* rt) { return rt->transform().localPosition.XY(); };
    EXPECT_EQ(cells[0]->rect().size(), Vector2(20, 10));
    // Half a cell in from the corner: -50 + 10 = -40 and 50 - 5 = 45. A column step is 20 + 5 =
    // 25, so cell 2 is at 10, and a row step is 10 + 5 = 15, so cell 3 starts the second row at
    // 30.
    EXPECT_EQ(centre(cells[0]), Vector2(-40, 45));
    EXPECT_EQ(centre(cells[2]), Vector2(10, 45));
    EXPECT_EQ(centre(cells[3]), Vector2(-40, 30));
    // Five cells in three columns need two rows: 2 x 10 + 5 = 25, whatever the grid's own height
    // of 100.
    EXPECT_EQ(LayoutUtility::GetPreferredSize(grid, 1), 25);

    g->startCorner = GridLayoutGroup::Corner::LowerRight;
    g->startAxis = GridLayoutGroup::Axis::Vertical;
    // The start corner only sets the filling order inside the 70 x 25 block of cells. The
    // alignment is what moves that block to the lower right of the 100 x 100 grid.
    g->childAlignment = TextAnchor::LowerRight;
    Frames(1);
    // Columns first from the lower right: cell 0 at the bottom right of a 3 x 2 block.
    EXPECT_EQ(centre(cells[0]), Vector2(40, -45));
    // The second cell goes one row up, -45 + 15 = -30. There are only two rows, so the third
    // starts the next column to the left, at 40 - 25 = 15.
    EXPECT_EQ(centre(cells[1]), Vector2(40, -30));
    EXPECT_EQ(centre(cells[2]), Vector2(15, -45));
}

TEST_F(UiLayoutTest, LayoutElementsCombineByPriority) {
    auto* canvas = MakeCanvas();
    auto& rt = MakeRect("r", canvas, {}, {});
    auto* text = rt.gameObject()->AddComponent<Text>();
    text->text = "abc";
    text->fontSize = 10;
    // Three characters of half the font size: 3 x 5 = 15. The query measures at once, so this test
    // runs no frames.
    EXPECT_EQ(LayoutUtility::GetPreferredSize(rt, 0), 15);
    auto* element = rt.gameObject()->AddComponent<LayoutElement>();
    EXPECT_EQ(LayoutUtility::GetPreferredSize(rt, 0), 15) << "no opinion keeps the text's";
    element->preferredWidth = 8;
    EXPECT_EQ(LayoutUtility::GetPreferredSize(rt, 0), 8) << "higher priority wins even when smaller";
    // The minimum is applied after the preferred width has been chosen, so 12 replaces the 8
    // although the element itself asked for 8.
    element->minWidth = 12;
    EXPECT_EQ(LayoutUtility::GetPreferredSize(rt, 0), 12) << "never below the minimum";
    // A disabled element loses both its preferred and its minimum width, and the text's 15 counts
    // again.
    element->SetEnabled(false);
    EXPECT_EQ(LayoutUtility::GetPreferredSize(rt, 0), 15);
}

} // namespace
