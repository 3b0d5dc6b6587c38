// Touch shapes: point tests, the front-most-first point query, syncing, contacts and pointer notices.
#include "engine/world2d/Physics2D.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/Screen.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/CircleCollider2D.h"
#include "engine/world2d/ContactListener2D.h"
#include "engine/world2d/PolygonCollider2D.h"
#include "engine/world2d/Rigidbody2D.h"
#include "engine/world2d/SortingGroup.h"
#include "engine/world2d/SpriteRenderer.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Checks the engine's 2D touch shapes in small scenes: whether a point lies in a shape, which
// shapes a point query returns and in what order, when a moved shape is seen by queries, and which
// contact and pointer notices reach components. A test makes objects, moves them through their
// transforms and then either queries at once or runs frames, and that choice matters because
// queries answer from positions read at the last sync. Contacts and pointer notices appear only
// after frames have run, so those tests collect them as strings in logging components and compare
// the whole sequence.
class Physics2DTest : public testsupport::EngineFixture {
protected:
    Physics2DTest() { Screen::SetSize(540, 960); }

    // Sets the position before the shape is added, so the component starts at its place. With a
    // parent given, the position is local to that parent and not a world position.
    template <class Shape = BoxCollider2D>
    Shape* MakeShape(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->transform().localPosition = at;
        return go->AddComponent<Shape>();
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
        std::vector<std::string> names;
        for (Collider2D* c : hits)
            names.push_back(c->gameObject()->name());
        return names;
    }
};

// Each shape stands far enough from the others that a point tried on one never falls in another.
// That lets the loop ask the same question twice, of the shape itself and of the whole world.
TEST_F(Physics2DTest, ShapesContainPointsThroughTheirTransforms) {
    auto* box = MakeShape("box", {10, 0, 0});
    // With the offset of 1 the box is centred on x = 11 and covers x 10 to 12 and y -0.5 to 0.5.
    // So 11.9 is inside, while 9.9 is outside although it is close to the object's own position.
    box->SetSize({2, 1});
    box->SetOffset({1, 0});
    auto* parent = GameObject::Create("parent");
    parent->transform().localPosition = {0, 10, 0};
    parent->transform().localRotationZ = 90;
    parent->transform().localScale = {2, 2, 1};
    // The parent's scale doubles the local x of 1 to 2, and its quarter turn points that upwards,
    // hence 10 + 2 = 12. The size of 1 by 0.5 becomes 2 tall and 1 wide: y 11 to 13, x -0.5 to
    // 0.5.
    auto* turned = MakeShape("turned", {1, 0, 0}, parent); // at world (0, 12), its x axis pointing up
    turned->SetSize({1, 0.5f});
    auto* circle = MakeShape<CircleCollider2D>("circle", {-10, 0, 0});
    // An uneven scale keeps the circle round and the larger axis sets its radius: a point 1.4 to
    // the side is expected inside although x is scaled by 1, and one 1.6 away is outside.
    circle->gameObject()->transform().localScale = {1, 3, 1};
    auto* poly = MakeShape<PolygonCollider2D>("poly", {0, -10, 0});
    // Taken relative to the object at y = -10, the three points tried are (0.5, 1.5) and (1.5,
    // 0.5) in the two arms, and (1.5, 1.5) in the notch. The last lies within the bounding
    // rectangle, so a test of bounds alone would wrongly accept it.
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}); // an L
    auto* mirrored = MakeShape("mirrored", {20, 0, 0});
    mirrored->gameObject()->transform().localScale = {-1, 1, 1};
    // The negative scale mirrors the offset as well, which puts the centre at 20 - 1 = 19 instead
    // of 21.
    mirrored->SetOffset({1, 0});

    struct Case {
        Collider2D* shape;
        Vector2 point;
        bool inside;
    };
    const std::vector<Case> cases{
        {box, {11.9f, 0.4f}, true},   {box, {9.9f, 0}, false},      {box, {11, 0.6f}, false},
        {turned, {0, 12.9f}, true},   {turned, {0.45f, 12}, true},  {turned, {0.6f, 12}, false},
        {turned, {0, 13.1f}, false},  {circle, {-10, 1.45f}, true}, {circle, {-8.6f, 0}, true},
        {circle, {-8.4f, 0}, false},  {poly, {0.5f, -8.5f}, true},  {poly, {1.5f, -9.5f}, true},
        {poly, {1.5f, -8.5f}, false}, {mirrored, {19, 0}, true},    {mirrored, {21, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shape->OverlapPoint(c.point), c.inside)
            << c.shape->gameObject()->name() << " " << c.point.x << "," << c.point.y;
        // The world query must agree with the shape's own test, so a shape filed under the wrong
        // area fails here even when its geometry is right.
        EXPECT_EQ(!Physics2D::OverlapPointAll(c.point).empty(), c.inside) << c.shape->gameObject()->name();
    }
    // The point tried is (0.5, 0.5) in local terms, exactly on the segment between the two points,
    // and still must not count as a hit.
    poly->SetPoints({{0, 0}, {1, 1}});
    EXPECT_FALSE(poly->OverlapPoint({0.5f, -9.5f})) << "a path of two points has no inside";
}

