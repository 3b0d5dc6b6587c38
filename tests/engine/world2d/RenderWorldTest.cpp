// Cameras, sprite renderers and the visibility notices; colours and sorting order.
#include "engine/world2d/RenderWorld.h"
#include "engine/math/Color.h"
#include "engine/scene/Engine.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/SceneChanges.h"
#include "engine/scene/Screen.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/SortKey.h"
#include "engine/world2d/SortingGroup.h"
#include "engine/world2d/SortingLayers.h"
#include "engine/world2d/SpriteRenderer.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Checks how cameras and sprite renderers decide what is seen and what lies in front: conversion
// between screen and world, the choice of main camera, visibility notices, renderer bounds, sort
// keys and, on their own, colour values. The visibility tests change the scene, run a frame and
// only then read the result, because visibility is worked out during the frame. Bounds and sort
// keys are asked for directly and need no frame. Several tests run tables of steps that share one
// scene, so each step starts from the state the one before it left.
class RenderWorldTest : public testsupport::EngineFixture {
protected:
    RenderWorldTest() { Screen::SetSize(540, 960); }

    // The size is half the visible height in world units: 5 shows 10 units from top to bottom, and
    // the width follows from the screen's shape. Passing another tag makes a camera that does not
    // qualify as the main one.
    Camera* MakeCamera(Vector3 at, float size, const std::string& tag = "MainCamera") {
        auto* go = GameObject::Create("camera");
        go->SetTag(tag);
        go->transform().localPosition = at;
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = size;
        return cam;
    }
    // The default of 100 pixels comes out as one world unit, which the distances in the visibility
    // tests rely on.
    static SpritePtr Square(float pixels = 100) {
        auto s = std::make_shared<Sprite>();
        s->name = "square";
        s->size = {pixels, pixels};
        return s;
    }
};

// Compares each axis on its own with an absolute tolerance, which suits the small coordinates used
// here. A failure is reported at the lines below and not at the caller.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST_F(RenderWorldTest, ScreenAndWorldConvertBothWays) {
    Camera* cam = MakeCamera({10, 20, -10}, 5);
    // 960 px tall shows 10 units: 96 px per unit; the screen centre is the camera's position.
    struct Case {
        Vector3 screen, world;
    };
    // The z of a screen point is the distance in front of the camera, so 10 from a camera at z =
    // -10 gives world z = 0, and 0 gives -10. In the last case (366 - 270) / 96 = 1 and (576 -
    // 480) / 96 = 1, one unit right of and above the centre.
    const std::vector<Case> cases{
        {{270, 480, 10}, {10, 20, 0}},
        {{0, 0, 10}, {10 - 270 / 96.0f, 15, 0}},
        {{540, 960, 0}, {10 + 270 / 96.0f, 25, -10}},
        {{366, 576, 10}, {11, 21, 0}},
    };
    for (const Case& c : cases) {
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    }
    // Viewport coordinates run from 0 to 1 across the view, so (0.5, 1) is the middle of the top
    // edge: y = 20 + 5.
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 1, 10}), {10, 25, 0});
    ExpectNear(cam->WorldToViewportPoint({10, 15, 0}), {0.5f, 0, 10});
    const Bounds view = cam->ViewBounds();
    EXPECT_NEAR(view.size.y, 10, 1e-4);
    EXPECT_NEAR(view.size.x, 10 * 540.0f / 960.0f, 1e-4);

    cam->orthographicSize = 0; // a collapsed zoom must not divide by zero
    const Vector3 p = cam->WorldToScreenPoint({11, 20, 0});
    EXPECT_TRUE(std::isfinite(p.x));
}

// Cameras are listed in the order they were enabled, and the main one is the first in that list
// with the right tag. The untagged camera comes first in the list to show that position alone is
// not enough.
TEST_F(RenderWorldTest, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera({}, 5, "Untagged");
    Camera* first = MakeCamera({}, 5);
    Camera* second = MakeCamera({}, 5);
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{other, first, second}));
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // Enabling puts the camera at the end of the list, behind the second one, so the main camera
    // does not switch back until the second is destroyed.
    first->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), second) << "re-enabled cameras go to the back";
    Object::Destroy(second->gameObject());
    Frames(1);
    EXPECT_EQ(Camera::main(), first);
}

