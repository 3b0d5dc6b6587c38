// The walkable grid of a map scene: which cells can be walked at all, and which objects block
// each of them. The search reads it through flat arrays; the object sets answer the per-cell questions.
#pragma once

#include "engine/math/Vector2Int.h"
#include "world/grid/GridBound.h"
#include "world/grid/SceneObjectSet.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class WalkableGrid {
public:
    // A cell's count when it has no set: not walkable.
    static constexpr int32_t kNotWalkable = -1;

    // Sizes the grid over the extent with no cell walkable.
    void Reset(const GridBound& extent);
    const GridBound& extent() const { return extent_; }

    // Gives the cell a new empty set (walkable and free), dropping a set that was there with its objects.
    // False, and nothing changes, outside the extent.
    bool MakeWalkable(engine::Vector2Int cell);
    // The cell's set, or none when it is not walkable (outside the extent included).
    const SceneObjectSet* ObjectsAt(engine::Vector2Int cell) const;
    // Walkable with an empty set.
    bool IsMoveable(engine::Vector2Int cell) const { return CountAt(cell) == 0; }
    // Walkable and every object on it a resource (a name beginning with "r"); an empty set qualifies.
    bool IsBruteForceMovable(engine::Vector2Int cell) const;
    // Add the object to, or remove it from, the set of a walkable cell; other cells are skipped.
    void AddObstacle(engine::Vector2Int cell, engine::GameObject* object);
    void RemoveObstacle(engine::Vector2Int cell, const engine::GameObject* object);

    // The flat layout the search walks: the extent with a one-cell border that is never walkable, row by
    // row (y outer, x inner), so neighbours are at +-1 and +-stride and need no bounds checks. A cell of the
    // border is a valid index too (a search may start there).
    int32_t stride() const { return stride_; }
    int32_t paddedCellCount() const { return static_cast<int32_t>(sets_.size()); }
    // The index of a cell of the extent or of its border; -1 beyond.
    int32_t PaddedIndex(engine::Vector2Int cell) const;
    engine::Vector2Int PaddedCell(int32_t index) const {
        const int32_t py = index / stride_;
        return {index - py * stride_ - 1 + extent_.position.x, py - 1 + extent_.position.y};
    }
    // Per padded cell: kNotWalkable, or the number of objects in its set. Readable one row beyond the
    // border on either side too (always kNotWalkable), so a search that starts on the border may look at
    // its neighbours like anywhere else.
    const int32_t* counts() const { return counts_.data() + stride_; }
    // IsBruteForceMovable by padded index.
    bool IsBruteForceMovableAt(int32_t paddedIndex) const;

private:
    int32_t CountAt(engine::Vector2Int cell) const;
    // The set of an extent cell by its padded index.
    SceneObjectSet& SetAt(int32_t paddedIndex);
    const SceneObjectSet& SetAt(int32_t paddedIndex) const;

    GridBound extent_;
    int32_t stride_ = 0;
    std::vector<int32_t> counts_;      // padded, with one guard row before and after
    std::vector<SceneObjectSet> sets_; // padded too, so one index serves both; border sets stay unused
};

} // namespace game
