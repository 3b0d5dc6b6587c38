// Island 1 drawn as an isometric view: map objects are drawn back to front by the front of their
// footprint, a finger takes what is drawn in front where it touches, and the view stays over the island.
#include "IslandFixture.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/Grid.h"
#include "engine/world2d/Physics2D.h"
#include "engine/world2d/SortKey.h"
#include "engine/world2d/SpriteRenderer.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/minerals/Mineral.h"
#include "world/camera/CameraController.h"
#include "world/clouds/Cloud.h"
#include "world/grid/GridBuildSystem.h"
#include "world/grid/ITouchableGridObject.h"
#include "world/harvest/HarvestMineralUI.h"
#include "world/map/MapLayout.h"
#include "world/map/MapManager.h"
#include "world/touch/TouchGridController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace game;

namespace {

// Counts click messages for minerals and ignores which mineral sent them; TapReaches compares the
// count before and after a tap and finds out the mineral by other means.
class MineralTaps : public IMessageHandle {
public:
    void Handle(const Message& message) override {
        if (message.type == ZelMessageType::OnClickMineral) ++count;
    }
    int count = 0;
};

class IslandDrawingOrderTest : public testsupport::IslandFixture {
protected:
    // The bus was given a plain pointer to taps, so it must be withdrawn here, while taps still
    // exists. The manager is looked up with a null check because a test may end without a message
    // manager to ask.
    ~IslandDrawingOrderTest() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(ZelMessageType::OnClickMineral, &taps);
    }
    // Each test calls this first, and once. The counter subscribes only after the island has
    // loaded and the curtain has opened, so messages sent during start-up are not counted.
    void Ready() {
        RunToIsland();
        engine.RunSeconds(2.5); // the curtain has opened
        ManagerContainer::FindManager<MessageManager>()->AddSubscriber(ZelMessageType::OnClickMineral, &taps);
    }
    // True when the tap at the screen point reached the mineral's OnClick.
    bool TapReaches(engine::Vector2 screen, const Mineral& mineral) {
        const int before = taps.count;
        Tap(screen);
        const auto routers = engine.FindObjectsOfType<TouchGridController>();
        // Exactly one new message is required: none means the tap was lost or taken by something
        // else, and two means it was handled twice.
        if (routers.empty() || taps.count != before + 1) return false;
        const engine::Collider2D* pick = routers.front()->LatestClickCollider();
        // The collider may sit on a child of the mineral, so the search goes up through the
        // parents. Comparing addresses tells this mineral from another that would have raised the
        // same message.
        return pick != nullptr && pick->gameObject()->GetComponentInParent<Mineral>(true) == &mineral;
    }
    MineralTaps taps;
    static engine::Camera& View() { return *CameraController::Instance()->MainCamera(); }
    static engine::Vector3 CellWorld(engine::Vector2Int cell) {
        return GridBuildSystem::Instance()->CellToWorld(cell);
    }
    // Press and release fall in separate frames, so the input code sees a touch begin and then
    // end. The last frame lets the release be handled before the caller reads the result.
    void Tap(engine::Vector2 screen) {
        engine::InputSimulator::TouchDown(screen);
        Frames(1);
        engine::InputSimulator::TouchUp(screen);
        Frames(1);
    }
    // The object must carry a sprite renderer on itself or on a child, as the result is
    // dereferenced at once.
    static engine::SpriteRenderer& PictureOf(engine::GameObject& object) {
        return *object.GetComponentInChildren<engine::SpriteRenderer>();
    }
    // The arguments are swapped on purpose: a is drawn before b when the key of b lies in front of
    // the key of a.
    static bool DrawnBefore(engine::GameObject& a, engine::GameObject& b) {
        return engine::SortKey::InFront(engine::SortKey::ForRenderer(PictureOf(b)),
                                        engine::SortKey::ForRenderer(PictureOf(a)));
    }
    // Matches only the building's own CurrentCellPos, not the other cells it covers: the
    // storehouse is found at 12,13 but not at 13,14. A miss throws, which fails the test instead
    // of handing back a null reference.
    static BuildingObject& BuildingAt(engine::Vector2Int cell) {
        for (BuildingObject* building : engine::Engine::Current().FindObjectsOfType<BuildingObject>())
            if (building->CurrentCellPos() == cell) return *building;
        throw std::runtime_error("no building there");
    }
    // A mineral of the catalogue stood at the cell, drawn like the island's own.
    static engine::GameObject& StandAt(engine::Vector2Int cell) {
        engine::GameObject* object = engine::Engine::Current().Instantiate("r_101");
        object->transform().SetPosition(CellWorld(cell));
        return *object;
    }
    // Takes screen coordinates, unlike UnderFog and FrontAt, which take world ones. A hit on any
    // interface element counts as covered.
    static bool UnderInterface(engine::Vector2 screen) {
        engine::PointerEventData pointer;
        pointer.position = screen;
        std::vector<engine::RaycastResult> hits;
        engine::EventSystem::Current().RaycastAll(pointer, hits);
        return !hits.empty();
    }
    // The fog is drawn over every map object.
    static bool UnderFog(engine::Vector3 world) {
        for (const Cloud* cloud : engine::Engine::Current().FindObjectsOfType<Cloud>())
            if (const auto* picture = cloud->gameObject()->GetComponent<engine::SpriteRenderer>())
                if (picture->isActiveAndEnabled() && picture->bounds().Contains(world.XY())) return true;
        return false;
    }
    // The touchable map object drawn in front at the world point, if any.
    static engine::GameObject* FrontAt(engine::Vector3 world) {
        for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll(world.XY()))
            if (auto* touchable = hit->gameObject()->GetComponentInParent<ITouchableGridObject>(true))
                return touchable->GetSceneObject();
        return nullptr;
    }
};

