// A rectangular touch shape, centred on the offset.
#pragma once

#include "engine/world2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    void LocalShape(WorldShape& shape) const override;

private:
    Vector2 size_{1, 1};
};

} // namespace engine
