// Route tables of the path finder. Each expected route was worked out by hand from the route rules (the
// traces are in the comments), not taken from the code.
#include "MapGridFixture.h"

using engine::Vector2Int;
using game::PathStatus;

namespace {

using Cells = std::vector<Vector2Int>;

class PathFindingTest : public worldtest::MapGridFixture {};

// Open 10 x 10 grid, start (0, 0), target (3, 2); estimate e = G + |x - 3| + |y - 2|. Slots are written
// s0, s1...; "free" is the stack of freed slots, top last.
//  1. (0,0) G0 -> s0 freed. New: up (0,1) G1 e5 in s0, right (1,0) G1 e5 in s1.
//  2. s0 (0,1) G1 (first of the e5s). New: up (0,2) G2 e5 s0, right (1,1) G2 e5 s2.
//  3. s0 (0,2) G2. New: up (0,3) G3 e7 s0, right (1,2) G3 e5 s3.
//  4. s1 (1,0) G1. up (1,1) open with G2 > 1: parent (1,0), G stays 2. left (0,0) closed G0 < 1:
//     (1,0)'s parent is (0,0). New: right (2,0) G2 e5 s1.
//  5. s1 (2,0) G2. left (1,0) closed G1 < 2: parent (1,0). New: up (2,1) G3 e5 s1, right (3,0) G3 e5 s4.
//  6. s1 (2,1) G3. down (2,0) closed G2 < 3: parent (2,0). left (1,1) open G2, not above 3: alone.
//     New: up (2,2) G4 e5 s1, right (3,1) G4 e5 s5.
//  7. s1 (2,2) G4. New: up (2,3) G5 e7 s1, right (3,2) G5 e5 s6 (parent (2,2)).
//  8. s2 (1,1) G2. up (1,2) open G3: parent (1,1). down (1,0), then left (0,1), closed with G1: the last
//     wins, parent (0,1). s2 freed.
//  9. s3 (1,2) G3. New: up (1,3) G4 e7 takes s3 (just freed). down (1,1), left (0,2) closed: parent (0,2).
// 10. s4 (3,0) G3. up (3,1) open G4: parent (3,0). left (2,0) closed: parent (2,0). New: right (4,0) s4.
// 11. s5 (3,1) G4. up (3,2) open G5: parent (3,1). down (3,0), left (2,1) closed with G3: parent (2,1).
//     New: right (4,1) s5.
// 12. s6 (3,2) is the target: (3,2) -> (3,1) -> (2,1) -> (2,0) -> (1,0) -> (0,0). Eleven expansions.
TEST_F(PathFindingTest, OpenGridRouteFollowsThePartsTies) {
    LoadMap(Rect(0, 0, 10, 10));
    const Cells& path = paths->FindIsometricPath({0, 0}, {3, 2});
    EXPECT_EQ(path, (Cells{{3, 2}, {3, 1}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}));
    EXPECT_EQ(path.size(), 6u);
    EXPECT_EQ(paths->lastSearch().status, PathStatus::Found);
    EXPECT_EQ(paths->lastSearch().expansions, 11);
    EXPECT_EQ(paths->lastSearch().cost, 5);
}

// 3 x 3 grid, a house on (1, 1). From (0, 0) to (2, 2), every estimate stays 4 and the first slot wins:
//  1. (0,0): up (0,1) s0, right (1,0) s1.   2. s0 (0,1): up (0,2) s0; right (1,1) blocked.
//  3. s0 (0,2): right (1,2) s0.             4. s0 (1,2): right (2,2) s0.      5. s0 (2,2): target.
// The other way, from (2, 2) to (0, 0), "down" comes before "left":
//  1. (2,2): down (2,1) s0, left (1,2) s1.  2. s0 (2,1): down (2,0) s0.
//  3. s0 (2,0): left (1,0) s0.              4. s0 (1,0): left (0,0) s0.       5. s0 (0,0): target.
TEST_F(PathFindingTest, AroundAnObstacleTheNeighbourOrderDecides) {
    LoadMap(Rect(0, 0, 3, 3));
    Place("b_house", {{1, 1}});
    struct Case {
        Vector2Int start, target;
        Cells route;
        int32_t expansions;
    };
    const std::vector<Case> cases{
        {{0, 0}, {2, 2}, {{2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}, 4},
        {{2, 2}, {0, 0}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, 4},
        {{0, 0}, {0, 2}, {{0, 2}, {0, 1}, {0, 0}}, 2},
        {{1, 0}, {1, 0}, {{1, 0}}, 0}, // start equal to target
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paths->FindIsometricPath(c.start, c.target), c.route) << c.start.x << "," << c.start.y;
        EXPECT_EQ(paths->lastSearch().expansions, c.expansions) << c.start.x << "," << c.start.y;
    }
}

TEST_F(PathFindingTest, BlockedEndsAnswerEmptyAtOnce) {
    LoadMap(Rect(0, 0, 5, 5));
    Place("m_stone", {{4, 4}});
    for (const auto& [start, target] : std::vector<std::pair<Vector2Int, Vector2Int>>{
             {{0, 0}, {4, 4}}, {{4, 4}, {0, 0}}, {{0, 0}, {5, 0}}, {{-1, 0}, {0, 0}}}) {
        EXPECT_TRUE(paths->FindIsometricPath(start, target).empty());
        EXPECT_EQ(paths->lastSearch().status, PathStatus::EndNotMoveable);
        EXPECT_EQ(paths->lastSearch().expansions, 0);
    }
}

TEST_F(PathFindingTest, TheSharedListIsClearedAndRefilledByTheNextSearch) {
    LoadMap(Rect(0, 0, 5, 5));
    const Cells& first = paths->FindIsometricPath({0, 0}, {0, 2});
    ASSERT_EQ(first, (Cells{{0, 2}, {0, 1}, {0, 0}}));
    const Cells& second = paths->FindIsometricPath({4, 4}, {4, 3});
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, (Cells{{4, 3}, {4, 4}}));
    // A failed search answers an empty list and leaves the shared one alone.
    Place("b_house", {{2, 2}});
    const Cells& failed = paths->FindIsometricPath({2, 2}, {0, 0});
    EXPECT_TRUE(failed.empty());
    EXPECT_NE(&failed, &first);
    EXPECT_EQ(paths->path(), (Cells{{4, 3}, {4, 4}}));
}