TEST_F(IslandDrawingOrderTest, AnObjectBehindABuildingIsDrawnBeforeItAndOneInFrontAfter) {
    Ready();
    // The storehouse stands on 12..13 x 13..14.
    engine::GameObject& house = *BuildingAt({12, 13}).gameObject();
    struct Case {
        engine::Vector2Int cell;
        bool behind;
    };
    // A larger x or y lies further back. Cells 14,13 and 12,15 are just past the far edges of the
    // footprint and 11,13 and 12,12 just before the near ones; 14,14 and 11,12 are the diagonal
    // neighbours on each side.
    for (const Case c : {Case{{14, 13}, true}, Case{{12, 15}, true}, Case{{14, 14}, true},
                         Case{{11, 13}, false}, Case{{12, 12}, false}, Case{{11, 12}, false}}) {
        engine::GameObject& stone = StandAt(c.cell);
        EXPECT_EQ(DrawnBefore(stone, house), c.behind) << c.cell.x << "," << c.cell.y;
        // Asking the reverse as well rules out a tie: equal keys would give the same answer both
        // ways, and one of the two checks would fail.
        EXPECT_EQ(DrawnBefore(house, stone), !c.behind) << c.cell.x << "," << c.cell.y;
        // Each stone is removed, and a frame run, before the next is placed, so every case
        // compares the house with a single added stone.
        engine::Object::Destroy(&stone);
        Frames(1);
    }
}

TEST_F(IslandDrawingOrderTest, ATapOverAnObjectAndTheBuildingBehindItReachesTheFrontOne) {
    Ready();
    engine::GameObject& house = *BuildingAt({12, 13}).gameObject();
    engine::GameObject& stone = StandAt({11, 13});
    Frames(1);
    // Low on the stone's picture, where the storehouse's body rises behind it.
    const engine::Vector3 world = CellWorld({11, 13}) + engine::Vector3(0.3f, 0.5f, 0);
    // A set of owners, so an object with several colliders under the point is entered once.
    std::set<engine::GameObject*> under;
    for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll(world.XY()))
        if (auto* touchable = hit->gameObject()->GetComponentInParent<ITouchableGridObject>(true))
            under.insert(touchable->GetSceneObject());
    // Stops the test if the point misses either object, since a tap that touches only the stone
    // would prove nothing about which one is in front.
    ASSERT_TRUE(under.contains(&house) && under.contains(&stone)) << "the point lies on both";
    EXPECT_TRUE(TapReaches(View().WorldToScreenPoint(world).XY(), *stone.GetComponent<Mineral>()))
        << "the stone in front takes the tap";
}

