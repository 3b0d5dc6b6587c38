// Point queries over the touch shapes of the running engine.
//
// Shapes are filed by where they were at the last sync. The first query after any phase of a frame
// (and the first between frames) re-reads the shapes whose transform, or an ancestor's, changed since
// they were last read: the transform marks itself when its local values or its parent change, so the
// cost follows what moved, not how many shapes there are. Later queries in the same phase reuse that
// reading, so a shape moved after a query is found at its new place from the next phase on. Shapes added,
// enabled or reshaped are filed at the next query whatever the phase. SyncTransforms re-reads every shape
// at once, marked or not; autoSyncTransforms does so before every query (costly with many shapes).
// Contact notices come after LateUpdate's phase, with that phase's reading.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/LayerMask.h"

#include <vector>

namespace engine {

class Collider2D;

enum class QueryTriggers { Include, Ignore };

struct Physics2D {
    // Every shape containing the point, front-most first: by sorting group, layer and order of what the
    // shape's object draws, then nearer z, then the later-made object.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                    QueryTriggers triggers = QueryTriggers::Include,
                                                    int32_t layerMask = LayerMask::kDefaultQueryLayers);
    // The same into a caller's buffer (emptied first), without allocating once it is large enough.
    static void OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out,
                                QueryTriggers triggers = QueryTriggers::Include,
                                int32_t layerMask = LayerMask::kDefaultQueryLayers);
    // The front-most shape containing the point, or none.
    static Collider2D* OverlapPoint(Vector2 point, QueryTriggers triggers = QueryTriggers::Include,
                                    int32_t layerMask = LayerMask::kDefaultQueryLayers);

    static void SyncTransforms();
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);
};

} // namespace engine