TEST_F(Physics2DTest, QueryListsFrontMostFirstAndCanSkipTriggers) {
    // Puts the renderer on the shape's own object, because the query ranks a shape by what is
    // drawn with it. All shapes share x and y, so only layer, order and depth can separate them.
    auto make = [&](const char* name, const char* layer, int order, float z, bool trigger = false) {
        auto* shape = MakeShape(name, {0, 0, z});
        shape->isTrigger = trigger;
        auto* r = shape->gameObject()->AddComponent<SpriteRenderer>();
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return shape;
    };
    // The values are chosen to conflict, so that the rank of each criterion shows. The highest
    // order, 50, loses to a later layer; within Midground order 2 beats a nearer z; and z = -1
    // beats z = 0 only where layer and order are equal.
    make("ground", "Background", 50, -3);
    make("house", "Midground", 0, 0);
    make("roof", "Midground", 2, 0);
    make("nearer", "Midground", 0, -1);
    make("zone", "Foreground", 0, 0, true);
    MakeShape("bare", {0, 0, -20}); // draws nothing: Default layer, order 0
    auto* ignored = MakeShape("ignored", {0, 0, 0});
    // The default layer mask leaves this layer out, so the shape is absent from the lists below
    // until a query passes kEverything. That query returns the five non-trigger shapes plus this
    // one, hence 6.
    ignored->gameObject()->SetLayer(LayerMask::kIgnoreRaycast);

    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.1f, 0.1f})),
              (std::vector<std::string>{"zone", "roof", "nearer", "house", "bare", "ground"}));
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.1f, 0.1f}, QueryTriggers::Ignore)),
              (std::vector<std::string>{"roof", "nearer", "house", "bare", "ground"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}, QueryTriggers::Ignore)->gameObject()->name(), "roof");
    EXPECT_EQ(
        Names(Physics2D::OverlapPointAll({0.1f, 0.1f}, QueryTriggers::Ignore, LayerMask::kEverything)).size(),
        6u);
    EXPECT_TRUE(Physics2D::OverlapPointAll({5, 5}).empty());

    // A sorting group on a parent puts a shape with a child renderer in front of everything here.
    auto* holder = GameObject::Create("holder");
    // The group's layer outranks both the z of 5, the farthest here, and the Background layer of
    // the picture inside. The shape has no renderer of its own and takes its rank through the
    // child's.
    holder->AddComponent<SortingGroup>()->sortingLayerName = "UI";
    auto* topShape = MakeShape("top", {0, 0, 5}, holder);
    auto* art = GameObject::Create("art", topShape->gameObject());
    art->AddComponent<SpriteRenderer>()->sortingLayerName = "Background";
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), topShape);
}

