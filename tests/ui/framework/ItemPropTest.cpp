// Flying reward icons: how many, when each leaves and lands, where each flies, the curve, the pulse, the
// pool, and nothing while the popup layer is off.
#include "ui/framework/ItemProp.h"
#include "InterfaceFixture.h"
#include "core/pool/ObjectPool.h"
#include "engine/scene/Engine.h"

#include <algorithm>
#include <map>

using namespace game;

namespace {

// Names the template for the pool. The startup pool and the pool queries in these tests all go
// through this one value.
const ObjectTemplate kIcon{ItemProp::TEMPLATE_NAME};

class ItemPropTest : public testsupport::InterfaceFixture {
protected:
    ItemPropTest() {
        // Registered before the pool is constructed, since the pool finds the template by this
        // name. The icon's image sits on the same object as the ItemProp, which is where Watch
        // looks for it.
        engine.RegisterTemplate(ItemProp::TEMPLATE_NAME, [](engine::GameObject* parent) {
            auto* go = engine::GameObject::Create(ItemProp::TEMPLATE_NAME, parent);
            engine::RectTransform::Of(go);
            go->AddComponent<ItemProp>()->icon = go->AddComponent<engine::Image>();
            return go;
        });
        Boot();
        // As the splash scene declares it: the template is found by its name.
        engine.Construct([] {
            auto* pool = engine::GameObject::Create("ObjectPool")->AddComponent<ObjectPool>();
            // Five icons are made ready, fewer than some tests launch: the first one has 30 in
            // flight, so the pool must grow on demand.
            pool->startupPools = {{5, kIcon}};
        });
        // No popups are needed here; the scene is loaded for its HUD counters, the two icon
        // canvases and the popup layer's on/off flag.
        LoadIsland({});
    }

    // Steps frame by frame for `seconds`, noting for every icon the moments its picture came on (it left)
    // and it went back to the pool (it landed), in seconds from now.
    struct Flight {
        // -1 means the moment has not been seen yet.
        double left = -1, landed = -1;
    };
    // Follows the icons already spawned when it is called, so Spawn must come first; icons taken
    // later are not tracked. Seconds become whole frames at 60 a second, 4.5 giving 270. Results
    // keep the order of GetSpawned, which the tests read as launch order.
    std::vector<Flight> Watch(double seconds) {
        std::map<const engine::GameObject*, std::size_t> index;
        std::vector<Flight> flights;
        const double start = engine.time();
        const auto frames = static_cast<int>(std::llround(seconds * 60));
        std::vector<engine::GameObject*> flying = ObjectPool::GetSpawned(kIcon);
        for (auto* icon : flying) {
            index[icon] = flights.size();
            flights.push_back({});
        }
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const double now = engine.time() - start;
            for (auto* icon : flying) {
                Flight& f = flights[index[icon]];
                // An icon counts as gone once its image is on; while it waits its turn it is
                // spawned with the image off. Landing is noted only after leaving. Both are
                // sampled after a frame, which is why the tests allow an error of one frame.
                const bool spawned = ObjectPool::IsSpawned(icon);
                if (f.left < 0 && spawned && icon->GetComponent<engine::Image>()->enabled()) f.left = now;
                if (f.left >= 0 && f.landed < 0 && !spawned) f.landed = now;
            }
        }
        return flights;
    }

    static engine::Vector2 Point() { return {270, 480}; }
};

TEST_F(ItemPropTest, FortyFiveGemsGiveThirtyIconsTheLastLeavingTwoPointNineSecondsAfterTheFirst) {
    ItemProp::Spawn("ss_001", 45, Point(), true);
    EXPECT_EQ(ObjectPool::CountSpawned(kIcon), ItemProp::MAX_ICONS);
    // Thirty icons leave 0.1 s apart, so the last leaves 29 * 0.1 = 2.9 s after the first and
    // lands at 3.9 s, inside the 4.5 s watched.
    const std::vector<Flight> flights = Watch(4.5);
    ASSERT_EQ(flights.size(), 30u);
    double first = 1e9, last = -1;
    for (const Flight& f : flights) {
        ASSERT_GE(f.left, 0);
        ASSERT_GE(f.landed, 0);
        EXPECT_NEAR(f.landed - f.left, ItemProp::FLIGHT_SECONDS, 1.0 / 60 + 1e-9) << "each flies 1 s";
        first = std::min(first, f.left);
        last = std::max(last, f.left);
    }
    EXPECT_NEAR(last - first, 2.9, 1.0 / 60 + 1e-9);
    EXPECT_EQ(ObjectPool::CountSpawned(kIcon), 0) << "every icon is back in the pool";
}

