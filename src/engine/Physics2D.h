// Point queries over the touch shapes of the running engine.
//
// Shapes are filed by where they were at the last sync. The world syncs every shape before the frame's
// input is delivered and again after LateUpdate (for contact notices); a shape that was added, enabled or
// reshaped is filed at the next query. A shape moved in the middle of a frame is found at its new place
// from the next sync: call SyncTransforms after moving shapes between frames, or turn on
// autoSyncTransforms to sync before every query (costly with many shapes).
#pragma once

#include "engine/LayerMask.h"
#include "engine/Vector2.h"

#include <vector>

namespace engine {

class Collider2D;

enum class QueryTriggers { Include, Ignore };

struct Physics2D {
    // Every shape containing the point, front-most first: by sorting group, layer and order of what the
    // shape's object draws, then nearer z, then the later-made object.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, QueryTriggers triggers = QueryTriggers::Include,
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