// Guards the case where an object and one above it are both marked as moved in a single frame.
// Handling only one of the marks would leave some shape of the branch at a stale place.
TEST_F(Physics2DTest, ShapesBelowAMovedBranchFollowItWhenObjectsWithinItMovedToo) {
    // root > mid (a shape) > leaf (a shape) and leaf's own child (a shape), each moved in the same frame
    // as an object above it.
    auto* root = GameObject::Create("root");
    auto* mid = MakeShape("mid", {0, 0, 0}, root);
    auto* leaf = MakeShape("leaf", {10, 0, 0}, mid->gameObject());
    auto* tip = MakeShape("tip", {0, 10, 0}, leaf->gameObject());
    // Files all three shapes at their starting places first, so the steps below test the re-filing
    // of known shapes and not the first filing of new ones.
    Frames(1);
    // The three vectors are expected world positions. Steps build on each other, because a
    // transform that a step leaves alone keeps its value from the step before.
    struct Step {
        const char* what;
        std::function<void()> act;
        Vector2 mid, leaf, tip;
    };
    // In the first step the root at (0, -20) and the leaf's local (20, 0) give the leaf (20, -20),
    // and the tip's untouched local (0, 10) gives (20, -10). In the second the mid's shift of -5
    // carries the leaf to x = 15, and the tip's new local 5 gives y = -15.
    const std::vector<Step> steps{
        {"the root and the leaf",
         [&] {
             root->transform().localPosition = {0, -20, 0};
             leaf->gameObject()->transform().localPosition = {20, 0, 0};
         },
         {0, -20},
         {20, -20},
         {20, -10}},
        {"the tip, then the mid above it",
         [&] {
             tip->gameObject()->transform().localPosition = {0, 5, 0};
             mid->gameObject()->transform().localPosition = {-5, 0, 0};
         },
         {-5, -20},
         {15, -20},
         {15, -15}},
        {"everything at once, the lowest first",
         [&] {
             tip->gameObject()->transform().localPosition = {0, 1, 0};
             leaf->gameObject()->transform().localPosition = {1, 0, 0};
             mid->gameObject()->transform().localPosition = {0, 0, 0};
             root->transform().localPosition = {40, 40, 0};
         },
         {40, 40},
         {41, 40},
         {41, 41}},
    };
    for (const Step& step : steps) {
        // The order of assignments within a step varies on purpose, sometimes parent first and
        // sometimes child first, since the result must not depend on it.
        step.act();
        Frames(1);
        EXPECT_EQ(Physics2D::OverlapPoint(step.mid), mid) << step.what;
        EXPECT_EQ(Physics2D::OverlapPoint(step.leaf), leaf) << step.what;
        EXPECT_EQ(Physics2D::OverlapPoint(step.tip), tip) << step.what;
    }
}

// Walks one shape through the ways its filed position gets refreshed: first query, explicit sync,
// frame, reshape and automatic sync. Each stage starts where the last one left the shape, so the
// order of the stages matters.
TEST_F(Physics2DTest, QueriesSeeShapesAsOfTheLastSync) {
    auto* shape = MakeShape("s", {0, 0, 0});
    shape->gameObject()->transform().localPosition = {5, 5, 0}; // moved before it was ever filed
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), shape) << "new shapes are filed at the next query";

    shape->gameObject()->transform().localPosition = {-5, 0, 0};
    EXPECT_EQ(Physics2D::OverlapPoint({-5, 0}), nullptr) << "a move between frames waits for a sync";
    // Without this call the query would go on answering from the place read earlier, as the line
    // above has just shown.
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({-5, 0}), shape);

    shape->gameObject()->transform().localPosition = {0, -5, 0};
    Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -5}), shape) << "every frame syncs";

    // The shape stands at (0, -5), so a width of 4 reaches from x = -2 to 2 and 1.9 is just
    // inside. No frame or sync comes between the change and the query.
    shape->SetSize({4, 4});
    EXPECT_EQ(Physics2D::OverlapPoint({1.9f, -5}), shape) << "a reshaped shape is re-filed at once";

    // In this mode a query picks up moves by itself, so neither a frame nor a sync is needed. It
    // is switched off again so that the rest of the test runs in the default mode.
    Physics2D::SetAutoSyncTransforms(true);
    shape->gameObject()->transform().localPosition = {30, 30, 0};
    EXPECT_EQ(Physics2D::OverlapPoint({30, 30}), shape);
    Physics2D::SetAutoSyncTransforms(false);

    shape->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({30, 30}), nullptr);
    shape->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({30, 30}), shape);
    shape->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({30, 30}), nullptr);
    // Activated again before it is destroyed, so that the last miss comes from the destruction and
    // not from the object being hidden.
    shape->gameObject()->SetActive(true);
    Object::Destroy(shape->gameObject());
    Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({30, 30}), nullptr);
}