// Every standing mineral that shows at least a quarter of its picture on the screen at the starting view
// opens its bubble when the middle of what shows of it is tapped.
TEST_F(IslandDrawingOrderTest, EveryMineralThatShowsAQuarterOfItsPictureCanBeTapped) {
    Ready();
    engine::Camera& view = View();
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    std::vector<Mineral*> standing;
    for (Mineral* mineral : engine.FindObjectsOfType<Mineral>())
        if (MapManager::Instance()->GetMineral(mineral->CurrentCellPos()) == mineral && mineral->avatar.Get())
            standing.push_back(mineral);
    // Fixes the order of the taps by render order, so it does not depend on the order in which the
    // search returns the objects.
    std::sort(standing.begin(), standing.end(), [](const Mineral* a, const Mineral* b) {
        return TouchGridController::RenderOrder(a->transform().position()) <
               TouchGridController::RenderOrder(b->transform().position());
    });
    constexpr int kSteps = 8;
    std::set<std::pair<int, int>> tapped;
    int shown = 0;
    for (Mineral* mineral : standing) {
        const engine::Bounds box = mineral->avatar.Get()->bounds();
        std::vector<engine::Vector2> showing;
        for (int i = 0; i < kSteps; ++i)
            for (int j = 0; j < kSteps; ++j) {
                // Samples the centre of each of the 8 x 8 tiles of the picture's box: across the
                // width they run from 0.5/8 to 7.5/8, so none falls on the very edge.
                const engine::Vector3 world{box.min().x + box.size.x * (i + 0.5f) / kSteps,
                                            box.min().y + box.size.y * (j + 0.5f) / kSteps, 0};
                const engine::Vector2 screen = view.WorldToScreenPoint(world).XY();
                if (screen.x < 0 || screen.y < 0 || screen.x >= width || screen.y >= height) continue;
                if (UnderInterface(screen) || UnderFog(world) || FrontAt(world) != mineral->gameObject())
                    continue;
                showing.push_back(screen);
            }
        // With 64 samples, 16 showing are enough (16 * 4 = 64) and 15 are not (60). This also
        // skips an empty list, so the division below never has a zero divisor.
        if (showing.size() * 4 < kSteps * kSteps) continue;
        ++shown;
        engine::Vector2 middle{};
        for (const engine::Vector2 p : showing)
            middle = middle + p;
        middle = middle / static_cast<float>(showing.size());
        // The showing point nearest the middle, as what shows need not be in one piece.
        const engine::Vector2 target =
            *std::min_element(showing.begin(), showing.end(), [middle](engine::Vector2 a, engine::Vector2 b) {
                return (a - middle).SqrMagnitude() < (b - middle).SqrMagnitude();
            });
        const engine::Vector2Int cell = mineral->CurrentCellPos();
        if (TapReaches(target, *mineral)) {
            tapped.emplace(cell.x, cell.y);
        } else {
            // Records the failure and carries on, so one run names every mineral that misses its
            // tap.
            ADD_FAILURE() << mineral->id << " at " << cell.x << "," << cell.y << " shows " << showing.size()
                          << " of " << kSteps * kSteps << " samples but does not take the tap";
        }
        // Out of the way of the next one.
        if (HarvestMineralUI* bubble = mineral->HarvestBubble()) bubble->gameObject()->SetActive(false);
        Frames(1);
    }
    // Guards against an empty pass: if hardly any mineral counted as showing, the loop would tap
    // little and report no failure.
    EXPECT_GE(shown, 15) << "the starting view shows most of the island's open ground";
    // In front of the farmhouse and behind it, showing over its roof.
    for (const auto& cell : std::vector<std::pair<int, int>>{{5, 12}, {10, 17}})
        EXPECT_TRUE(tapped.contains(cell)) << cell.first << "," << cell.second;
}

} // namespace

