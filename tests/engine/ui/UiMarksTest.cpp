// Work that follows what changed: a canvas pass with nothing marked does nothing, one changed text lays
// out only what it feeds, and hit tests visit only the branches under the touch while giving exactly the
// targets (and order) that testing every graphic gives.
#include "UiFixture.h"

#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"

#include <random>
#include <string>
#include <vector>

using namespace uitest;

namespace {

// Checks how much work the canvas pass and the hit tests do, as well as what they give. A test
// builds a scene and runs frames until it is settled, then changes one thing, runs a pass or a hit
// test and reads the counters. The counters tell of the latest run, so they have to be read before
// another one. For hit tests, Hits asks the event system while Expected tries the drawn graphics
// one by one, and both give names from front to back so that the lists can be compared directly.
class UiMarksTest : public UiFixture {
protected:
    static CanvasUpdateService& Pass() { return CanvasUpdateService::Current(); }

    // A label sized by its text.
    static Text* MakeLabel(const std::string& name, GameObject* parent, Vector2 at,
                           const std::string& content) {
        auto& rt = MakeRect(name, parent, at, {10, 10});
        auto* text = rt.gameObject()->AddComponent<Text>();
        text->fontSize = 10;
        text->text = content;
        // The fitter replaces the starting 10 x 10 in the first pass. At font size 10, "abc"
        // becomes 3 x 5 = 15 wide and 1.15 x 10 = 11.5 high.
        auto* fitter = rt.gameObject()->AddComponent<ContentSizeFitter>();
        fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        return text;
    }