// Within one phase of a frame the transforms are read once, at the first query. A component that
// moves something and asks again in the same phase gets the old answer, and the next phase reads
// afresh.
TEST_F(Physics2DTest, AQueryInALaterPhaseSeesMovesOfAnEarlierOne) {
    class Mover : public Component {
    public:
        void Update() override {
            // The result is dropped on purpose: the call is there to use up this phase's reading
            // before the move. Without it the query after the move would be the first one and
            // would find the shape.
            Physics2D::OverlapPoint({0, 0}); // the phase's first query re-reads the transforms
            transform().localPosition = {7, 7, 0};
            seenInUpdate = Physics2D::OverlapPoint({7, 7}) != nullptr;
        }
        void LateUpdate() override { seenInLateUpdate = Physics2D::OverlapPoint({7, 7}) != nullptr; }
        // Each flag starts as the opposite of what is expected, so the test also fails if either
        // method never runs.
        bool seenInUpdate = true, seenInLateUpdate = false;
    };
    auto* shape = MakeShape("s", {0, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), shape);
    auto* mover = shape->gameObject()->AddComponent<Mover>();
    Frames(1);
    EXPECT_FALSE(mover->seenInUpdate) << "later queries of the same phase reuse that reading";
    EXPECT_TRUE(mover->seenInLateUpdate);
}

// The shapes that stand still form a grid of 50 by 40, two units apart, from (0, 0) to (98, 78).
// Both places of the moving shape lie outside it, so a hit there can only be that shape.
TEST_F(Physics2DTest, OneShapeMovedAmongManyIsFoundAtItsNewPlaceInTheSameFrame) {
    // A field of 2,000 shapes that stand still, and one that a component moves during Update.
    for (int i = 0; i < 2000; ++i)
        MakeShape("still", {static_cast<float>(i % 50) * 2, static_cast<float>(i / 50) * 2, 0});
    class Mover : public Component {
    public:
        void Update() override { transform().localPosition = {201, 201, 0}; }
        void LateUpdate() override {
            atNewPlace = Physics2D::OverlapPoint({201, 201});
            // Asks at the old place too, since a shape added at its new place but not taken from
            // the old one would be found twice.
            atOldPlace = Physics2D::OverlapPoint({-11, -11});
        }
        Collider2D* atNewPlace = nullptr;
        Collider2D* atOldPlace = nullptr;
    };
    auto* moved = MakeShape("moved", {-11, -11, 0});
    // This query files the whole field before the mover is added, so the frame that follows has
    // just one change to pick up.
    EXPECT_EQ(Physics2D::OverlapPoint({-11, -11}), moved);
    auto* mover = moved->gameObject()->AddComponent<Mover>();
    Frames(1);
    EXPECT_EQ(mover->atNewPlace, moved) << "the move of Update is read by LateUpdate's query";
    EXPECT_EQ(mover->atOldPlace, nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 2})->gameObject()->name(), "still") << "the others stay filed";
}

TEST_F(Physics2DTest, AMovedParentMovesTheShapesBelowIt) {
    auto* holder = GameObject::Create("holder");
    auto* middle = GameObject::Create("middle", holder);
    auto* shape = MakeShape("deep", {1, 0, 0}, middle);
    auto* beside = MakeShape("beside", {1, 0, 0});
    // Both shapes cover this point with equal layer, order and depth, and the one made later is
    // expected in front. The next line confirms that the other is there as well.
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}, QueryTriggers::Include, LayerMask::kEverything), beside);
    EXPECT_EQ(Physics2DTest::Names(Physics2D::OverlapPointAll({1, 0})).size(), 2u);

    // Only the top object moves; the shape's own transform is untouched two levels below. Its
    // world x becomes 10 + 0 + 1 = 11.
    holder->transform().localPosition = {10, 0, 0};
    Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({11, 0}), shape) << "an ancestor's move marks the shapes below it";
    // Scaling the middle object stretches the shape's local x of 1 to 2, so the shape moves to 10
    // + 2 = 12 without any position being changed.
    middle->transform().localScale = {2, 2, 1};
    Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({12, 0}), shape);
    auto* other = GameObject::Create("other");
    other->transform().localPosition = {-20, 0, 0};
    // The local position is kept across the change of parent, so the shape lands at -20 + 1 = -19
    // and does not stay where it was in the world.
    shape->gameObject()->SetParent(other);
    Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({-19, 0}), shape) << "so does a new parent";
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), beside);
}

