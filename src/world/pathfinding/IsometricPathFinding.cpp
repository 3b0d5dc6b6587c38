// The path finder's service: the walkable grid taken from the build grid, searches that answer the shared
// list, and the ring-by-ring search for free blocks on the build grid.
#include "world/pathfinding/IsometricPathFinding.h"

#include "engine/base/Log.h"
#include "engine/world2d/TileLayer.h"
#include "world/grid/GridBound.h"
#include "world/grid/GridBuildSystem.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace game {

void IsometricPathFinding::InitMap() {
    const GridBuildSystem* build = GridBuildSystem::Instance();
    if (build == nullptr) {
        engine::Log::Error("IsometricPathFinding: no build grid; nothing is walkable");
        InitMap({}, {});
        return;
    }
    std::vector<engine::Vector2Int> walkable;
    const engine::TileLayer* layer = build->buildableTileMap.Get();
    if (layer != nullptr && build->buildableTileBase != nullptr) {
        for (const engine::Vector2Int cell : build->extent().AllPositionsWithin()) {
            if (layer->GetTile(cell) == build->buildableTileBase) walkable.push_back(cell);
        }
    }
    InitMap(build->extent(), walkable);
}

void IsometricPathFinding::InitMap(const GridBound& extent,
                                   const std::vector<engine::Vector2Int>& walkableCells) {
    grid_.Reset(extent);
    for (const engine::Vector2Int cell : walkableCells)
        grid_.MakeWalkable(cell);
}

void IsometricPathFinding::SubscribeMovableTiles(engine::Vector2Int cell) {
    // Such a cell can only come from a bridge beyond the build layer's tiles, and the extent is fixed for
    // the scene's life: the grid cannot grow to take it.
    if (!grid_.MakeWalkable(cell))
        engine::Log::Warning("IsometricPathFinding: cell (" + std::to_string(cell.x) + ", " +
                             std::to_string(cell.y) +
                             ") lies outside the walkable grid; it stays unwalkable");
}

bool IsometricPathFinding::TryGetObjectsAtTile(engine::Vector2Int cell,
                                               const SceneObjectSet*& objects) const {
    objects = grid_.ObjectsAt(cell);
    return objects != nullptr;
}

void IsometricPathFinding::SubscribeObstacle(const std::vector<engine::Vector2Int>& cells,
                                             engine::GameObject* object) {
    for (const engine::Vector2Int cell : cells)
        grid_.AddObstacle(cell, object);
}

void IsometricPathFinding::UnsubscribeObstacle(const std::vector<engine::Vector2Int>& cells,
                                               const engine::GameObject* object) {
    for (const engine::Vector2Int cell : cells)
        grid_.RemoveObstacle(cell, object);
}

const std::vector<engine::Vector2Int>& IsometricPathFinding::Answer(PathSearchReport report) {
    lastSearch_ = report;
    return report.status == PathStatus::Found ? path_ : noPath_;
}

const std::vector<engine::Vector2Int>& IsometricPathFinding::FindIsometricPath(engine::Vector2Int start,
                                                                               engine::Vector2Int target) {
    return Answer(search_.Run(grid_, start, target, PathSearchMode::Walk, maximumLoopCount, path_));
}

const std::vector<engine::Vector2Int>&
IsometricPathFinding::FindIsometricPathThroughObstacle(engine::Vector2Int start, engine::Vector2Int target) {
    return Answer(
        search_.Run(grid_, start, target, PathSearchMode::ThroughResources, maximumLoopCount, path_));
}

int32_t IsometricPathFinding::GetTotalEstimatedCost(const Node* node, engine::Vector2Int target) {
    if (node == nullptr) return std::numeric_limits<int32_t>::max();
    return node->G + GetDistance(node->position, target);
}

namespace {
// In 64 bits, so cells far apart do not overflow; the answer stays 32-bit.
int64_t AbsDiff(int32_t a, int32_t b) {
    return std::llabs(static_cast<int64_t>(a) - b);
}
} // namespace

int32_t IsometricPathFinding::GetDistance(engine::Vector2Int a, engine::Vector2Int b) {
    return static_cast<int32_t>(AbsDiff(a.x, b.x) + AbsDiff(a.y, b.y));
}

int32_t IsometricPathFinding::GetRadiusDistance(engine::Vector2Int a, engine::Vector2Int b) {
    return static_cast<int32_t>(std::max(AbsDiff(a.x, b.x), AbsDiff(a.y, b.y)));
}

std::vector<engine::Vector2Int>
IsometricPathFinding::SortBoundByCenterDistance(const std::vector<engine::Vector2Int>& cells,
                                                engine::Vector2Int center) {
    // Ring groups concatenated nearest first are a stable sort by ring (which needs no group per ring up
    // to the farthest, which a far cell would make huge).
    std::vector<engine::Vector2Int> sorted = cells;
    std::stable_sort(sorted.begin(), sorted.end(), [center](engine::Vector2Int a, engine::Vector2Int b) {
        return GetRadiusDistance(a, center) < GetRadiusDistance(b, center);
    });
    return sorted;
}

std::vector<engine::Vector2Int> IsometricPathFinding::EmptyPositionCandidates(engine::Vector2Int start,
                                                                              engine::Vector2Int size,
                                                                              int32_t range) {
    if (range < size.x || range < size.y) return {};
    std::vector<engine::Vector2Int> candidates;
    // Integer halves, both bounds included: a block's origin may sit off-centre by half its size.
    for (int32_t i = size.x / 2 - range; i <= range - size.x / 2; ++i) {
        for (int32_t j = size.y / 2 - range; j <= range - size.y / 2; ++j)
            candidates.push_back({start.x + i, start.y + j});
    }
    return SortBoundByCenterDistance(candidates, start);
}

bool IsometricPathFinding::FindEmptyPosition(engine::Vector2Int start, engine::Vector2Int size, int32_t range,
                                             engine::Vector2Int& position) const {
    position = start;
    const GridBuildSystem* build = GridBuildSystem::Instance();
    if (build == nullptr) return false;
    for (const engine::Vector2Int origin : EmptyPositionCandidates(start, size, range)) {
        if (build->CanTakeArea(GridBound(origin, size))) {
            position = origin;
            return true;
        }
    }
    return false;
}

bool IsometricPathFinding::IsPositionEmpty(engine::Vector2Int position, engine::Vector2Int size) const {
    const GridBound block(position, size);
    if (block.IsEmpty()) return true;
    const GridBuildSystem* build = GridBuildSystem::Instance();
    return build != nullptr && build->CanTakeArea(block);
}

} // namespace game