// The delay counts icons per target, not per list entry. The third gem waits 0.2 s because two
// gems go before it; the energy icons in between do not hold it back.
TEST_F(ItemPropTest, AListStaggersPerTargetAcrossItems) {
    ItemProp::Spawn(std::vector<CountObject>{{"ss_001", 2}, {"ss_000", 2}, {"ss_001", 1}}, Point(), true);
    std::vector<engine::GameObject*> icons = ObjectPool::GetSpawned(kIcon);
    ASSERT_EQ(icons.size(), 5u);
    const std::vector<Flight> flights = Watch(1.5);
    // In launch order: gem 0, gem 1, energy 0, energy 1, gem 2.
    const double expected[] = {0, 0.1, 0, 0.1, 0.2};
    for (std::size_t i = 0; i < flights.size(); ++i)
        EXPECT_NEAR(flights[i].left - flights[0].left, expected[i], 1.0 / 60 + 1e-9) << "icon " << i;
}

TEST_F(ItemPropTest, NothingLeavesForNoAmountOrWhileTheLayerIsOff) {
    ItemProp::Spawn("ss_001", 0, Point(), true);
    ItemProp::Spawn("ss_001", -3, Point(), true);
    EXPECT_EQ(ObjectPool::CountSpawned(kIcon), 0);
    // The flag changes within the call, ahead of the fade, so no frame has to pass before the next
    // spawns. Both the point form and the object form are tried.
    Holder().SetUIActive(false);
    ItemProp::Spawn("ss_001", 5, Point(), true);
    ItemProp::Spawn("m_01", 1, Hud().bag.Get(), true);
    EXPECT_EQ(ObjectPool::CountSpawned(kIcon), 0) << "a dialog or tutorial hides the interface";
}

// GetTarget is asked directly, so no icon has to fly. The bag, the build icon and the counters are
// those LoadIsland puts on the HUD.
TEST_F(ItemPropTest, EachItemFliesToItsCounter) {
    struct Case {
        const char* id;
        engine::GameObject* target;
    };
    const Case cases[] = {
        {"ss_001", Hud().gemIcon.Get()}, {"ss_000", Hud().energyIcon.Get()},
        {"ss_999", Hud().expIcon.Get()}, {"ss_003", Hud().buildIcon.Get()},
        {"d_01", Hud().buildIcon.Get()}, {"bomb_01", Hud().buildIcon.Get()},
        {"m_01", Hud().bag.Get()},       {"t_01", Hud().bag.Get()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemProp::GetTarget(c.id), c.target) << c.id;
}

// In the test scene the overlay canvas sorts at 300, above the popup layer at 200, and the main
// canvas at 50, below the HUD at 100. The flag thus decides whether an icon passes over the popups
// or under the HUD.
TEST_F(ItemPropTest, IconsFlyOnTheLayerTheFlagChoosesAndLandOnTheTarget) {
    ItemProp::Spawn("ss_001", 1, Point(), true);
    ItemProp::Spawn("ss_000", 1, Point(), false);
    std::vector<engine::GameObject*> icons = ObjectPool::GetSpawned(kIcon);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->parent(), Holder().itemPropCanvasOverlay.Get());
    EXPECT_EQ(icons[1]->parent(), Holder().itemPropCanvasMain.Get());
    const engine::Vector3 from = icons[0]->transform().position();
    EXPECT_NEAR(from.x, Point().x, 1e-3f);
    EXPECT_NEAR(from.y, Point().y, 1e-3f);
    // Just before landing the icon is next to the gem counter.
    Seconds(0.95);
    const engine::Vector3 near = icons[0]->transform().position();
    const engine::Vector3 gem = Hud().gemIcon.Get()->transform().position();
    EXPECT_LT(std::hypot(near.x - gem.x, near.y - gem.y), 40.0f);
}