// Keeps the notices in order of arrival, so a test can tell a missing notice from a doubled one.
class VisibilityLog : public Component, public VisibilityListener {
public:
    void OnBecameVisible() override { notes.push_back("visible"); }
    void OnBecameInvisible() override { notes.push_back("invisible"); }
    std::vector<std::string> notes;
};

// Every step flips the state left by the one before, and must therefore add exactly one notice of
// the matching kind. A new step has to keep up that alternation or the count breaks.
TEST_F(RenderWorldTest, VisibilityNoticesFollowCamerasLayersAndEnabling) {
    LayerMask::Define(9, "Cloud");
    Camera* cam = MakeCamera({0, 0, -10}, 5);
    auto* go = GameObject::Create("sprite");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* log = go->AddComponent<VisibilityLog>();
    Frames(1);
    EXPECT_TRUE(log->notes.empty()) << "no sprite, nothing to see";
    sprite->sprite = Square();
    Frames(1);
    EXPECT_TRUE(sprite->isVisible());

    struct Step {
        const char* what;
        std::function<void()> act;
        bool visible;
    };
    const std::vector<Step> steps{
        {"move far away",
         [&] {
             go->transform().localPosition = {100, 0, 0};
         },
         false},
        {"camera follows",
         [&] {
             cam->transform().localPosition = {100, 0, -10};
         },
         true},
        {"layer not drawn",
         [&] {
             go->SetLayer(LayerMask::NameToLayer("Cloud"));
             // The mask is inverted to draw every layer except this one, so the sprite drops out
             // of view while camera and sprite stay where they are.
             cam->cullingMask = ~LayerMask::GetMask({"Cloud"});
         },
         false},
        {"layer drawn again", [&] { cam->cullingMask = LayerMask::kEverything; }, true},
        {"renderer disabled", [&] { sprite->SetEnabled(false); }, false},
        {"renderer enabled", [&] { sprite->SetEnabled(true); }, true},
        {"object hidden", [&] { go->SetActive(false); }, false},
        {"object shown", [&] { go->SetActive(true); }, true},
        {"camera off", [&] { cam->SetEnabled(false); }, false},
        {"edge overlap counts",
         [&] {
             cam->SetEnabled(true);
             // The view reaches 2.8125 to the side of the camera (540 / 96 / 2) and the sprite
             // half a unit to the side of its centre. At 3.3 from the camera its near edge is at
             // 2.8, so a strip of about 0.0125 is still in view.
             go->transform().localPosition = {100 + 2.8f + 0.5f, 0, 0};
         },
         true},
    };
    // Starts at 1 for the notice that came when the sprite was first assigned.
    std::size_t expected = 1;
    for (const Step& s : steps) {
        s.act();
        Frames(1);
        EXPECT_EQ(sprite->isVisible(), s.visible) << s.what;
        ++expected;
        // Stops the test at the first wrong count, since the expected number for all later steps
        // builds on this one.
        ASSERT_EQ(log->notes.size(), expected) << s.what;
        EXPECT_EQ(log->notes.back(), s.visible ? "visible" : "invisible") << s.what;
    }
    // Frames in which nothing changes must add nothing, even though visibility is worked out
    // again.
    Frames(2);
    EXPECT_EQ(log->notes.size(), expected) << "no notice without a change";
}

