// Grid objects: Init places the object, takes its cells and registers its obstacles; destruction releases.
#include "MapGridFixture.h"

#include "world/grid/GridObject.h"
#include "world/grid/IOutlineGridObject.h"
#include "world/grid/ITouchableGridObject.h"

using engine::Vector2Int;
using game::GridBound;

namespace {

// A building's way: only the interior of the footprint blocks paths, so its border ring stays walkable.
class TestBuilding : public game::GridObject,
                     public game::ITouchableGridObject,
                     public game::IOutlineGridObject {
public:
    // Both fields only record calls made through the interfaces, so the tests can tell that a call
    // reached this object.
    int clicks = 0;
    bool outlined = false;

    // The cells are worked out from the area at the time of the call: a 3 x 3 area at (2, 3) gives
    // only (3, 4), and one narrower than three cells blocks nothing.
    void SubscribeObstacle() override {
        game::IsometricPathFinding::Instance()->SubscribeObstacle(
            game::GridBuildSystem::GetCenterCells(area.AllPositionsWithin()), gameObject());
    }
    // The interior is worked out anew rather than remembered, so this has to run while the area
    // still has the position and size it was subscribed with. After a move it would name other
    // cells and leave the old ones blocked.
    void UnsubscribeObstacle() override {
        game::IsometricPathFinding::Instance()->UnsubscribeObstacle(
            game::GridBuildSystem::GetCenterCells(area.AllPositionsWithin()), gameObject());
    }
    void OnClick() override { ++clicks; }
    engine::GameObject* GetSceneObject() override { return gameObject(); }
    engine::Vector3 GetRenderPosition() override { return transform().position(); }
    void SetOutline(bool isActive) override { outlined = isActive; }
};

class GridObjectTest : public worldtest::MapGridFixture {};

TEST_F(GridObjectTest, InitPlacesOccupiesAndRegistersObstacles) {
    LoadMap(Rect(0, 0, 8, 8), {1, 2, 0});
    auto* house = engine::GameObject::Create("b_house")->AddComponent<TestBuilding>();
    // The size has to be set before Init, which supplies only the position and then takes the
    // cells of the whole area.
    house->area.size = {3, 3};
    house->Init({2, 3});

    EXPECT_EQ(house->OriginPos, (Vector2Int{2, 3}));
    EXPECT_EQ(house->CurrentCellPos(), (Vector2Int{2, 3}));
    EXPECT_EQ(house->transform().position(), build->CellToWorld({2, 3}));
    EXPECT_EQ(house->WorldPos(), build->CellToWorld({2, 3}));
    for (const Vector2Int cell : GridBound({2, 3}, {3, 3}).AllPositionsWithin()) {
        EXPECT_TRUE(build->GetAllObjectAtTile(cell).Contains(house->gameObject())) << cell.x << "," << cell.y;
        EXPECT_FALSE(build->IsTilePlaceable(cell));
        // Only the centre blocks walking.
        EXPECT_EQ(paths->IsTileMoveable(cell), cell != (Vector2Int{3, 4})) << cell.x << "," << cell.y;
    }
    // The footprint covers x 2 to 4, so this is the first cell past it.
    EXPECT_TRUE(build->IsTilePlaceable({5, 3}));

    // The tap router and the outline reach it through the interfaces among its components.
    auto* touchable = house->gameObject()->GetComponent<game::ITouchableGridObject>();
    // An assertion that stops the test, as the pointer is called through on the next line.
    ASSERT_EQ(touchable, house);
    touchable->OnClick();
    EXPECT_EQ(house->clicks, 1);
    house->gameObject()->GetComponent<game::IOutlineGridObject>()->SetOutline(true);
    EXPECT_TRUE(house->outlined);
}

TEST_F(GridObjectTest, MovingReleasesAndRetakesTheCells) {
    LoadMap(Rect(0, 0, 8, 8));
    auto* house = engine::GameObject::Create("b_house")->AddComponent<TestBuilding>();
    house->area.size = {3, 3};
    house->Init({0, 0});
    // Both releases come before the second Init, while the area is still at (0, 0). They are
    // separate: one frees the centre (1, 1) for walking, the other frees all nine cells for
    // building.
    house->UnsubscribeObstacle();
    house->UnsubscribeOccupiedTiles();
    EXPECT_TRUE(build->CanTakeArea(GridBound({0, 0}, {3, 3})));
    EXPECT_TRUE(paths->IsTileMoveable({1, 1}));
    house->Init({4, 4});
    EXPECT_TRUE(build->CanTakeArea(GridBound({0, 0}, {3, 3})));
    EXPECT_FALSE(build->IsTilePlaceable({4, 4}));
    // The new footprint spans 4 to 6 each way, so its centre is (5, 5).
    EXPECT_FALSE(paths->IsTileMoveable({5, 5}));
}

TEST_F(GridObjectTest, ADestroyedObjectLeavesItsCells) {
    LoadMap(Rect(0, 0, 8, 8));
    auto* house = engine::GameObject::Create("b_house")->AddComponent<TestBuilding>();
    house->area.size = {3, 3};
    house->Init({1, 1});
    // Without this check first, the last line could pass even if the cell had never been blocked.
    ASSERT_FALSE(paths->IsTileMoveable({2, 2}));
    engine::Object::Destroy(house->gameObject());
    // Destruction takes effect at the end of the frame, so one frame has to run before the cells
    // are looked at. The test makes no release calls of its own; destroying the object must do it.
    Frames(1);
    EXPECT_TRUE(build->CanTakeArea(GridBound({1, 1}, {3, 3})));
    EXPECT_TRUE(paths->IsTileMoveable({2, 2}));
}

TEST_F(GridObjectTest, AFootprintHangingOutsideTakesOnlyTheInsideCells) {
    LoadMap(Rect(0, 0, 4, 4));
    auto* house = engine::GameObject::Create("b_house")->AddComponent<TestBuilding>();
    house->area.size = {3, 3};
    house->Init({2, 2}); // the centre (3, 3) is inside, the rest partly outside
    // Of the nine cells from (2, 2) to (4, 4), only the four with both coordinates at 2 or 3 are
    // on the map. The outside ones are skipped without keeping the centre from blocking paths.
    EXPECT_TRUE(build->GetAllObjectAtTile({3, 3}).Contains(house->gameObject()));
    EXPECT_TRUE(build->GetAllObjectAtTile({4, 4}).empty());
    EXPECT_FALSE(paths->IsTileMoveable({3, 3}));
}

} // namespace