    // What testing every graphic of the draw order gives, front first.
    static std::vector<std::string> Expected(Vector2 point) {
        std::vector<std::string> names;
        const auto& drawn = Pass().GraphicsInDrawOrder();
        // The front piece is last in the draw order, so the list is walked backwards. Testing
        // before the decrement gives the body size - 1 down to 0 and skips an empty list, which an
        // unsigned index could not do with a test for i >= 0.
        for (std::size_t i = drawn.size(); i-- > 0;) {
            const DrawnGraphic& d = drawn[i];
            if (d.raycaster == nullptr || !d.raycaster->isActiveAndEnabled()) continue;
            // Masks, canvas groups and the raycast target switch are not checked here; they are
            // left to the graphic's own answer.
            if (d.graphic->Raycast(point)) names.push_back(d.graphic->gameObject()->name());
        }
        return names;
    }
    // Keeps the order in which the event system returns its hits, so comparing with Expected
    // checks the order as well as the set.
    static std::vector<std::string> Hits(Vector2 point) {
        std::vector<std::string> names;
        for (const auto& hit : EventSystem::Current().RaycastAll(point))
            names.push_back(hit.gameObject.Get()->name());
        return names;
    }
};

TEST_F(UiMarksTest, OneChangedTextInAnUnchangedCanvasLaysOutOnlyItself) {
    auto* canvas = MakeCanvas();
    std::vector<Text*> labels;
    for (int i = 0; i < 5; ++i)
        labels.push_back(MakeLabel("label" + std::to_string(i), canvas, {0, i * 30.0f}, "abc"));
    auto& row = MakeRect("row", canvas, {0, -100}, {300, 20});
    auto* group = row.gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = false;
    group->childForceExpandWidth = false;
    group->childAlignment = TextAnchor::MiddleCenter;
    for (int i = 0; i < 4; ++i)
        MakeRect("cell" + std::to_string(i), row.gameObject(), {}, {20, 20});
    Frames(2);
    for (Text* label : labels)
        EXPECT_EQ(label->rectTransform().rect().size(), Vector2(15, 11.5f));

    // The pass is run directly instead of through a frame, so the counters belong to this one
    // call.
    Pass().Update();
    EXPECT_EQ(Pass().lastPass().layoutControllersRun, 0) << "nothing changed: no layout";
    EXPECT_EQ(Pass().lastPass().branchesResolved, 0) << "and no rectangle resolved";

    labels[2]->text = "abcdef";
    labels[3]->text = "abc"; // the same text again marks nothing
    Pass().Update();
    EXPECT_EQ(Pass().lastPass().layoutControllersRun, 1) << "only the changed label's fitter";
    EXPECT_EQ(Pass().lastPass().branchesResolved, 0);
    // Six characters of 5 make 30, while the neighbour with three stays at 15.
    EXPECT_EQ(labels[2]->rectTransform().rect().size(), Vector2(30, 11.5f));
    EXPECT_EQ(labels[1]->rectTransform().rect().size(), Vector2(15, 11.5f));

    // A cell's own size feeds the row: the row's group alone lays out again.
    const float before = row.gameObject()->GetChild(3)->transform().localPosition.x;
    // The four cells grow from 80 to 100 in total, so the row's content starts at -50 instead of
    // -40 and the last cell's centre goes from 30 to 40.
    RectTransform::Of(row.gameObject()->GetChild(0)).SetSizeDelta({40, 20});
    Pass().Update();
    EXPECT_EQ(Pass().lastPass().layoutControllersRun, 1);
    EXPECT_EQ(row.gameObject()->GetChild(3)->transform().localPosition.x, before + 10)
        << "centred row: the last cell moves by half the growth";

    // The layout just wrote new positions into the cells. An idle pass here shows that those
    // writes do not mark the group again, which would make it run without end.
    Pass().Update();
    EXPECT_EQ(Pass().lastPass().layoutControllersRun, 0);
}

TEST_F(UiMarksTest, ShapeChangesAndWatchedSettingsStillReachTheLayout) {
    auto* canvas = MakeCanvas();
    auto& row = MakeRect("row", canvas, {0, 0}, {100, 10});
    auto* group = row.gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = false;
    group->childForceExpandWidth = false;
    group->childAlignment = TextAnchor::MiddleLeft;
    auto& a = MakeRect("a", row.gameObject(), {}, {10, 10});
    auto& b = MakeRect("b", row.gameObject(), {}, {10, 10});
    Frames(1);
    // Left-aligned in a 100 wide row, the content starts at -50: the first centre is at -45 and
    // the second at -35.
    EXPECT_EQ(b.transform().localPosition.x, -35);
    // The test only assigns the value and marks nothing, so the pass has to notice the new setting
    // by itself.
    group->spacing = 5;
    Frames(1);
    EXPECT_EQ(b.transform().localPosition.x, -30) << "a group's setting";
    a.gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    Frames(1);
    // With its sibling ignored, b becomes the first child and loses the gap too: -50 + 5 = -45.
    EXPECT_EQ(b.transform().localPosition.x, -45) << "a child's layout element";
    Object::Destroy(b.gameObject());
    auto& c = MakeRect("c", row.gameObject(), {}, {20, 10});
    Frames(1);
    // The sibling is still ignored and b is gone, so the 20 wide newcomer stands first: -50 + 10 =
    // -40.
    EXPECT_EQ(c.transform().localPosition.x, -40) << "a child removed and one added";
}

TEST_F(UiMarksTest, ANothingChangedFrameDoesNoWorkAndKeepsTheDrawOrder) {
    auto* canvas = MakeCanvas();
    for (int i = 0; i < 20; ++i)
        MakeImage("i" + std::to_string(i), canvas, {i * 10.0f, 0}, {10, 10});
    Frames(2);
    // The address of the list's storage is kept so that the same list, still in place after the
    // tap and the idle frames, can be recognised.
    const DrawnGraphic* first = Pass().GraphicsInDrawOrder().data();
    Tap(ScreenPoint({0, 0}));
    Frames(3);
    EXPECT_EQ(Pass().lastPass().layoutControllersRun, 0);
    EXPECT_EQ(Pass().lastPass().branchesResolved, 0);
    EXPECT_EQ(Pass().GraphicsInDrawOrder().data(), first) << "the kept list, not one rebuilt per touch";
    EXPECT_EQ(Pass().GraphicsInDrawOrder().size(), 20u);

    // No frame runs between adding the image and reading the list, so the read itself has to bring
    // the list up to date.
    GameObject::Create("later", canvas)->AddComponent<Image>();
    EXPECT_EQ(Pass().GraphicsInDrawOrder().size(), 21u) << "a new graphic is in the list at once";
    EXPECT_EQ(Pass().GraphicsInDrawOrder().back().graphic->gameObject()->name(), "later");
}

TEST_F(UiMarksTest, TouchesVisitOnlyTheBranchesUnderThemAndSkipHiddenMaskedAndPassThroughOnes) {
    auto* canvas = MakeCanvas();
    std::vector<GameObject*> panels;
    for (int p = 0; p < 8; ++p) {
        // The panels are centred 100 apart from -350 to 350 and are 90 wide, so they do not
        // overlap. Their icons climb in steps of 25 from -240 to 235.
        auto* panel = MakeImage("panel" + std::to_string(p), canvas, {-350.0f + p * 100, 0}, {90, 500});
        panels.push_back(panel->gameObject());
        for (int i = 0; i < 20; ++i)
            MakeImage("icon" + std::to_string(p) + "_" + std::to_string(i), panel->gameObject(),
                      {0, -240.0f + i * 25}, {20, 20});
    }
    Frames(1);
    EXPECT_EQ(Hits(ScreenPoint({-350, -240})), (std::vector<std::string>{"icon0_0", "panel0"}));
    // One canvas, 8 panels and 160 icons make the 169. Visiting the canvas, all the panels and the
    // 20 icons of one panel comes to 29, so the limit leaves some room but not enough for a second
    // panel's icons.
    EXPECT_LT(Pass().lastRaycastVisited(), 40) << "of 169 pieces, the other panels' branches are skipped";

    panels[0]->SetActive(false);
    EXPECT_TRUE(Hits(ScreenPoint({-350, -240})).empty()) << "hidden";

    auto* group = panels[1]->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_TRUE(Hits(ScreenPoint({-250, -240})).empty()) << "lets touches through";
    // The canvas and the 8 panels are 9 pieces, so the limit holds only if the 20 icons below the
    // group are skipped as a branch.
    EXPECT_LT(Pass().lastRaycastVisited(), 12);
    group->blocksRaycasts = true;
    EXPECT_EQ(Hits(ScreenPoint({-250, -240})).size(), 2u);

    panels[2]->AddComponent<RectMask2D>();
    // The mask now reaches only from -50 to 50 around the panel's centre, while the icons keep
    // their places. Icon 0 is still at -240 but cut off, and icon 10, at -240 + 10 x 25 = 10, is
    // inside.
    RectTransform::Of(panels[2]).SetSizeDelta({90, 100});
    EXPECT_EQ(Hits(ScreenPoint({-150, -240})), std::vector<std::string>{}) << "outside the mask";
    EXPECT_EQ(Hits(ScreenPoint({-150, 10})), (std::vector<std::string>{"icon2_10", "panel2"}));

    // A piece moved by code is hit at its new place at once, before any pass.
    panels[3]->transform().localPosition = panels[3]->transform().localPosition + Vector3{0, 300, 0};
    // The icon moves along with its panel: -240 + 300 = 60.
    EXPECT_EQ(Hits(ScreenPoint({-50, 60})), (std::vector<std::string>{"icon3_0", "panel3"}));
}

TEST_F(UiMarksTest, HitTestsGiveExactlyWhatTestingEveryGraphicGives) {
    // A fixed seed keeps the scene and the points the same from run to run with the same standard
    // library, so a failure can be repeated.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-300, 300), size(5, 200), turn(-40, 40);
    std::uniform_int_distribution<int> pick(0, 9);
    for (int c = 0; c < 3; ++c) {
        // The sorting orders come out as 0, -1 and 2, so the order in which the canvases are made
        // is not the order in which they are drawn.
        auto* canvas = MakeCanvas("canvas" + std::to_string(c), c % 2 == 0 ? c : -c);
        std::vector<GameObject*> all{canvas};
        for (int i = 0; i < 120; ++i) {
            // The parent is picked from the canvas and the images made so far in it, which gives
            // branches of very different depth.
            GameObject* parent = all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(rng)];
            auto* image = MakeImage("c" + std::to_string(c) + "_" + std::to_string(i), parent,
                                    {pos(rng), pos(rng)}, {size(rng), size(rng)});
            GameObject* go = image->gameObject();
            // Picks 0 to 6 each change one thing that a hit test must respect, and 7 to 9 leave
            // the image plain. The changes also bear on children added below it later.
            switch (pick(rng)) {
            case 0:
                go->transform().localRotationZ = turn(rng);
                break;
            case 1:
                go->transform().localScale = {1.5f, 0.5f, 1};
                break;
            case 2:
                go->AddComponent<RectMask2D>();
                break;
            case 3:
                go->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                break;
            case 4:
                go->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
                break;
            case 5:
                image->raycastTarget = false;
                break;
            case 6:
                go->AddComponent<Canvas>()->overrideSorting = true;
                break;
            default:
                break;
            }
            all.push_back(go);
        }
    }
    Frames(1);
    // These counts keep the comparison from being empty: two lists without hits are equal too, so
    // a scene that was hardly ever hit would pass without showing anything.
    int withHits = 0, deep = 0;
    for (int q = 0; q < 400; ++q) {
        // The offset moves the range of -300 to 300 to the screen's centre, giving x from 100 to
        // 700 and y from 0 to 600.
        const Vector2 p{pos(rng) + 400, pos(rng) + 300};
        const auto hits = Hits(p);
        ASSERT_EQ(hits, Expected(p)) << p.x << "," << p.y;
        withHits += hits.empty() ? 0 : 1;
        deep += hits.size() > 2 ? 1 : 0;
    }
    EXPECT_GT(withHits, 200) << "most points land on something";
    EXPECT_GT(deep, 30) << "and many on stacks of pieces";
}

} // namespace