// A corridor (0..5, 0). A mineral stands on the start (0, 0), single resources on (2, 0) and (3, 0).
// Entering (1,0) costs 1, (2,0) and (3,0) 51 each, (4,0) and (5,0) 1: 102 for the resources plus 3 steps.
TEST_F(PathFindingTest, TheWeightedSearchPassesResourcesAtTheirCost) {
    LoadMap(Rect(0, 0, 6, 1));
    Place("m_stone", {{0, 0}});
    Place("r_001", {{2, 0}});
    Place("r_002", {{3, 0}});

    EXPECT_TRUE(paths->IsTileBruteForceMovable({2, 0}));
    EXPECT_FALSE(paths->IsTileBruteForceMovable({0, 0}));
    EXPECT_FALSE(paths->IsTileMoveable({2, 0}));

    // The walking search gives up at once on the occupied start, and finds the resources in the way.
    EXPECT_TRUE(paths->FindIsometricPath({0, 0}, {5, 0}).empty());
    EXPECT_EQ(paths->lastSearch().status, PathStatus::EndNotMoveable);
    EXPECT_TRUE(paths->FindIsometricPath({1, 0}, {5, 0}).empty());
    EXPECT_EQ(paths->lastSearch().status, PathStatus::NoPath);
    EXPECT_EQ(paths->lastSearch().expansions, 1);

    EXPECT_EQ(paths->FindIsometricPathThroughObstacle({0, 0}, {5, 0}),
              (Cells{{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}));
    EXPECT_EQ(paths->lastSearch().cost, 102 + 3);

    // Anything but a resource on a cell closes it to the weighted search too.
    Place("b_house", {{3, 0}});
    EXPECT_TRUE(paths->FindIsometricPathThroughObstacle({0, 0}, {5, 0}).empty());
    EXPECT_EQ(paths->lastSearch().status, PathStatus::NoPath);
}

// Two rows: the lower one (y 0) holds a resource at (2, 0); the upper one (y 1) is free. From (0, 0) to
// (4, 0), e = G + |x - 4| + |y|; going round (two steps longer) costs 6 against 4 + 50 through the resource.
//  1. (0,0) G0: up (0,1) G1 e6 s0, right (1,0) G1 e4 s1.
//  2. s1 (1,0) G1 e4: up (1,1) G2 e6 s1; left (0,0) closed G0 < 1: parent; right (2,0) G 1 + 51 = 52 e54 s2.
//  3. s0 (0,1) G1 e6: down (0,0) closed: parent; right (1,1) open with G2 > 1: parent (0,1), G 1 + 1 = 2.
//  4. s1 (1,1) G2: down (1,0), then left (0,1), closed with G1: the last wins, parent (0,1), and each
//     closed neighbour's G becomes 2 - 1 = 1 (unchanged). New: right (2,1) G3 e6 s1 (freed last).
//  5. s1 (2,1) G3: down (2,0) open with G52 > 3: parent (2,1), G 3 + 51 = 54 e56; left (1,1) closed:
//     parent. New: right (3,1) G4 e6 s1.
//  6. s1 (3,1) G4: new down (3,0) G5 e6 s1, new right (4,1) G5 e6 s0; left (2,1) closed: parent.
//  7. s0 (4,1) G5 e6 (slot 0 before slot 1): new down (4,0) G6 e6 s0; left (3,1) closed: parent.
//  8. s0 (4,0) is the target: (4,0) (4,1) (3,1) (2,1) (1,1) (0,1) (0,0), cost 6, seven expansions.
TEST_F(PathFindingTest, TheWeightedSearchGoesAroundWhenThatIsCheaper) {
    LoadMap(Rect(0, 0, 5, 2));
    Place("r_001", {{2, 0}});
    EXPECT_EQ(paths->FindIsometricPathThroughObstacle({0, 0}, {4, 0}),
              (Cells{{4, 0}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}, {0, 0}}));
    EXPECT_EQ(paths->lastSearch().cost, 6);
    EXPECT_EQ(paths->lastSearch().expansions, 7);
}