// Compares the world query with a plain loop over all shapes, for 3,000 random points. The loop is
// slow but simple, which makes it the reference for any change to how shapes are filed.
TEST_F(Physics2DTest, BucketedQueryMatchesTestingEveryShape) {
    // The fixed seed repeats the same scene on each run with the same standard library, so a
    // failure can be reproduced from the point it prints.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-40, 40), extent(0.05f, 3), big(5, 120);
    std::vector<Collider2D*> all;
    for (int i = 0; i < 600; ++i) {
        const Vector3 at{pos(rng), pos(rng), 0};
        Collider2D* c;
        if (i % 3 == 0) {
            auto* circle = MakeShape<CircleCollider2D>("c", at);
            circle->SetRadius(extent(rng));
            c = circle;
        } else if (i % 3 == 1) {
            auto* box = MakeShape("b", at);
            // For i = 1, 151, 301 and 451 the width is drawn from 5 to 120 instead of 0.05 to 3,
            // so a few boxes stretch over much of the field among many small ones. The rotation
            // then turns them to angles between -160 and 160 degrees.
            box->SetSize({i % 50 == 1 ? big(rng) : extent(rng), extent(rng)});
            box->gameObject()->transform().localRotationZ = pos(rng) * 4;
            c = box;
        } else {
            auto* poly = MakeShape<PolygonCollider2D>("p", at);
            const float e = extent(rng);
            poly->SetPoints({{0, 0}, {e, 0}, {0, e}});
            c = poly;
        }
        c->isTrigger = i % 7 == 0;
        all.push_back(c);
    }
    for (int q = 0; q < 3000; ++q) {
        // The factor spreads the points to 44 either way while shape positions end at 40, so the
        // rim and the emptier space beyond are tried too.
        const Vector2 p{pos(rng) * 1.1f, pos(rng) * 1.1f};
        std::vector<Collider2D*> expected;
        for (Collider2D* c : all) {
            if (c->OverlapPoint(p) && !c->isTrigger) expected.push_back(c);
        }
        auto got = Physics2D::OverlapPointAll(p, QueryTriggers::Ignore);
        // The query lists hits from front to back and the loop in order of creation, so both are
        // sorted by address and only the membership is compared. A shape returned twice would
        // still make the lists differ.
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, expected) << p.x << "," << p.y;
    }
}

// Records contacts in the order they arrive, under the name of the other shape's object. The
// partner may be null when it has been destroyed, which is why both methods check it before
// reading a name.
class ContactLog : public Component, public TriggerListener2D {
public:
    void OnTriggerEnter2D(Collider2D* other) override {
        notes.push_back("enter " + (other ? other->gameObject()->name() : "none"));
    }
    void OnTriggerExit2D(Collider2D* other) override {
        notes.push_back("exit " + (other ? other->gameObject()->name() : "none"));
    }
    std::vector<std::string> notes;
};

// Shapes at the edges of the number range (a saved animal at the 32-bit limits, a grid origin of 1e38) are
// filed, moved, queried and tested for contact in bounded time, and the shapes near the origin still work.
TEST_F(Physics2DTest, ShapesAtTheEdgesOfTheNumberRangeAreFiledAndQueriedInBoundedTime) {
    // As floats the 32-bit limits both round to a magnitude of 2147483648, and 3e38 is close to
    // the largest finite float. Turning such values into integer cells or adding to them can
    // overflow, so they exercise the extremes of filing.
    const std::vector<Vector3> places{{2147483647.0f, -2147483648.0f, 0},
                                      {-2147483648.0f, 2147483647.0f, 0},
                                      {1e38f, -1e38f, 0},
                                      {3e38f, 0, 0}};
    std::vector<BoxCollider2D*> far;
    for (std::size_t i = 0; i < places.size(); ++i) {
        far.push_back(MakeShape("far" + std::to_string(i), places[i]));
        far.back()->isTrigger = true;
    }
    auto* walker = GameObject::Create("walker");
    walker->transform().localPosition = places[0];
    // The body makes the walker's shape take part in contacts, so contact testing also runs at
    // these distances against the trigger that stands at the same place.
    walker->AddComponent<Rigidbody2D>();
    MakeShape<CircleCollider2D>("feet", {0, 0, 0}, walker);
    auto* near = MakeShape("near", {0, 0, 0});
    Frames(2);
    EXPECT_FALSE(Physics2D::OverlapPointAll({places[0].x, places[0].y}).empty());
    // Floats at this size are 256 apart, so this is the smallest move upwards that changes the
    // value. A step of 1 would be rounded away and nothing would have moved.
    walker->transform().localPosition = {places[0].x + 256, places[0].y};
    Frames(1);
    walker->transform().localPosition = places[2];
    Frames(1);
    // No clock is read here: work that grew with the coordinates would show as a test that does
    // not finish. This line checks that the far shapes leave the answer at the origin alone.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.1f, 0.1f})), (std::vector<std::string>{"near"}));
    EXPECT_TRUE(near->OverlapPoint({0.1f, 0.1f}));
}

