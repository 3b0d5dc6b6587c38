// The walkable grid's flat arrays: a count per cell kept equal to its set's size after every change.
#include "world/pathfinding/WalkableGrid.h"

#include "engine/base/Log.h"

#include <string>

namespace game {

// Sets up two arrays with different offsets. counts_ has a guard row on each end, sets_ has none,
// so padded index i is sets_[i] but counts_[i + stride_]. An extent of 3 x 2 gives a stride of 5,
// 20 sets and 30 counts.
void WalkableGrid::Reset(const GridBound& extent) {
    extent_ = extent.IsEmpty() ? GridBound{} : extent;
    // The last cell is worked out in 64 bits, since position plus size could overflow an int32_t
    // before the check sees it.
    if (!extent_.IsEmpty() && !GridBoxFits(extent_.position.x, extent_.position.y,
                                           static_cast<int64_t>(extent_.position.x) + extent_.size.x - 1,
                                           static_cast<int64_t>(extent_.position.y) + extent_.size.y - 1)) {
        engine::Log::Error("WalkableGrid: an extent of " + std::to_string(extent_.size.x) + " x " +
                           std::to_string(extent_.size.y) + " cells at (" +
                           std::to_string(extent_.position.x) + ", " + std::to_string(extent_.position.y) +
                           ") is beyond what an island may take; nothing is walkable");
        extent_ = {};
    }
    // A stride of 0 marks the empty grid: PaddedIndex then answers -1 for every cell.
    if (extent_.IsEmpty()) {
        stride_ = 0;
        counts_.clear();
        sets_.clear();
        return;
    }
    stride_ = extent_.size.x + 2;
    const std::size_t cells =
        static_cast<std::size_t>(stride_) * static_cast<std::size_t>(extent_.size.y + 2);
    counts_.assign(cells + 2 * static_cast<std::size_t>(stride_), kNotWalkable);
    sets_.assign(cells, SceneObjectSet{});
}

int32_t WalkableGrid::PaddedIndex(engine::Vector2Int cell) const {
    if (stride_ == 0) return -1;
    // The + 1 skips the border. With the extent at (10, 20) and a stride of 5, cell (10, 20)
    // becomes px 1, py 1, index 6, and the border corner (9, 19) becomes index 0.
    const int64_t px = static_cast<int64_t>(cell.x) - extent_.position.x + 1;
    const int64_t py = static_cast<int64_t>(cell.y) - extent_.position.y + 1;
    if (px < 0 || px >= stride_ || py < 0 || py >= extent_.size.y + 2) return -1;
    return static_cast<int32_t>(py * stride_ + px);
}

int32_t WalkableGrid::CountAt(engine::Vector2Int cell) const {
    if (!extent_.Contains(cell)) return kNotWalkable;
    return counts()[PaddedIndex(cell)];
}

SceneObjectSet& WalkableGrid::SetAt(int32_t paddedIndex) {
    return sets_[static_cast<std::size_t>(paddedIndex)];
}

const SceneObjectSet& WalkableGrid::SetAt(int32_t paddedIndex) const {
    return sets_[static_cast<std::size_t>(paddedIndex)];
}

bool WalkableGrid::MakeWalkable(engine::Vector2Int cell) {
    if (!extent_.Contains(cell)) return false;
    const int32_t i = PaddedIndex(cell);
    SetAt(i).Clear();
    counts_[static_cast<std::size_t>(i + stride_)] = 0;
    return true;
}

// The pointer leads into sets_, so it must not be kept across a Reset.
const SceneObjectSet* WalkableGrid::ObjectsAt(engine::Vector2Int cell) const {
    if (CountAt(cell) == kNotWalkable) return nullptr;
    return &SetAt(PaddedIndex(cell));
}

bool WalkableGrid::IsBruteForceMovable(engine::Vector2Int cell) const {
    if (!extent_.Contains(cell)) return false;
    return IsBruteForceMovableAt(PaddedIndex(cell));
}

// Also takes border and guard row indices, even negative ones: they read -1 from the counts, and
// the count > 0 test then stops before SetAt, which has no guard rows.
bool WalkableGrid::IsBruteForceMovableAt(int32_t paddedIndex) const {
    const int32_t count = counts()[paddedIndex];
    if (count == 0) return true;
    // Resources' ids, and so their scene objects' names, begin with "r_".
    return count > 0 && SetAt(paddedIndex).AllNamesBeginWith('r');
}

void WalkableGrid::AddObstacle(engine::Vector2Int cell, engine::GameObject* object) {
    if (CountAt(cell) == kNotWalkable) return;
    const int32_t i = PaddedIndex(cell);
    SceneObjectSet& objects = SetAt(i);
    objects.Add(object);
    // Copied from the set's size rather than incremented, so the two agree whatever Add did with
    // the object.
    counts_[static_cast<std::size_t>(i + stride_)] = static_cast<int32_t>(objects.size());
}

void WalkableGrid::RemoveObstacle(engine::Vector2Int cell, const engine::GameObject* object) {
    if (CountAt(cell) == kNotWalkable) return;
    const int32_t i = PaddedIndex(cell);
    SceneObjectSet& objects = SetAt(i);
    objects.Remove(object);
    // Emptying the set gives 0, which is walkable and free, not kNotWalkable.
    counts_[static_cast<std::size_t>(i + stride_)] = static_cast<int32_t>(objects.size());
}

} // namespace game
