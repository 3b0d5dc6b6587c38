// The A* search over a walkable grid: its fixed node choice, ties and re-parenting rules,
// on flat arrays kept from one search to the next.
#pragma once

#include "engine/math/Vector2Int.h"
#include "world/pathfinding/PathOpenSet.h"

#include <cstdint>
#include <vector>

namespace game {

class WalkableGrid;

// Which search: walking over free cells, or the weighted one that may pass resources.
enum class PathSearchMode {
    Walk,             // ends and steps must be free; every step costs 1
    ThroughResources, // ends unchecked; steps may enter cells holding only resources, at 1 + 50 per object
};

// How a search ended. Callers get an empty list for every end but Found; the reason is kept apart so
// callers and tests can tell a spent budget from a missing route.
enum class PathStatus {
    Found,
    EndNotMoveable, // walking search: the start or the target is not walkable and free
    NoPath,         // the open set ran empty: no route exists
    LimitReached,   // the expansion budget ran out first
};

struct PathSearchReport {
    PathStatus status = PathStatus::NoPath;
    int32_t expansions = 0; // nodes moved to the closed set
    int32_t cost = 0;       // G of the target node when found
};

class PathSearch {
public:
    // Runs one search from start to target with at most maxExpansions rounds. When found, `path` is cleared
    // and filled from the target back to the start, both included; otherwise `path` is left alone.
    PathSearchReport Run(const WalkableGrid& grid, engine::Vector2Int start, engine::Vector2Int target,
                         PathSearchMode mode, int32_t maxExpansions, std::vector<engine::Vector2Int>& path);

private:
    // 16 bytes: what one neighbour test reads sits in one place.
    struct Node {
        int32_t g = 0;
        int32_t parent = -1; // padded index, -1 for the start
        uint32_t slot = 0;   // its slot in the open set while it is open
        uint32_t mark = 0;   // the open or closed mark of the search that last saw it
    };
    template <PathSearchMode M>
    PathSearchReport Search(const WalkableGrid& grid, int32_t start, engine::Vector2Int target,
                            int32_t maxExpansions, std::vector<engine::Vector2Int>& path);
    // Marks of the previous searches stay in place: a cell is open when its mark is the open mark of
    // this search and closed when it is the closed mark, so nothing is cleared between searches.
    void BeginSearch(int32_t cellCount);

    std::vector<Node> nodes_; // per padded cell
    uint32_t openMark_ = 0;
    PathOpenSet open_;
};

} // namespace game
