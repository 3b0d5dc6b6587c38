// Front-to-back order of drawn pieces and touch shapes: sorting groups, layer, order, depth, creation.
#pragma once

#include "engine/math/Vector3.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Renderer;

struct SortKey {
    // (sorting-layer index, order) from the outermost enclosing sorting group down to the piece itself.
    std::vector<std::pair<int, int>> path;
    // For each level of `path`, where that group or piece stands along the render world's sort axis: of
    // equal layer and order, the one farther along it is behind. All zero while the axis is zero.
    std::vector<float> along;
    float z = 0;      // world depth: smaller is nearer
    int sequence = 0; // instance id: of equals, the later-made one is in front

    static SortKey ForRenderer(const Renderer& renderer);
    // For a shape's object: its sorting groups, then the renderer on the object, else the first active
    // renderer under it, else "Default" order 0; depth is the object's own.
    static SortKey ForObject(const GameObject& object);
    // For a piece that draws at its own layer and order on `object` (a world canvas): the object's
    // sorting groups, then that layer and order; depth and place along the axis are the object's.
    static SortKey ForPiece(const GameObject& object, const std::string& sortingLayerName, int sortingOrder);

    // Where a position stands along the sort axis of the current engine's render world.
    static float Along(const Vector3& position);

    // True when a is drawn in front of b.
    static bool InFront(const SortKey& a, const SortKey& b);
};

} // namespace engine