TEST_F(PathFindingTest, TheBudgetLimitIsReportedApartFromNoPath) {
    // 150 x 150 = 22,500 walkable cells, more than the 20,000 expansions; the target (75, 75) is walkable and
    // free but walled in by four houses.
    LoadMap(Rect(0, 0, 150, 150));
    Place("b_wall", {{75, 76}, {75, 74}, {74, 75}, {76, 75}});
    EXPECT_TRUE(paths->FindIsometricPath({0, 0}, {75, 75}).empty());
    EXPECT_EQ(paths->lastSearch().status, PathStatus::LimitReached);
    EXPECT_EQ(paths->lastSearch().expansions, 20000);

    // The same walled-in target seen from inside a small pocket: the open set runs empty first.
    Place("b_wall", {{3, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 3}, {2, 2}});
    EXPECT_TRUE(paths->FindIsometricPath({0, 0}, {75, 75}).empty());
    EXPECT_EQ(paths->lastSearch().status, PathStatus::NoPath);
    EXPECT_EQ(paths->lastSearch().expansions, 8); // (0..2, 0..1) and (0..1, 2)

    // A smaller budget is the field's.
    paths->maximumLoopCount = 5;
    EXPECT_TRUE(paths->FindIsometricPath({140, 140}, {0, 149}).empty());
    EXPECT_EQ(paths->lastSearch().status, PathStatus::LimitReached);
    EXPECT_EQ(paths->lastSearch().expansions, 5);
}