namespace {

TEST_F(IslandDrawingOrderTest, ALongDragEndsWithTheViewInsideTheIslandsBounds) {
    Ready();
    std::string error;
    const auto layout = MapLayout::Load(1, error);
    ASSERT_TRUE(layout) << error;
    const WorldBounds& bounds = layout->camera.bounds;
    // The view is not reset between directions, so each drag starts where the last one ended. The
    // diagonal is not normalised and moves the full distance on both axes, pushing towards a
    // corner.
    for (const engine::Vector2 direction :
         {engine::Vector2{1, 0}, engine::Vector2{-1, 0}, engine::Vector2{0, 1}, engine::Vector2{0, -1},
          engine::Vector2{1, 1}}) {
        // Ten strokes of the finger across most of the screen.
        for (int stroke = 0; stroke < 10; ++stroke) {
            // A stroke is centred on 270,480 and reaches 200 to each side: for direction 1,0 it
            // runs from 70,480 to 470,480, and ten of them add up to 4000 pixels of finger travel.
            const engine::Vector2 from = engine::Vector2{270, 480} - direction * 200;
            const engine::Vector2 to = engine::Vector2{270, 480} + direction * 200;
            engine::InputSimulator::TouchDown(from);
            Frames(1);
            // Moves in ten equal steps, one per frame, so the camera follows a drag and not a
            // jump; the last step lands exactly on the release point.
            for (int i = 1; i <= 10; ++i) {
                engine::InputSimulator::TouchMove(from + (to - from) * (static_cast<float>(i) / 10));
                Frames(1);
            }
            engine::InputSimulator::TouchUp(to);
            Frames(1);
        }
        // Read once the ten strokes are over, so only the resting place is checked, not the view
        // during the drag. The small margin allows for float rounding.
        const engine::Bounds view = View().ViewBounds();
        EXPECT_GE(view.min().x, bounds.xMin - 1e-3f) << direction.x << "," << direction.y;
        EXPECT_LE(view.max().x, bounds.xMax + 1e-3f) << direction.x << "," << direction.y;
        EXPECT_GE(view.min().y, bounds.yMin - 1e-3f) << direction.x << "," << direction.y;
        EXPECT_LE(view.max().y, bounds.yMax + 1e-3f) << direction.x << "," << direction.y;
    }
}

} // namespace

namespace {

TEST_F(IslandDrawingOrderTest, ATapRightAfterConfirmingANeighbourReachesItsMineral) {
    Ready();
    // Cells 10,8 and 11,8 must both hold a mineral on this island, as the results are dereferenced
    // unchecked.
    Mineral& first = *MapManager::Instance()->GetMineral({10, 8});
    Mineral& second = *MapManager::Instance()->GetMineral({11, 8});
    // Converts through the camera at every call, so a tap still lands on the mineral if the view
    // has moved since the last one.
    auto screenOf = [&](const Mineral& mineral) {
        return View()
            .WorldToScreenPoint(mineral.transform().position() + engine::Vector3(0.2f, 0.8f, 0))
            .XY();
    };
    ASSERT_TRUE(TapReaches(screenOf(first), first));
    engine.RunSeconds(0.5);
    ASSERT_TRUE(TapReaches(screenOf(first), first)); // the second tap confirms, and the tree pulses
    ASSERT_TRUE(first.isHarvesting) << "confirmed";
    engine.RunSeconds(0.2);
    // The middle of the neighbour's cell, beside the confirmed tree's picture.
    const engine::Vector3 middle = GridBuildSystem::Instance()->gridLayout.Get()->GetCellCenterWorld({11, 8});
    // The count shows only that some mineral was clicked; the neighbour's bubble, checked last,
    // shows that it was the right one.
    const int before = taps.count;
    Tap(View().WorldToScreenPoint(middle).XY());
    EXPECT_EQ(taps.count, before + 1) << "the tap reached a mineral";
    EXPECT_TRUE(second.HarvestBubble()->IsShown());
}

} // namespace