// Follows one body through two trigger zones and checks both sides of each contact. The zones span
// x -2 to 2 and 8 to 12, and the logs are compared whole, so a repeated or missing notice fails.
TEST_F(Physics2DTest, TriggerContactsEnterAndExitOncePerOverlap) {
    auto* zoneA = MakeShape("zoneA", {0, 0, 0});
    zoneA->SetSize({4, 4});
    zoneA->isTrigger = true;
    auto* logA = zoneA->gameObject()->AddComponent<ContactLog>();
    auto* zoneB = MakeShape("zoneB", {10, 0, 0});
    zoneB->SetSize({4, 4});
    zoneB->isTrigger = true;
    auto* logB = zoneB->gameObject()->AddComponent<ContactLog>();
    MakeShape("rock", {1, 1, 0}); // scenery inside a zone: no body, no notices

    auto* camera = GameObject::Create("camera");
    camera->SetTag("MainCamera");
    // The camera stays at z = -10 while the zones are at 0, yet contacts are expected: overlap is
    // judged on x and y alone.
    camera->transform().localPosition = {-10, 0, -10};
    camera->AddComponent<Rigidbody2D>();
    auto* eye = MakeShape<CircleCollider2D>("eye", {0, 0, 0}, camera);
    eye->SetRadius(0.5f);
    auto* logCam = camera->AddComponent<ContactLog>(); // the body's object hears its shapes' contacts

    Frames(1);
    EXPECT_TRUE(logA->notes.empty());
    camera->transform().localPosition = {1, 0, -10};
    // Three frames inside the zone must give a single enter, since a notice marks a change and not
    // a state.
    Frames(3);
    EXPECT_EQ(logA->notes, (std::vector<std::string>{"enter eye"}));
    EXPECT_EQ(logCam->notes, (std::vector<std::string>{"enter zoneA"}));
    camera->transform().localPosition = {10, 0, -10};
    Frames(1);
    EXPECT_EQ(logA->notes, (std::vector<std::string>{"enter eye", "exit eye"}));
    EXPECT_EQ(logB->notes, (std::vector<std::string>{"enter eye"}));
    // One frame covers the jump from zone to zone, and the exit from the old zone is heard before
    // the enter of the new one.
    EXPECT_EQ(logCam->notes, (std::vector<std::string>{"enter zoneA", "exit zoneA", "enter zoneB"}));

    zoneB->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(logCam->notes.back(), "exit zoneB") << "a hidden zone ends its contacts";
    zoneB->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(logCam->notes.back(), "enter zoneB");
    Object::Destroy(zoneB->gameObject());
    // The body still gets its exit although the zone is gone, but with a null partner, which the
    // log writes as "none".
    Frames(2);
    EXPECT_EQ(logCam->notes.back(), "exit none") << "a destroyed partner is absent";
    const std::size_t before = logCam->notes.size();
    Frames(3);
    EXPECT_EQ(logCam->notes.size(), before);
}

// Several of these write to one shared list, so the order of notices between different shapes can
// be checked too. The list is borrowed and must outlive any further notice.
class PointerLog : public Component, public ShapePointerListener {
public:
    explicit PointerLog(std::vector<std::string>* out)
        : out_(out) {}
    void OnMouseEnter() override { Note("enter"); }
    void OnMouseOver() override { Note("over"); }
    void OnMouseExit() override { Note("exit"); }
    void OnMouseDown() override { Note("down"); }
    void OnMouseDrag() override { Note("drag"); }
    void OnMouseUp() override { Note("up"); }
    void OnMouseUpAsButton() override { Note("button"); }

private:
    void Note(const std::string& what) { out_->push_back(gameObject()->name() + "." + what); }
    std::vector<std::string>* out_;
};