// The pass keeps each renderer's bounds between frames: whatever changes what is drawn or where (a move of
// the object or of one above it, a new parent, another sprite, a flip, a sprite's pivot or size changed
// in place) must still be seen at the next frame.
TEST_F(RenderWorldTest, KeptBoundsFollowEveryChangeOfPlaceAndShape) {
    MakeCamera({0, 0, -10}, 5); // sees x in [-2.8, 2.8], y in [-5, 5]
    auto* root = GameObject::Create("root");
    auto* other = GameObject::Create("other");
    other->transform().localPosition = {50, 0, 0};
    auto* go = GameObject::Create("sprite", root);
    go->transform().localPosition = {3.5f, 0, 0}; // just out of view: a 1 x 1 square reaches x = 3
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto square = std::make_shared<Sprite>();
    square->size = {100, 100};
    sprite->sprite = square;
    Frames(1);
    EXPECT_FALSE(sprite->isVisible());

    struct Step {
        const char* what;
        std::function<void()> act;
        bool visible;
    };
    // Only x matters here. The wide sprite covers 2 to 5 and is seen; narrowed it covers 3 to 4
    // and is not. With the pivot on its right edge it covers 2.5 to 3.5, and flipped about that
    // pivot 3.5 to 4.5. Under the parent moved by -3 that becomes 0.5 to 1.5, in view again.
    const std::vector<Step> steps{
        {"wider sprite reaches the view",
         [&] {
             auto wide = std::make_shared<Sprite>();
             wide->size = {300, 100};
             sprite->sprite = wide;
         },
         true},
        {"the same sprite narrowed in place",
         [&] {
             // The renderer holds the sprite as const, so the cast is needed to alter it. The
             // pointer stays the same, which means a check for a new pointer alone would miss this
             // change and keep the old bounds.
             std::const_pointer_cast<Sprite>(sprite->sprite)->size = {100, 100};
         },
         false},
        {"its pivot moved in place",
         [&] {
             std::const_pointer_cast<Sprite>(sprite->sprite)->pivot = {1, 0.5f};
         },
         true},
        {"flipped to the far side", [&] { sprite->flipX = true; }, false},
        {"the parent moves",
         [&] {
             root->transform().localPosition = {-3, 0, 0};
         },
         true},
        {"re-parented under a far object", [&] { go->SetParent(other); }, false},
        {"the new parent comes back",
         [&] {
             other->transform().localPosition = {-3.5f, 0, 0};
         },
         true},
        {"the parent shrinks it away",
         [&] {
             // The scale shrinks the local offset of 3.5 as well as the picture, so the sprite
             // ends up near x = -3.5 + 0.035, left of the view's edge at -2.8125.
             other->transform().localScale = {0.01f, 0.01f, 1};
         },
         false},
    };
    for (const Step& s : steps) {
        s.act();
        Frames(1);
        EXPECT_EQ(sprite->isVisible(), s.visible) << s.what;
    }
}

