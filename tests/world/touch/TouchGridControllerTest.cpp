// The tap router: which object under the finger a press picks, and which releases click it.
#include "TouchSceneFixture.h"

#include "engine/scene/Time.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/world2d/Physics2D.h"
#include "engine/world2d/SortingGroup.h"
#include "world/grid/IOutlineGridObject.h"
#include "world/harvest/HarvestMineralUI.h"

using engine::Vector2;
using engine::Vector3;
using worldtest::Touchable;

namespace {

class OutlinedTouchable : public Touchable, public game::IOutlineGridObject {
public:
    void SetOutline(bool isActive) override { outlined = isActive; }
    bool outlined = false;
};

class TouchGridControllerTest : public worldtest::TouchSceneFixture {};

TEST_F(TouchGridControllerTest, TheSmallerSortKeyIsClickedAndTheBubbleBeatsBoth) {
    // Made in both orders: the pick never depends on the order of the hits.
    for (const bool lowerFirst : {true, false}) {
        Touchable* lower = nullptr;
        Touchable* upper = nullptr;
        if (lowerFirst) lower = MakeTouchable("lower", {0.3f, -0.2f, 0});
        upper = MakeTouchable("upper", {0, 0, 0});
        if (!lowerFirst) lower = MakeTouchable("lower", {0.3f, -0.2f, 0});
        const Vector2 between = ScreenOf({0.15f, -0.1f, 0});
        Tap(between);
        EXPECT_EQ(lower->clicks, 1) << "key -0.203 is in front of key 0; lower made first: " << lowerFirst;
        EXPECT_EQ(upper->clicks, 0);
        EXPECT_EQ(router->LatestClickCollider(), lower->gameObject()->GetComponent<engine::Collider2D>());

        // A bubble sorts behind both by its key, and wins all the same.
        Touchable* bubble = MakeTouchable("bubble", {0.1f, 0.3f, 0});
        bubble->gameObject()->AddComponent<game::HarvestMineralUI>();
        Frames(1);
        Tap(between);
        EXPECT_EQ(bubble->clicks, 1);
        EXPECT_EQ(lower->clicks, 1);
        EXPECT_EQ(upper->clicks, 0);
        for (Touchable* t : {lower, upper, bubble})
            engine::Object::Destroy(t->gameObject());
        Frames(1);
    }
}

TEST_F(TouchGridControllerTest, EqualKeysKeepTheEarlierPick) {
    Touchable* first = MakeTouchable("first", {0, 0, 0});
    Touchable* second = MakeTouchable("second", {0.2f, 0, 0});
    // Both report the same key position: the first hit stays the pick.
    first->renderPosition = second->renderPosition = Vector3{1, 1, 0};
    const Vector2 at = ScreenOf({0.1f, 0, 0});
    std::vector<engine::Collider2D*> hits;
    engine::Physics2D::OverlapPointAll(camera->ScreenToWorldPoint(at).XY(), hits);
    ASSERT_EQ(hits.size(), 2u);
    Tap(at);
    const Touchable* earlier = hits[0]->gameObject()->GetComponent<Touchable>();
    EXPECT_EQ(earlier->clicks, 1);
    EXPECT_EQ(first->clicks + second->clicks, 1);
}

TEST_F(TouchGridControllerTest, ACandidatesSortingGroupCountsButThePicksNever) {
    // `grouped` sorts by the group drawn under it (y -5), but once it is the pick it is measured by its
    // render position (y 0): a later candidate at y -1 then takes over.
    auto withGroup = [](Touchable* t, Vector3 at) {
        auto* group = engine::GameObject::Create("Group", t->gameObject());
        group->transform().SetPosition(at);
        group->AddComponent<engine::SortingGroup>();
    };
    Touchable* plain = MakeTouchable("plain", {0.2f, 0, 0});
    plain->renderPosition = Vector3{0, -1, 0};
    withGroup(plain, {0, -1, 0});
    Touchable* grouped = MakeTouchable("grouped", {0, 0, 0});
    grouped->renderPosition = Vector3{0, 0, 0};
    withGroup(grouped, {0, -5, 0});
    Frames(1);
    const Vector2 at = ScreenOf({0.1f, 0, 0});
    std::vector<engine::Collider2D*> hits;
    engine::Physics2D::OverlapPointAll(camera->ScreenToWorldPoint(at).XY(), hits);
    ASSERT_EQ(hits.size(), 2u);
    ASSERT_EQ(hits[0]->gameObject(), grouped->gameObject()) << "the later-made shape comes first";
    Tap(at);
    EXPECT_EQ(plain->clicks, 1);
    EXPECT_EQ(grouped->clicks, 0);
}

TEST_F(TouchGridControllerTest, OnlyACleanReleaseOverThePickClicks) {
    Touchable* target = MakeTouchable("target", {0, 0, 0}, 2);
    const Vector2 at = ScreenOf({0, 0, 0});
    struct Case {
        const char* what;
        Vector2 releaseOffset;
        int framesHeld; // frames between the press frame and the release frame
        bool clicks;
    };
    // At 60 frames per second the release frame comes (framesHeld + 1) / 60 s after the press.
    for (const Case& c : {
             Case{"at once", {0, 0}, 0, true},
             Case{"0.183 s later", {0, 0}, 10, true},
             Case{"0.25 s later", {0, 0}, 14, false},
             Case{"4 px away", {4, 0}, 0, true},
             Case{"5 px away", {3, 4}, 0, false},
             Case{"30 px away, still on the object", {0, 30}, 0, false},
         }) {
        const int before = target->clicks;
        Press(at);
        Frames(c.framesHeld);
        Release(at + c.releaseOffset);
        EXPECT_EQ(target->clicks - before, c.clicks ? 1 : 0) << c.what;
    }
}

TEST_F(TouchGridControllerTest, TheInterfaceOrANearerShapeStopTheClickAndABlockerDoesNot) {
    Touchable* target = MakeTouchable("target", {0, 0, 0}, 2);
    const Vector2 at = ScreenOf({0, 0, 0});

    // An interface element under the pointer.
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->AddComponent<engine::GraphicRaycaster>();
    auto* panel = engine::GameObject::Create("Panel", canvas);
    engine::RectTransform::Of(panel).SetSizeDelta({100, 100});
    panel->AddComponent<engine::Image>();
    Frames(1);
    Tap(at);
    EXPECT_EQ(target->clicks, 0) << "released over the interface";
    canvas->SetActive(false);
    Tap(at);
    EXPECT_EQ(target->clicks, 1);

    // A plain shape nearer the camera over the pick.
    auto* cover = engine::GameObject::Create("Cover");
    cover->transform().SetPosition({0, 0, -1});
    cover->AddComponent<engine::BoxCollider2D>();
    Frames(1);
    Tap(at);
    EXPECT_EQ(target->clicks, 1) << "a hit at a smaller z than the pick's";
    engine::Object::Destroy(cover);
    Frames(1);

    // A touch blocker (a camera glide, a dialog) takes the camera from the player, not the taps.
    helper->SubscribeTouchBlocker(cameraObject);
    Tap(at);
    EXPECT_EQ(target->clicks, 2) << "a blocker is listed";
    helper->UnsubscribeTouchBlocker(cameraObject);
    Tap(at);
    EXPECT_EQ(target->clicks, 3);
}

TEST_F(TouchGridControllerTest, APressOnTheGroundKeepsThePreviousPick) {
    Touchable* target = MakeTouchable("target", {0, 0, 0}, 1);
    const Vector2 centre = ScreenOf({0, 0, 0});
    Tap(centre);
    ASSERT_EQ(target->clicks, 1);

    // The object's right edge is 48 px from its centre: press just off it, release just on it.
    const Vector2 offEdge = centre + Vector2{50, 0};
    const Vector2 onEdge = centre + Vector2{46, 0};
    Tap(offEdge);
    EXPECT_EQ(target->clicks, 1) << "released over nothing";
    EXPECT_EQ(router->LatestClickCollider(), target->gameObject()->GetComponent<engine::Collider2D>());
    Press(offEdge);
    Release(onEdge);
    EXPECT_EQ(target->clicks, 2) << "the kept pick is clicked once the pointer is over it";
}

TEST_F(TouchGridControllerTest, TheOutlinedObjectIsForgottenWithItsMapScene) {
    auto* object = engine::GameObject::Create("outlined")->AddComponent<OutlinedTouchable>();
    game::TouchGridController::SetLatestClickedObject(object);
    EXPECT_EQ(game::TouchGridController::LatestClickedObject(), object);
    engine.LoadScene("Other");
    Frames(1);
    EXPECT_EQ(game::TouchGridController::LatestClickedObject(), nullptr);

    // One that survives the scene load is still forgotten when a map scene goes.
    engine.LoadScene("MAP_touch");
    Frames(1);
    auto* kept = engine::GameObject::Create("kept")->AddComponent<OutlinedTouchable>();
    engine::GameObject::DontDestroyOnLoad(kept->gameObject());
    game::TouchGridController::SetLatestClickedObject(kept);
    engine.LoadScene("Other");
    Frames(1);
    EXPECT_EQ(game::TouchGridController::LatestClickedObject(), nullptr);
    EXPECT_FALSE(kept->IsDestroyed());
}

} // namespace