// Sets up a main camera and two separate shapes, each with its own logger on the shared list.
// Shape b also has a renderer of order 1, which puts it in front of a once they overlap.
class PointerEventsTest : public Physics2DTest {
protected:
    PointerEventsTest() {
        auto* go = GameObject::Create("camera");
        go->SetTag("MainCamera");
        go->transform().localPosition = {0, 0, -10};
        camera = go->AddComponent<Camera>();
        a = MakeShape("a", {-2, 0, 0});
        b = MakeShape("b", {2, 0, 0});
        a->gameObject()->AddComponent<PointerLog>(&notes);
        b->gameObject()->AddComponent<PointerLog>(&notes);
        auto* art = b->gameObject()->AddComponent<SpriteRenderer>();
        art->sortingOrder = 1;
    }
    // Lets tests name pointer positions in world units and leaves the pixels to the camera. Inside
    // this fixture the name Screen means this function and hides the engine's class.
    Vector2 Screen(Vector2 world) const { return camera->WorldToScreenPoint(Vector3(world)).XY(); }
    // Empties the list as it returns it, so each check sees only what came since the last one. A
    // moved-from vector has no promised content, hence the explicit clear.
    std::vector<std::string> Take() {
        auto out = std::move(notes);
        notes.clear();
        return out;
    }

    Camera* camera;
    Collider2D* a;
    Collider2D* b;
    std::vector<std::string> notes;
};

// A tap is spread over frames: the press is heard in the first, the release in the second, and the
// exit in the third. Squeezing press and release into one frame would change all three lists.
TEST_F(PointerEventsTest, TapOnAShape) {
    InputSimulator::Tap(Screen({-2, 0}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.enter", "a.over", "a.down"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.over", "a.up", "a.button"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.exit"})) << "a lifted finger leaves the shape";
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

// Two things are tracked apart: the shape under the pointer gets enter, over and exit, while the
// shape that was pressed keeps getting drag and the final up wherever the pointer goes.
TEST_F(PointerEventsTest, DragFromOneShapeOverAnother) {
    InputSimulator::TouchDown(Screen({-2, 0}));
    Frames(1);
    Take();
    InputSimulator::TouchMove(Screen({0, 0}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.exit", "a.drag"}));
    InputSimulator::TouchMove(Screen({2, 0}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.enter", "b.over", "a.drag"}));
    InputSimulator::TouchUp(Screen({2, 0}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.over", "a.up"})) << "released elsewhere: no button";
}

TEST_F(PointerEventsTest, OnlyTheFrontMostShapeHearsAndHoverNeedsNoPress) {
    b->gameObject()->transform().localPosition = {-2, 0, 0}; // over a, drawn in front
    // Moving b needs a sync before the pointer can find it at its new place, and this frame
    // provides it before any input arrives.
    Frames(1);
    InputSimulator::MovePointer(Screen({-2, 0}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.enter", "b.over"}));
    InputSimulator::TouchDown(Screen({-2, 0}));
    // Press and release are sent before a frame runs, yet they are handled in two successive
    // frames, so neither is lost. The pointer was already over b, so no second enter comes.
    InputSimulator::TouchUp(Screen({-2, 0}));
    Frames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.over", "b.down", "b.over", "b.up", "b.button"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.over"})) << "the mouse still hovers after the release";
    InputSimulator::PointerLeave();
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.exit"}));
}

// A cancelled touch still ends with an up, so a component can undo its pressed state, but the
// button notice that stands for a completed tap is left out.
TEST_F(PointerEventsTest, ACancelledTouchEndsThePressWithoutATap) {
    InputSimulator::TouchDown(Screen({-2, 0}));
    InputSimulator::TouchCancel();
    Frames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.enter", "a.over", "a.down", "a.over", "a.up"}));
}

TEST_F(PointerEventsTest, DestroyedPressTargetAndMissingCameraAreQuiet) {
    InputSimulator::TouchDown(Screen({-2, 0}));
    Frames(1);
    // Discards the notices of the press, and the later call those of the frame of destruction. The
    // check that follows concerns only the release, which no longer has a shape to go to.
    Take();
    Object::Destroy(a->gameObject());
    Frames(1);
    Take();
    InputSimulator::TouchUp(Screen({-2, 0}));
    Frames(2);
    EXPECT_TRUE(Take().empty());

    // Pointer positions are turned into world points through the main camera. With it hidden, even
    // a tap right on b must stay silent.
    camera->gameObject()->SetActive(false);
    InputSimulator::Tap(Screen({2, 0}));
    Frames(2);
    EXPECT_TRUE(Take().empty()) << "no main camera, no pointer notices";
}

} // namespace
