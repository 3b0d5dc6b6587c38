// The path finder's route rules written out literally, to check the fast search against: node objects, an
// open set of numbered slots scanned from the first at every expansion, a closed set by cell.
#pragma once

#include "world/pathfinding/IsometricPathFinding.h"

#include <climits>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace worldtest {

// Computes a route on a game path finder's grid by plain best-first search and returns the status,
// the cells, the number of expansions and the cost. The passability and object queries and the
// estimate come from the finder itself, while the open set, closed set and parent links are kept
// here. A cell goes from unseen to open to closed and is not opened again. Ties between equal
// estimates depend on slot numbers, so the order in which slots are freed and filled is part of
// the result.
struct ReferenceResult {
    game::PathStatus status = game::PathStatus::NoPath;
    std::vector<engine::Vector2Int> path;
    int32_t expansions = 0;
    int32_t cost = 0;
};

// `weighted`: FindIsometricPathThroughObstacle; otherwise FindIsometricPath.
inline ReferenceResult ReferenceSearch(const game::IsometricPathFinding& finder, engine::Vector2Int start,
                                       engine::Vector2Int target, bool weighted, int32_t maximumLoopCount) {
    using engine::Vector2Int;
    using game::Node;
    // Step 1 (walking search only).
    if (!weighted && (!finder.IsTileMoveable(target) || !finder.IsTileMoveable(start)))
        return {game::PathStatus::EndNotMoveable, {}, 0, 0};
    // The start is tested by this rule only in the walking search, through the check above; the
    // weighted search begins from whatever cell it is given.
    auto enterable = [&](Vector2Int c) {
        return weighted ? finder.IsTileBruteForceMovable(c) : finder.IsTileMoveable(c);
    };
    // Entering a cell: 1 + 50 per object in its set.
    auto cost = [&](Vector2Int c) {
        if (!weighted) return 1;
        const game::SceneObjectSet* objects = nullptr;
        return 1 + 50 * (finder.TryGetObjectsAtTile(c, objects) ? static_cast<int32_t>(objects->size()) : 0);
    };

    std::deque<Node> storage; // nodes keep their addresses
    // The open set: numbered slots, a freed slot reused last freed first, a new slot after the last.
    std::vector<Node*> slots;
    std::vector<std::size_t> freed;
    std::map<Vector2Int, std::size_t> openSlot;
    std::map<Vector2Int, Node*> closed;
    auto addOpen = [&](Node* node) {
        std::size_t slot;
        if (!freed.empty()) {
            slot = freed.back();
            freed.pop_back();
            slots[slot] = node;
        } else {
            slot = slots.size();
            slots.push_back(node);
        }
        openSlot[node->position] = slot;
    };
    // The slot is emptied, not erased, so the other open nodes keep their numbers and their place
    // in the scan.
    auto removeOpen = [&](Node* node) {
        const std::size_t slot = openSlot.at(node->position);
        slots[slot] = nullptr;
        freed.push_back(slot);
        openSlot.erase(node->position);
    };

    storage.emplace_back(start);
    addOpen(&storage.back());
    const Vector2Int invalid{9999, 9999};
    for (int32_t loop = 0; loop < maximumLoopCount; ++loop) {
        if (openSlot.empty()) return {game::PathStatus::NoPath, {}, loop, 0};
        Node* current = nullptr;
        int32_t best = INT_MAX;
        for (Node* node : slots) {
            if (node == nullptr) continue;
            const int32_t estimate = game::IsometricPathFinding::GetTotalEstimatedCost(node, target);
            // The strict comparison leaves a tie to the lowest slot. The start's slot 0 is freed
            // before its neighbors are added, so with four enterable neighbors (x, y + 1) takes
            // slot 0 and the others 1, 2 and 3.
            if (estimate < best) {
                best = estimate;
                current = node;
            }
        }
        if (current->position == target) {
            // The cells run from the target back to the start, both included, and the target's own
            // turn is not counted as an expansion.
            ReferenceResult result{game::PathStatus::Found, {}, loop, current->G};
            for (const Node* n = current; n != nullptr; n = n->parentNode)
                result.path.push_back(n->position);
            return result;
        }
        removeOpen(current);
        closed[current->position] = current;
        const Vector2Int p = current->position;
        Vector2Int neighbors[4] = {{p.x, p.y + 1}, {p.x, p.y - 1}, {p.x - 1, p.y}, {p.x + 1, p.y}};
        for (Vector2Int& n : neighbors) {
            if (!enterable(n)) n = invalid;
        }
        for (const Vector2Int n : neighbors) {
            if (n == invalid) continue;
            const auto inClosed = closed.find(n);
            const auto inOpen = openSlot.find(n);
            // This relinks the current node, not the neighbor; with several such neighbors, the
            // last in the order above stays its parent.
            if (inClosed != closed.end() && inClosed->second->G < current->G) {
                current->parentNode = inClosed->second;
                if (weighted) inClosed->second->G = current->G - cost(current->position);
            } else if (inOpen != openSlot.end() && current->G < slots[inOpen->second]->G) {
                Node* node = slots[inOpen->second];
                node->parentNode = current;
                node->G = current->G + cost(n);
            } else if (inClosed == closed.end() && inOpen == openSlot.end()) {
                storage.emplace_back(n);
                storage.back().G = current->G + cost(n);
                storage.back().parentNode = current;
                addOpen(&storage.back());
            }
        }
    }
    return {game::PathStatus::LimitReached, {}, maximumLoopCount, 0};
}

} // namespace worldtest