TEST_F(PathFindingTest, WalkableCellsAreExactlyTheBuildableOnes) {
    Cells cells = Rect(0, 0, 4, 4);
    cells.erase(cells.begin() + 5); // (1, 1): no tile
    LoadMap(cells);
    buildLayer->SetTile({1, 1}, road); // a tile, but not the buildable one: set after InitMap, still blocked
    paths->InitMap();
    const game::SceneObjectSet* objects = nullptr;
    EXPECT_FALSE(paths->TryGetObjectsAtTile({1, 1}, objects));
    EXPECT_EQ(objects, nullptr);
    EXPECT_FALSE(paths->IsTileMoveable({1, 1}));
    EXPECT_FALSE(paths->IsTileBruteForceMovable({1, 1}));
    EXPECT_TRUE(paths->TryGetObjectsAtTile({1, 2}, objects));
    EXPECT_TRUE(objects->empty());
    EXPECT_FALSE(paths->IsTileMoveable({4, 0})); // outside

    // Obstacles only land on walkable cells.
    auto* house = Place("b_house", {{1, 1}, {2, 2}, {9, 9}});
    EXPECT_FALSE(paths->TryGetObjectsAtTile({1, 1}, objects));
    ASSERT_TRUE(paths->TryGetObjectsAtTile({2, 2}, objects));
    EXPECT_TRUE(objects->Contains(house));
    paths->UnsubscribeObstacle({{2, 2}, {9, 9}}, house);
    EXPECT_TRUE(paths->IsTileMoveable({2, 2}));
}

TEST_F(PathFindingTest, OpeningACellMakesItWalkableAndFree) {
    Cells cells = Rect(0, 0, 3, 1);
    cells.push_back({0, 2}); // the extent is 3 x 3, but (0..2, 1) has no tile yet
    LoadMap(cells);
    EXPECT_TRUE(paths->FindIsometricPath({0, 0}, {0, 2}).empty());
    paths->SubscribeMovableTiles({0, 1});
    EXPECT_EQ(paths->FindIsometricPath({0, 0}, {0, 2}), (Cells{{0, 2}, {0, 1}, {0, 0}}));

    // A set that was there is replaced, with its objects.
    Place("b_house", {{1, 0}});
    paths->SubscribeMovableTiles({1, 0});
    EXPECT_TRUE(paths->IsTileMoveable({1, 0}));

    // Outside the extent fixed at InitMap: skipped with a warning.
    paths->SubscribeMovableTiles({5, 5});
    EXPECT_FALSE(paths->IsTileMoveable({5, 5}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "(5, 5)"), 1);
}

TEST_F(PathFindingTest, DistancesAndEstimates) {
    using game::IsometricPathFinding;
    EXPECT_EQ(IsometricPathFinding::GetDistance({1, 2}, {-3, 5}), 7);
    EXPECT_EQ(IsometricPathFinding::GetRadiusDistance({1, 2}, {-3, 5}), 4);
    game::Node node({2, 2});
    node.G = 3;
    EXPECT_EQ(IsometricPathFinding::GetTotalEstimatedCost(&node, {0, 5}), 3 + 2 + 3);
    EXPECT_EQ(IsometricPathFinding::GetTotalEstimatedCost(nullptr, {0, 5}), 2147483647);
    EXPECT_TRUE(node.Equals(game::Node({2, 2})));
    EXPECT_EQ(static_cast<Vector2Int>(node), (Vector2Int{2, 2}));
}

TEST_F(PathFindingTest, SortBoundByCenterDistanceKeepsTheOrderInsideARing) {
    using game::IsometricPathFinding;
    const Cells cells{{3, 3}, {0, 0}, {1, -1}, {5, 5}, {0, 1}, {-2, 0}, {1, 0}};
    EXPECT_EQ(IsometricPathFinding::SortBoundByCenterDistance(cells, {0, 0}),
              (Cells{{0, 0}, {1, -1}, {0, 1}, {1, 0}, {-2, 0}, {3, 3}, {5, 5}}));
    EXPECT_TRUE(IsometricPathFinding::SortBoundByCenterDistance({}, {0, 0}).empty());
}

