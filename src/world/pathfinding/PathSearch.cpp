// The game's A*, rule for rule, with the open set's choice made by an ordered structure instead of a scan.
#include "world/pathfinding/PathSearch.h"

#include "world/pathfinding/WalkableGrid.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace game {

namespace {

// Entering a cell costs 1 plus 50 per object on it (the walking search only enters free cells).
constexpr int32_t EnterCost(int32_t count) {
    return 1 + 50 * std::max(count, 0);
}

} // namespace

void PathSearch::BeginSearch(int32_t cellCount) {
    if (nodes_.size() != static_cast<std::size_t>(cellCount)) {
        nodes_.assign(static_cast<std::size_t>(cellCount), Node{});
        openMark_ = 0;
    }
    if (openMark_ >= std::numeric_limits<uint32_t>::max() - 3) {
        for (Node& node : nodes_)
            node.mark = 0;
        openMark_ = 0;
    }
    openMark_ += 2; // marks below it are earlier searches' (0: never seen)
    open_.Reset();
}

PathSearchReport PathSearch::Run(const WalkableGrid& grid, engine::Vector2Int start,
                                 engine::Vector2Int target, PathSearchMode mode, int32_t maxExpansions,
                                 std::vector<engine::Vector2Int>& path) {
    if (mode == PathSearchMode::Walk && (!grid.IsMoveable(target) || !grid.IsMoveable(start)))
        return {PathStatus::EndNotMoveable, 0, 0};
    const int32_t s = grid.PaddedIndex(start);
    if (s < 0) {
        // The weighted search from a start beyond the grid's border: none of its neighbours can be entered,
        // so the first round finds the target (the start itself) or leaves the open set empty.
        if (maxExpansions <= 0) return {PathStatus::LimitReached, 0, 0};
        if (start == target) {
            path.clear();
            path.push_back(start);
            return {PathStatus::Found, 0, 0};
        }
        if (maxExpansions == 1) return {PathStatus::LimitReached, 1, 0};
        return {PathStatus::NoPath, 1, 0};
    }
    if (mode == PathSearchMode::Walk)
        return Search<PathSearchMode::Walk>(grid, s, target, maxExpansions, path);
    return Search<PathSearchMode::ThroughResources>(grid, s, target, maxExpansions, path);
}

template <PathSearchMode M>
PathSearchReport PathSearch::Search(const WalkableGrid& grid, int32_t start, engine::Vector2Int target,
                                    int32_t maxExpansions, std::vector<engine::Vector2Int>& path) {
    BeginSearch(grid.paddedCellCount());
    const uint32_t openMark = openMark_, closedMark = openMark_ + 1;
    const int32_t* counts = grid.counts();
    const int32_t stride = grid.stride();
    const int32_t goal = grid.PaddedIndex(target); // -1 beyond the border: never reached
    // The target in padded coordinates. Clamped far away, a target beyond the grid keeps the estimates'
    // differences exact (every node lies on the same side of it) without overflow.
    const engine::Vector2Int origin = grid.PaddedCell(0);
    auto padded = [](int64_t v, int32_t o) {
        return static_cast<int32_t>(std::clamp<int64_t>(v - o, -(int64_t{1} << 29), int64_t{1} << 29));
    };
    const int32_t tx = padded(target.x, origin.x), ty = padded(target.y, origin.y);
    auto estimateH = [tx, ty](int32_t px, int32_t py) { return std::abs(px - tx) + std::abs(py - ty); };

    {
        Node& node = nodes_[static_cast<std::size_t>(start)];
        node = {0, -1, 0, openMark};
        node.slot = open_.Push(start, estimateH(start % stride, start / stride));
    }
    for (int32_t round = 0; round < maxExpansions; ++round) {
        if (open_.empty()) return {PathStatus::NoPath, round, 0};
        const int32_t current = open_.PopBest();
        Node& c = nodes_[static_cast<std::size_t>(current)];
        if (current == goal) {
            // From the target back to the start; the parents always point at nodes closed earlier, so the
            // walk ends at the start.
            path.clear();
            for (int32_t i = current; i >= 0; i = nodes_[static_cast<std::size_t>(i)].parent)
                path.push_back(grid.PaddedCell(i));
            return {PathStatus::Found, round, c.g};
        }
        c.mark = closedMark;
        const int32_t py = current / stride, px = current - py * stride;
        const int32_t g = c.g;
        // The neighbour order: up (x, y + 1), down (x, y - 1), left (x - 1, y), right (x + 1, y).
        const int32_t step[4] = {stride, -stride, -1, 1};
        constexpr int32_t dx[4] = {0, 0, -1, 1}, dy[4] = {1, -1, 0, 0};
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            // The first rule that fits.
            const int32_t n = current + step[k];
            const int32_t count = counts[n];
            if constexpr (M == PathSearchMode::Walk) {
                if (count != 0) continue;
            } else {
                if (count < 0 || (count > 0 && !grid.IsBruteForceMovableAt(n))) continue;
            }
            Node& node = nodes_[static_cast<std::size_t>(n)];
            if (node.mark == closedMark) {
                // A closed neighbour with a lower G becomes the current node's parent; the last one in the
                // neighbour order wins. The walking search changes no G here (the neighbour's is one less).
                if (node.g < g) {
                    c.parent = n;
                    if constexpr (M == PathSearchMode::ThroughResources)
                        node.g = g - EnterCost(counts[current]);
                }
            } else if (node.mark == openMark) {
                // The test compares the two G values alone, without the cost of the step.
                if (g < node.g) {
                    node.parent = current;
                    node.g = g + EnterCost(count);
                    open_.Update(node.slot, node.g + estimateH(px + dx[k], py + dy[k]));
                }
            } else {
                node = {g + EnterCost(count), current, 0, openMark};
                node.slot = open_.Push(n, node.g + estimateH(px + dx[k], py + dy[k]));
            }
        }
    }
    return {PathStatus::LimitReached, maxExpansions, 0};
}

} // namespace game
