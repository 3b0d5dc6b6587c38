// A round touch shape around the offset; an unevenly scaled circle keeps the larger scale.
#pragma once

#include "engine/world2d/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void LocalShape(WorldShape& shape) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
