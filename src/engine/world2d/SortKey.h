// Front-to-back order of drawn pieces and touch shapes: sorting groups, layer, order, depth, creation.
#pragma once

#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Renderer;

struct SortKey {
    // (sorting-layer index, order) from the outermost enclosing sorting group down to the piece itself.
    std::vector<std::pair<int, int>> path;
    float z = 0;      // world depth: smaller is nearer
    int sequence = 0; // instance id: of equals, the later-made one is in front

    static SortKey ForRenderer(const Renderer& renderer);
    // For a shape's object: its sorting groups, then the renderer on the object, else the first active
    // renderer under it, else "Default" order 0; depth is the object's own.
    static SortKey ForObject(const GameObject& object);

    // True when a is drawn in front of b.
    static bool InFront(const SortKey& a, const SortKey& b);
};

} // namespace engine
