// A touch shape bounded by one closed path of points (convex or not); fewer than three points contain
// nothing.
#pragma once

#include "engine/world2d/Collider2D.h"

#include <vector>

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void LocalShape(WorldShape& shape) const override;

private:
    // A unit square until set, as a fresh shape needs some extent.
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace engine
