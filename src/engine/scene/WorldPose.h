// A transform's whole parent chain composed into one 2-D affine map (plus depth), so many points can be
// placed with one walk up the tree, and "did it move" is one comparison.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Transform;

// x' = a x + b y + tx, y' = c x + d y + ty, z' = sz z + tz; scaleX and scaleY are the lossy scale.
struct WorldPose {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;
    double scaleX = 1, scaleY = 1;

    bool operator==(const WorldPose&) const = default;

    // Where the transform puts its object's space now.
    static WorldPose Of(const Transform& transform);
    // The transform's own local values alone, for composing a branch top-down: Of(child) is
    // Of(parent).Then(Local(child)).
    static WorldPose Local(const Transform& transform);
    // `child` placed in this pose's space.
    WorldPose Then(const WorldPose& child) const;

    Vector2 Apply(Vector2 p) const {
        return {static_cast<float>(a * p.x + b * p.y + tx), static_cast<float>(c * p.x + d * p.y + ty)};
    }
};

// While one stands, Of() keeps the pose it composes for each transform, so a pass that reads the poses of
// many objects (the renderers' view test, every frame) composes each parent once instead of once per
// object below it. Any write of a transform's local values through its setters and any re-parenting made
// while it stands discards what was kept, so Of answers exactly what it would compute without one. For
// passes that read: a member written in place (`localPosition.x = 1`) is not seen, as by every cache.
class PoseCacheScope {
public:
    PoseCacheScope();
    ~PoseCacheScope();
    PoseCacheScope(const PoseCacheScope&) = delete;
    PoseCacheScope& operator=(const PoseCacheScope&) = delete;
};

namespace detail {
// A transform changed or moved in the tree: what the standing scope kept may be wrong now.
void PosesChanged();
} // namespace detail

} // namespace engine
