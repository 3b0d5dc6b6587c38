// The fast search against the route rules written out literally (ReferencePathFinder.h), on random
// grids with buildings and resources: the same route, status, expansions and cost for every pair.
#include "MapGridFixture.h"
#include "ReferencePathFinder.h"

#include <random>

using engine::Vector2Int;

namespace {

class PathSearchEquivalenceTest : public testsupport::EngineFixture {
protected:
    game::IsometricPathFinding* paths = nullptr;

    PathSearchEquivalenceTest() {
        paths = engine::GameObject::Create("PathFinding")->AddComponent<game::IsometricPathFinding>();
    }

    // A w x h grid at `origin`: holes (no set), buildings (never enterable), resources (one or two per cell,
    // enterable by the weighted search) and the odd cell shared by a resource and a building.
    void RandomGrid(std::mt19937& rng, Vector2Int origin, int32_t w, int32_t h, double holes,
                    double blocked) {
        std::uniform_real_distribution<double> u(0, 1);
        std::vector<Vector2Int> walkable;
        for (const Vector2Int cell : game::GridBound(origin, {w, h}).AllPositionsWithin()) {
            if (u(rng) >= holes) walkable.push_back(cell);
        }
        paths->InitMap(game::GridBound(origin, {w, h}), walkable);
        auto* building = engine::GameObject::Create("b_house");
        auto* resource = engine::GameObject::Create("r_001");
        auto* resource2 = engine::GameObject::Create("r_tree");
        for (const Vector2Int cell : walkable) {
            const double r = u(rng);
            if (r < blocked * 0.5) {
                paths->SubscribeObstacle({cell}, building);
            } else if (r < blocked * 0.85) {
                paths->SubscribeObstacle({cell}, resource);
            } else if (r < blocked * 0.95) {
                paths->SubscribeObstacle({cell}, resource);
                paths->SubscribeObstacle({cell}, resource2);
            } else if (r < blocked) {
                paths->SubscribeObstacle({cell}, resource);
                paths->SubscribeObstacle({cell}, building);
            }
        }
    }

    // Ends anywhere in the grid or a little beyond (the weighted search checks no ends).
    static Vector2Int RandomCell(std::mt19937& rng, Vector2Int origin, int32_t w, int32_t h) {
        std::uniform_int_distribution<int32_t> x(origin.x - 2, origin.x + w + 1),
            y(origin.y - 2, origin.y + h + 1);
        return {x(rng), y(rng)};
    }

    void Compare(Vector2Int start, Vector2Int target, bool weighted, int32_t budget,
                 const std::string& where) {
        paths->maximumLoopCount = budget;
        const worldtest::ReferenceResult expected =
            worldtest::ReferenceSearch(*paths, start, target, weighted, budget);
        const std::vector<Vector2Int> got = weighted ? paths->FindIsometricPathThroughObstacle(start, target)
                                                     : paths->FindIsometricPath(start, target);
        const std::string what = where + (weighted ? " weighted" : " walking") + " from (" +
                                 std::to_string(start.x) + "," + std::to_string(start.y) + ") to (" +
                                 std::to_string(target.x) + "," + std::to_string(target.y) + ") budget " +
                                 std::to_string(budget);
        ASSERT_EQ(paths->lastSearch().status, expected.status) << what;
        ASSERT_EQ(got, expected.path) << what;
        ASSERT_EQ(paths->lastSearch().expansions, expected.expansions) << what;
        if (expected.status == game::PathStatus::Found) {
            ASSERT_EQ(paths->lastSearch().cost, expected.cost) << what;
        }
    }
};

TEST_F(PathSearchEquivalenceTest, RandomGridsGiveTheReferenceRoutes) {
    std::mt19937 rng(20250101);
    std::uniform_int_distribution<int32_t> side(1, 24), offset(-6, 6);
    std::uniform_real_distribution<double> density(0, 0.45);
    int found = 0;
    for (int grid = 0; grid < 120; ++grid) {
        const Vector2Int origin{offset(rng), offset(rng)};
        const int32_t w = side(rng), h = side(rng);
        RandomGrid(rng, origin, w, h, density(rng) * 0.5, density(rng));
        const std::string where = "grid " + std::to_string(grid);
        for (int pair = 0; pair < 25; ++pair) {
            const Vector2Int start = RandomCell(rng, origin, w, h), target = RandomCell(rng, origin, w, h);
            for (const bool weighted : {false, true}) {
                Compare(start, target, weighted, 20000, where);
                found += paths->lastSearch().status == game::PathStatus::Found;
                // A small budget ends the same searches at the same round.
                Compare(start, target, weighted, 7, where);
            }
        }
    }
    EXPECT_GT(found, 1000); // the grids leave most pairs connected
}

TEST_F(PathSearchEquivalenceTest, ResourceFieldsExerciseTheWeightedRules) {
    // Mostly resources: the weighted search's G changes on closed and open nodes come into play.
    std::mt19937 rng(31337);
    std::uniform_int_distribution<int32_t> side(4, 20);
    std::uniform_real_distribution<double> density(0.3, 0.9);
    for (int grid = 0; grid < 150; ++grid) {
        const int32_t w = side(rng), h = side(rng);
        RandomGrid(rng, {0, 0}, w, h, 0.05, density(rng));
        for (int pair = 0; pair < 20; ++pair) {
            const Vector2Int start = RandomCell(rng, {0, 0}, w, h), target = RandomCell(rng, {0, 0}, w, h);
            Compare(start, target, true, 20000, "field " + std::to_string(grid));
        }
    }
}

TEST_F(PathSearchEquivalenceTest, OpenGridsTieEverywhere) {
    // No obstacle at all: every estimate ties along the way, so the slot order decides each step.
    std::mt19937 rng(7);
    paths->InitMap(game::GridBound({0, 0}, {16, 12}), game::GridBound({0, 0}, {16, 12}).AllPositionsWithin());
    for (int pair = 0; pair < 200; ++pair) {
        const Vector2Int start = RandomCell(rng, {2, 2}, 12, 8), target = RandomCell(rng, {2, 2}, 12, 8);
        Compare(start, target, false, 20000, "open");
        Compare(start, target, true, 20000, "open");
    }
}

} // namespace
