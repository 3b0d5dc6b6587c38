// Path finding of a map scene: the walkable grid, the walking A* search, the weighted search
// that may pass resources, and the nearest free block. Scene service: one live instance, reached through
// Instance().
#pragma once

#include "core/container/SceneService.h"
#include "engine/math/Vector2Int.h"
#include "world/grid/SceneObjectSet.h"
#include "world/pathfinding/PathSearch.h"
#include "world/pathfinding/WalkableGrid.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// One search node: a cell, its cost so far and its predecessor. The search itself keeps its nodes in flat
// arrays; this is the shape the estimate is defined on.
struct Node {
    engine::Vector2Int position;
    int32_t G = 0;
    const Node* parentNode = nullptr;

    explicit Node(engine::Vector2Int position_)
        : position(position_) {}
    bool Equals(const Node& other) const { return position == other.position; }
    explicit operator engine::Vector2Int() const { return position; }
};

class IsometricPathFinding : public SceneService<IsometricPathFinding> {
public:
    // Most node expansions one search may make.
    int32_t maximumLoopCount = 20000;

    // At map start, right after the build grid's InitMap: the build grid's extent, where exactly the cells
    // carrying its buildable tile are walkable and free.
    void InitMap();
    // The same for a given extent and walkable cells, for code that has no build grid (tools, benchmarks).
    void InitMap(const GridBound& extent, const std::vector<engine::Vector2Int>& walkableCells);

    // Makes the cell walkable and free (a set that was there is dropped with its objects). Bridges call it
    // for their path cells. A cell outside the extent fixed at InitMap is skipped with a warning.
    void SubscribeMovableTiles(engine::Vector2Int cell);
    // The cell's set and true when it is walkable; none and false otherwise.
    bool TryGetObjectsAtTile(engine::Vector2Int cell, const SceneObjectSet*& objects) const;
    // Walkable with nobody on it.
    bool IsTileMoveable(engine::Vector2Int cell) const { return grid_.IsMoveable(cell); }
    // Walkable with only resources on it (names beginning with "r"); an empty set qualifies.
    bool IsTileBruteForceMovable(engine::Vector2Int cell) const { return grid_.IsBruteForceMovable(cell); }
    // Add the object to, or remove it from, the set of each listed walkable cell; others are skipped.
    void SubscribeObstacle(const std::vector<engine::Vector2Int>& cells, engine::GameObject* object);
    void UnsubscribeObstacle(const std::vector<engine::Vector2Int>& cells, const engine::GameObject* object);

    // The walking search. Found: the shared `path`, cleared and refilled, from the target back to the start
    // (callers pass the destination as start and the walker's cell as target, and get the walker's route).
    // Otherwise an empty list, never changed. Either way use or copy it before the next search.
    const std::vector<engine::Vector2Int>& FindIsometricPath(engine::Vector2Int start,
                                                             engine::Vector2Int target);
    // The weighted search: no check of the ends, resources may be passed at 1 + 50 per object on a cell.
    const std::vector<engine::Vector2Int>& FindIsometricPathThroughObstacle(engine::Vector2Int start,
                                                                            engine::Vector2Int target);
    // How the last search ended, with its expansions and the found route's cost: "limit reached" apart
    // from "no path".
    const PathSearchReport& lastSearch() const { return lastSearch_; }
    // The shared result list.
    const std::vector<engine::Vector2Int>& path() const { return path_; }

    // G + |dx| + |dy| of the node; 2147483647 for none.
    static int32_t GetTotalEstimatedCost(const Node* node, engine::Vector2Int target);
    // |dx| + |dy|.
    static int32_t GetDistance(engine::Vector2Int a, engine::Vector2Int b);
    // max(|dx|, |dy|): the ring of b around a.
    static int32_t GetRadiusDistance(engine::Vector2Int a, engine::Vector2Int b);

    // The nearest block of `size` whose every cell is placeable on the build grid, its origin tried ring by
    // ring around start within `range`. False (and position = start) when none is, or when range is below
    // either size: a range of 0 answers false even for a free 1 x 1 start.
    bool FindEmptyPosition(engine::Vector2Int start, engine::Vector2Int size, int32_t range,
                           engine::Vector2Int& position) const;
    // The candidate origins of FindEmptyPosition in the order they are tried (empty when range is below
    // the size).
    static std::vector<engine::Vector2Int> EmptyPositionCandidates(engine::Vector2Int start,
                                                                   engine::Vector2Int size, int32_t range);
    // The cells grouped by ring around the centre, nearest first, keeping the given order in each ring.
    static std::vector<engine::Vector2Int>
    SortBoundByCenterDistance(const std::vector<engine::Vector2Int>& cells, engine::Vector2Int center);
    // Every cell of GridBound(position, size) placeable on the build grid; true for a block of no cells.
    bool IsPositionEmpty(engine::Vector2Int position, engine::Vector2Int size) const;

private:
    const std::vector<engine::Vector2Int>& Answer(PathSearchReport report);

    WalkableGrid grid_;
    PathSearch search_;
    std::vector<engine::Vector2Int> path_;
    const std::vector<engine::Vector2Int> noPath_{}; // what every failed search answers: always empty
    PathSearchReport lastSearch_;
};

} // namespace game