// Checks two results of the same moves: which sprites are seen afterwards, and how the moves are
// announced to listeners of scene changes.
TEST_F(RenderWorldTest, ABranchMovedWithObjectsWithinItMovesEveryRendererBelow) {
    MakeCamera({0, 0, -10}, 5); // sees x in [-2.8, 2.8], y in [-5, 5]
    // root > mid (a sprite) > leaf (a sprite), moved in the same frame as objects above them.
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root);
    auto* leaf = GameObject::Create("leaf", mid);
    for (GameObject* go : {mid, leaf})
        go->AddComponent<SpriteRenderer>()->sprite = Square();
    auto* midSprite = mid->GetComponent<SpriteRenderer>();
    auto* leafSprite = leaf->GetComponent<SpriteRenderer>();
    std::vector<std::pair<std::string, uint8_t>> heard;
    // The callback writes into a local list by reference, so it has to be removed before the test
    // returns.
    const HookId listener = engine.sceneChanges().Listen(
        [&heard](GameObject& object, uint8_t kinds) { heard.emplace_back(object.name(), kinds); });
    Frames(1);
    EXPECT_TRUE(midSprite->isVisible());
    EXPECT_TRUE(leafSprite->isVisible());

    struct Step {
        const char* what;
        std::function<void()> act;
        bool midSeen, leafSeen;
    };
    // World x is the sum down the branch. After the second step the mid is at 0 and the leaf at
    // 20; after the third the mid is at -20 and the leaf at -20 + 20 = 0, so which of the two is
    // seen swaps over.
    const std::vector<Step> steps{
        {"the leaf, then the root out of view",
         [&] {
             leaf->transform().localPosition = {0.5f, 0, 0};
             root->transform().localPosition = {20, 0, 0};
         },
         false, false},
        {"the root back, and the leaf away within it",
         [&] {
             root->transform().localPosition = {0, 0, 0};
             leaf->transform().localPosition = {20, 0, 0};
         },
         true, false},
        {"the mid back over the leaf's place, and the leaf home",
         [&] {
             mid->transform().localPosition = {-20, 0, 0};
             leaf->transform().localPosition = {20, 0, 0};
         },
         false, true},
    };
    for (const Step& step : steps) {
        // Cleared before each step, so the flags checked below belong to this step's moves alone.
        heard.clear();
        step.act();
        Frames(1);
        EXPECT_EQ(midSprite->isVisible(), step.midSeen) << step.what;
        EXPECT_EQ(leafSprite->isVisible(), step.leafSeen) << step.what;
        // The highest moved object is heard as the branch's move; those within it as moved with it.
        for (const auto& [name, kinds] : heard) {
            // The leaf has a moved object above it in every step: the root in the first two and
            // the mid in the third. Any other name heard must not carry the flag.
            const bool within = name == "leaf";
            EXPECT_EQ((kinds & SceneChange::kMovedAbove) != 0, within) << step.what << ": " << name;
        }
    }
    // An object above that changed shape but did not move leaves the move to the one below.
    heard.clear();
    // Adding a child touches the root without moving it. If that counted as a move, the mid would
    // be flagged as moved from above although it moved by itself.
    GameObject::Create("extra", root);
    mid->transform().localPosition = {0, 0, 0};
    Frames(1);
    EXPECT_TRUE(midSprite->isVisible());
    for (const auto& [name, kinds] : heard)
        EXPECT_EQ(kinds & SceneChange::kMovedAbove, 0) << name;
    // Reached even after failed checks, because EXPECT lets the test go on. An ASSERT further up
    // could return early and leave the callback with a dangling list.
    engine.sceneChanges().Unlisten(listener);
}

// Without a sprite the bounds have no size. With the pivot in the lower left corner, 200 by 100
// pixels become 2 by 1 units and stretch from (1, 2) to (3, 3).
TEST_F(RenderWorldTest, SpriteBoundsFollowPivotScaleAndFlip) {
    auto* go = GameObject::Create("s");
    go->transform().localPosition = {1, 2, 0};
    auto* r = go->AddComponent<SpriteRenderer>();
    EXPECT_EQ(r->bounds().size, Vector3{});
    auto s = std::make_shared<Sprite>();
    s->size = {200, 100};
    s->pivot = {0, 0};
    r->sprite = s;
    ExpectNear(r->bounds().min(), {1, 2, 0});
    ExpectNear(r->bounds().max(), {3, 3, 0});
    // The flip mirrors about the pivot and not about the picture's middle, so the span moves from
    // x 1 to 3 over to x -1 to 1.
    r->flipX = true;
    ExpectNear(r->bounds().min(), {-1, 2, 0});
    EXPECT_TRUE(r->IsFlippedX());
    go->transform().localScale = {-1, 1, 1};
    EXPECT_FALSE(r->IsFlippedX()) << "a flip flag and a negative scale cancel";
    ExpectNear(r->bounds().max(), {3, 3, 0});
}