// FindEmptyPosition with size 1 x 1 and range 10 tries the 21 x 21 origins around the start ring by ring,
// i then j ascending inside a ring.
TEST_F(PathFindingTest, FindEmptyPositionTriesTheRingsInOrder) {
    using game::IsometricPathFinding;
    const Cells candidates = IsometricPathFinding::EmptyPositionCandidates({15, 15}, {1, 1}, 10);
    ASSERT_EQ(candidates.size(), 21u * 21u);
    EXPECT_EQ(
        Cells(candidates.begin(), candidates.begin() + 9),
        (Cells{{15, 15}, {14, 14}, {14, 15}, {14, 16}, {15, 14}, {15, 16}, {16, 14}, {16, 15}, {16, 16}}));
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        EXPECT_LE(IsometricPathFinding::GetRadiusDistance(candidates[i - 1], {15, 15}),
                  IsometricPathFinding::GetRadiusDistance(candidates[i], {15, 15}));
    }

    LoadMap(Rect(0, 0, 31, 31));
    // Rings 0 to 3 taken, except (12, 17) (i -3, j 2) and (18, 14) (i 3, j -1) of ring 3; (11, 11) of ring 4
    // comes first in the raw order but lies one ring further out.
    Cells taken;
    for (const Vector2Int cell : Rect(12, 12, 7, 7)) {
        if (cell != Vector2Int{12, 17} && cell != Vector2Int{18, 14}) taken.push_back(cell);
    }
    Place("b_block", taken);
    Vector2Int position{-1, -1};
    EXPECT_TRUE(paths->FindEmptyPosition({15, 15}, {1, 1}, 10, position));
    EXPECT_EQ(position, (Vector2Int{12, 17}));
    build->SubscribeOccupiedTiles(game::GridBound({12, 17}, {1, 1}), engine::GameObject::Create("b_more"));
    EXPECT_TRUE(paths->FindEmptyPosition({15, 15}, {1, 1}, 10, position));
    EXPECT_EQ(position, (Vector2Int{18, 14}));
    build->SubscribeOccupiedTiles(game::GridBound({18, 14}, {1, 1}), engine::GameObject::Create("b_more"));
    EXPECT_TRUE(paths->FindEmptyPosition({15, 15}, {1, 1}, 10, position));
    EXPECT_EQ(position, (Vector2Int{11, 11}));
    // Within range 3 nothing is left.
    EXPECT_FALSE(paths->FindEmptyPosition({15, 15}, {1, 1}, 3, position));
    EXPECT_EQ(position, (Vector2Int{15, 15}));
}

TEST_F(PathFindingTest, FindEmptyPositionOfABlockNeedsItsWholeFootprint) {
    LoadMap(Rect(0, 0, 10, 10));
    Place("b_block", {{5, 5}, {6, 5}, {4, 4}});
    Vector2Int position;
    // 2 x 2 around (5, 5): origins i, j from 1 - 15 to 15 - 1. Ring 0 (5, 5) is taken; ring 1 in order
    // (4,4) taken, (4,5) covers (5,5), (4,6) covers (5,6)/(4,7)/(5,7): free.
    EXPECT_TRUE(paths->FindEmptyPosition({5, 5}, {2, 2}, 15, position));
    EXPECT_EQ(position, (Vector2Int{4, 6}));
    // The block must also fit inside the grid: at the corner only (8, 8) works for 2 x 2.
    EXPECT_TRUE(paths->FindEmptyPosition({9, 9}, {2, 2}, 2, position));
    EXPECT_EQ(position, (Vector2Int{8, 8}));
    EXPECT_TRUE(paths->IsPositionEmpty({8, 8}, {2, 2}));
    EXPECT_FALSE(paths->IsPositionEmpty({9, 9}, {2, 2}));
    EXPECT_TRUE(paths->IsPositionEmpty({5, 5}, {0, 0})); // a block of no cells
}

// A range below the size answers false: range 0 does not even test the start cell.
TEST_F(PathFindingTest, FindEmptyPositionWithARangeBelowTheSizeAnswersFalse) {
    LoadMap(Rect(0, 0, 10, 10));
    Vector2Int position{-1, -1};
    EXPECT_FALSE(paths->FindEmptyPosition({3, 3}, {1, 1}, 0, position));
    EXPECT_EQ(position, (Vector2Int{3, 3}));
    EXPECT_FALSE(paths->FindEmptyPosition({3, 3}, {2, 3}, 2, position));
    EXPECT_EQ(position, (Vector2Int{3, 3}));
    EXPECT_TRUE(paths->FindEmptyPosition({3, 3}, {1, 1}, 1, position));
    EXPECT_EQ(position, (Vector2Int{3, 3}));
}

} // namespace
