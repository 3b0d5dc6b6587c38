// Base of the 2-D touch shapes: offset, trigger flag, world extent and point test.
//
// Shapes live in the object's space: the transform's scale, rotation and position carry them into the
// world. Point queries and contact notices see shapes as they were at the last sync (see Physics2D);
// OverlapPoint and bounds on one shape always read its transform now.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/WorldPose.h"

#include <vector>

namespace engine {

class Rigidbody2D;

// A shape placed in the world: a circle, or a closed polygon (a box is one of four corners).
struct WorldShape {
    enum class Kind { Circle, Polygon } kind = Kind::Polygon;
    Vector2 center;
    float radius = 0;
    std::vector<Vector2> points;
    Bounds bounds;
    float z = 0;

    bool Contains(Vector2 p) const;
    bool Overlaps(const WorldShape& other) const;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // Triggers take part in contact notices and, unless a query skips them, in point queries.
    bool isTrigger = false;

    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);

    // The shape where the transform puts it now.
    WorldShape ComputeWorldShape() const;
    // The shape placed by a given pose, reusing `shape`'s buffers.
    void BuildWorldShape(WorldShape& shape, const WorldPose& pose) const;
    Bounds bounds() const { return ComputeWorldShape().bounds; }
    bool OverlapPoint(Vector2 world) const;
    // The body among this object and its parents: contacts are reported only for shapes of a body.
    Rigidbody2D* attachedRigidbody() const;

    // Subclasses that override these call them: they list the component with its world.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses report every change of their geometry so the query world re-files the shape.
    void ShapeChanged();
    // Fills the shape in the object's local space (offset included).
    virtual void LocalShape(WorldShape& shape) const = 0;

private:
    friend class PhysicsWorld2D;
    Vector2 offset_;
    int slot_ = -1; // index in the query world while registered
};

} // namespace engine