// Renderers are ranked by layer, then order, then depth with the smaller z in front, and last by
// creation with the later one in front.
TEST_F(RenderWorldTest, SortKeysOrderGroupsLayersOrdersDepthAndCreation) {
    auto make = [](const char* layer, int order, float z, GameObject* parent = nullptr) {
        auto* go = GameObject::Create("r", parent);
        go->transform().localPosition = {0, 0, z};
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    };
    // Lower criteria pull against higher ones: the order of 100 and the near z do not save the
    // Background sprite, and the order of -10 with a far z does not hold the Foreground one back.
    auto* back = make("Background", 100, -5);
    auto* mid = make("Midground", 0, 0);
    auto* midHigh = make("Midground", 1, 0);
    auto* nearer = make("Midground", 1, -1);
    auto* later = make("Midground", 1, -1);
    auto* fore = make("Foreground", -10, 5);
    auto in = [](Renderer* a, Renderer* b) {
        return SortKey::InFront(SortKey::ForRenderer(*a), SortKey::ForRenderer(*b));
    };
    const std::vector<Renderer*> backToFront{back, mid, midHigh, nearer, later, fore};
    // Each neighbouring pair is compared both ways round, so a comparison that calls both in
    // front, or neither, fails as well.
    for (std::size_t i = 0; i + 1 < backToFront.size(); ++i) {
        EXPECT_TRUE(in(backToFront[i + 1], backToFront[i])) << i;
        EXPECT_FALSE(in(backToFront[i], backToFront[i + 1])) << i;
    }
    // A sorting group lifts all it holds to its own place: a low order inside a Foreground group is in
    // front of a high order on Midground outside it.
    auto* groupObject = GameObject::Create("group");
    auto* group = groupObject->AddComponent<SortingGroup>();
    group->sortingLayerName = "Foreground";
    auto* inside = make("Background", -100, 10, groupObject);
    EXPECT_TRUE(in(inside, midHigh));
    group->sortingLayerName = "Background";
    // The group now shares the Background layer with a renderer of order 100, and its own order of
    // -1 puts all it holds behind that one.
    group->sortingOrder = -1;
    EXPECT_FALSE(in(inside, back));

    // An unknown layer name is accepted and ranked like Default instead of failing.
    make("NoSuchLayer", 0, 0);
    EXPECT_EQ(SortingLayers::IndexOf("NoSuchLayer"), SortingLayers::IndexOf("Default"));
}

TEST_F(RenderWorldTest, WithASortAxisTheFartherGroupIsDrawnBehindWhateverItHolds) {
    // The group sits on the root at the foot, with the picture 3 units higher, so the group's
    // place and the picture's place differ. The inner order ranks the picture inside its group.
    auto piece = [](float x, float y, int innerOrder) {
        auto* root = GameObject::Create("piece");
        root->transform().localPosition = {x, y, 0};
        root->AddComponent<SortingGroup>()->sortingLayerName = "Midground";
        auto* picture = GameObject::Create("picture", root);
        picture->transform().localPosition = {0, 3, 0}; // a tall picture over its foot
        auto* r = picture->AddComponent<SpriteRenderer>();
        r->sortingLayerName = "Midground";
        r->sortingOrder = innerOrder;
        return r;
    };
    auto* back = piece(0, 2, 100);
    auto* front = piece(0.5f, 1, 0);
    auto in = [](Renderer* a, Renderer* b) {
        return SortKey::InFront(SortKey::ForRenderer(*a), SortKey::ForRenderer(*b));
    };
    EXPECT_TRUE(in(back, front)) << "without an axis the order inside decides";
    // The place along the axis is x * -0.01 + y, and the smaller value is nearer. That gives 2 for
    // the back piece and 0.995 for the front one, and now decides before the inner order of 100 is
    // looked at.
    Engine::Current().Service<RenderWorld>().sortAxis = {-0.01f, 1, 0};
    EXPECT_TRUE(in(front, back)) << "the foot lower on the screen is nearer";
    EXPECT_FALSE(in(back, front));
    // At the same height the small x part decides: this piece gets 1 and the front one at x = 0.5
    // gets 0.995, so the front one stays nearer.
    auto* beside = piece(0, 1, 0);
    EXPECT_TRUE(in(front, beside)) << "of equal height the one further right is nearer";
}

// Needs no engine, hence no fixture. Six digits, with or without the leading sign, mean an opaque
// colour and eight add the alpha, as in 80 for 128.
TEST(ColorTest, HexAndBytes) {
    EXPECT_EQ(Color::FromHex("#FF000080"), Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(Color::FromHex("039519"), Color::FromBytes(0x03, 0x95, 0x19));
    // Wrong lengths such as five or seven digits, and letters outside the hex range, give an empty
    // result and not a default colour, so callers can tell bad input apart.
    for (const char* bad : {"", "#12345", "#GG0000", "1234567"})
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
}

} // namespace