// The control point is the midpoint moved sideways by a quarter of the distance: for 100 units
// along x that is (50, -25) on the right and (50, 25) on the left. With both ends equal the
// distance is 0, so the point stays where it is.
TEST_F(ItemPropTest, TheCurveBulgesRightOfAPointFlightAndLeftOfAnObjectFlight) {
    const engine::Vector3 p0(0, 0, 0), p2(100, 0, 0);
    const engine::Vector3 right = ItemProp::ControlPoint(p0, p2, CurveSide::Right);
    const engine::Vector3 left = ItemProp::ControlPoint(p0, p2, CurveSide::Left);
    EXPECT_FLOAT_EQ(right.x, 50);
    EXPECT_FLOAT_EQ(right.y, -25) << "a quarter of the distance, right of a flight along +x";
    EXPECT_FLOAT_EQ(left.y, 25);
    const engine::Vector3 same = ItemProp::ControlPoint(p2, p2, CurveSide::Right);
    EXPECT_FLOAT_EQ(same.x, 100);
    EXPECT_FLOAT_EQ(same.y, 0) << "a point on its target flies straight";
}

// Five gems land on one counter 0.1 s apart, from about 1.0 s to 1.4 s, within the 120 frames
// sampled. A pulse that started from an already enlarged scale would climb past PULSE_SCALE.
TEST_F(ItemPropTest, TheCounterBeatsRatherThanGrows) {
    engine::GameObject* gem = Hud().gemIcon.Get();
    ItemProp::Spawn("ss_001", 5, Point(), true);
    float largest = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        largest = std::max(largest, gem->transform().localScale.x);
    }
    EXPECT_LE(largest, ItemProp::PULSE_SCALE + 1e-4f);
    EXPECT_GT(largest, 1.1f) << "it pulsed";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(gem->transform().localScale.x, 1.0f);
}

TEST_F(ItemPropTest, AnObjectFlightLeavesAfterItsDelayFromTheObject) {
    engine::GameObject* from = Hud().bag.Get();
    ItemProp::Spawn("ss_001", 2, from, true);
    std::vector<engine::GameObject*> icons = ObjectPool::GetSpawned(kIcon);
    ASSERT_EQ(icons.size(), 2u);
    const std::vector<Flight> flights = Watch(1.5);
    // Times are compared between the two flights and within one flight, so a wait shared by both
    // icons drops out.
    EXPECT_NEAR(flights[1].left - flights[0].left, 0.1, 1.0 / 60 + 1e-9);
    EXPECT_NEAR(flights[0].landed - flights[0].left, 1.0, 1.0 / 60 + 1e-9);
}

TEST_F(ItemPropTest, AnIconTakenBackMidFlightDoesNotLandLater) {
    ItemProp::Spawn("ss_001", 1, Point(), true);
    Seconds(0.5);
    ItemProp::RecycleAll();
    ASSERT_EQ(ObjectPool::CountSpawned(kIcon), 0);
    // The same pooled icon flies again; the stopped flight must not hand it back early.
    ItemProp::Spawn("ss_000", 1, Point(), true);
    ASSERT_EQ(ObjectPool::CountSpawned(kIcon), 1);
    // The stopped flight would have landed 0.5 s after this launch, so looking at 0.8 s catches a
    // leftover landing. At 1.1 s the second flight is over by itself.
    Seconds(0.8);
    EXPECT_EQ(ObjectPool::CountSpawned(kIcon), 1) << "still flying 0.8 s after leaving";
    Seconds(0.3);
    EXPECT_EQ(ObjectPool::CountSpawned(kIcon), 0);
}

} // namespace
