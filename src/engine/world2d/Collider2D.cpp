// Touch shapes: local geometry carried into the world by one composed transform, and the exact tests.
#include "engine/world2d/Collider2D.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/CircleCollider2D.h"
#include "engine/world2d/PhysicsWorld2D.h"
#include "engine/world2d/PolygonCollider2D.h"
#include "engine/world2d/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Builds world-space circles and polygons from the colliders' local geometry and tests them for
// points and overlaps. Each collider type fills in its local shape, BuildWorldShape moves it by a
// pose and computes its bounds, and WorldShape's tests use those bounds to reject early. Setters
// only mark a registered shape dirty in PhysicsWorld2D, while OverlapPoint rebuilds the shape on
// each call. Enabling or disabling a body also marks the shapes beneath it. The signs of the cross
// product here tell on which side of a line a point lies.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool SegmentsIntersect(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    const float d1 = Cross(q1, q2, p1), d2 = Cross(q1, q2, p2), d3 = Cross(p1, p2, q1),
                d4 = Cross(p1, p2, q2);
    // Strictly opposite signs on both segments mean a true crossing; a zero falls through to the
    // touching cases below.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto onSegment = [](Vector2 a, Vector2 b, Vector2 p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
               p.y <= std::max(a.y, b.y);
    };
    // A zero product puts the endpoint on the other segment's line, and the box test then decides
    // whether it is within the segment. Shapes that merely touch therefore count as overlapping.
    return (d1 == 0 && onSegment(q1, q2, p1)) || (d2 == 0 && onSegment(q1, q2, p2)) ||
           (d3 == 0 && onSegment(p1, p2, q1)) || (d4 == 0 && onSegment(p1, p2, q2));
}

float SqrDistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a, ap = p - a;
    const float len = ab.SqrMagnitude();
    // Here len is the squared length. Repeated points make it zero, and t = 0 then measures to a
    // instead of dividing by zero. For a (0,0), b (4,0), p (6,3), t is 24/16 = 1.5, clamped to 1,
    // giving a squared distance of 13.
    float t = len > 0 ? (ap.x * ab.x + ap.y * ab.y) / len : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).SqrMagnitude();
}

bool CircleTouchesPolygon(const WorldShape& circle, const WorldShape& poly) {
    // Catches a circle wholly inside the polygon, which may be too far from every edge for the
    // loop to find. The opposite case, a polygon inside the circle, is found by its edges.
    if (poly.Contains(circle.center)) return true;
    const float r2 = circle.radius * circle.radius;
    const std::size_t n = poly.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (SqrDistanceToSegment(circle.center, poly.points[i], poly.points[(i + 1) % n]) <= r2) return true;
    }
    return false;
}

} // namespace

bool WorldShape::Contains(Vector2 p) const {
    if (!bounds.Contains(p)) return false;
    if (kind == Kind::Circle) return (p - center).SqrMagnitude() <= radius * radius;
    if (points.size() < 3) return false;
    // Even-odd crossings of a ray to +x: works for concave paths too.
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[i], b = points[j];
        // Counting only one end as above the ray makes a vertex at exactly p.y count consistently
        // for both its edges. It also skips level edges, so the division below never has a zero
        // divisor.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
            // For a square from (0,0) to (2,2) and p (1,1), only the right edge at x = 2 flips the
            // flag, so the point is inside.
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

bool WorldShape::Overlaps(const WorldShape& o) const {
    if (!bounds.Intersects2D(o.bounds)) return false;
    if (kind == Kind::Circle && o.kind == Kind::Circle) {
        const float r = radius + o.radius;
        return (center - o.center).SqrMagnitude() <= r * r;
    }
    if (kind == Kind::Circle) return o.points.size() >= 3 && CircleTouchesPolygon(*this, o);
    if (o.kind == Kind::Circle) return points.size() >= 3 && CircleTouchesPolygon(o, *this);
    if (points.size() < 3 || o.points.size() < 3) return false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % points.size()];
        for (std::size_t k = 0; k < o.points.size(); ++k) {
            if (SegmentsIntersect(a, b, o.points[k], o.points[(k + 1) % o.points.size()])) return true;
        }
    }
    // With no edges meeting, the shapes are either apart or one encloses the other, so testing one
    // vertex of each is enough.
    return Contains(o.points.front()) || o.Contains(points.front());
}

Collider2D::~Collider2D() {
    // A slot of 0 or more means the world still lists this collider, and the entry must go before
    // the pointer dangles. The derived part is already destroyed here, so LocalShape can no longer
    // be called.
    if (slot_ >= 0 && Engine::HasCurrent()) {
        if (auto* world = Engine::Current().FindService<PhysicsWorld2D>()) world->Remove(this);
    }
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    // An unregistered shape has no entry to refresh; enabling it later files it with its current
    // geometry.
    if (slot_ < 0 || !Engine::HasCurrent()) return;
    if (auto* world = Engine::Current().FindService<PhysicsWorld2D>()) world->MarkDirty(this);
}

WorldShape Collider2D::ComputeWorldShape() const {
    WorldShape shape;
    BuildWorldShape(shape, WorldPose::Of(transform()));
    return shape;
}

void Collider2D::BuildWorldShape(WorldShape& shape, const WorldPose& now) const {
    // Rewrites the local geometry first, so a reused buffer does not have the pose applied twice.
    LocalShape(shape);
    shape.z = static_cast<float>(now.tz);
    if (shape.kind == WorldShape::Kind::Circle) {
        shape.center = now.Apply(shape.center);
        // Absolute values keep the radius positive under mirroring: radius 0.5 with scale (-3, 2)
        // becomes 1.5.
        shape.radius *= static_cast<float>(std::max(std::fabs(now.scaleX), std::fabs(now.scaleY)));
        const Vector3 r{shape.radius, shape.radius, 0};
        shape.bounds = Bounds::FromMinMax(Vector3(shape.center) - r, Vector3(shape.center) + r);
    } else {
        for (Vector2& p : shape.points)
            p = now.Apply(p);
        if (shape.points.empty()) {
            // A polygon without points still gets a zero-size extent at its offset; the tests
            // reject it for having fewer than three points.
            shape.bounds = {Vector3(now.Apply(offset_)), {}};
        } else {
            Vector2 lo = shape.points.front(), hi = lo;
            for (const Vector2& p : shape.points) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            shape.bounds = Bounds::FromMinMax(Vector3(lo), Vector3(hi));
        }
    }
    shape.bounds.center.z = shape.z;
}

bool Collider2D::OverlapPoint(Vector2 world) const {
    return ComputeWorldShape().Contains(world);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The search starts at the collider's own object, so the nearest enabled body wins. A disabled
    // one is passed over and a body further up may be returned instead.
    for (const GameObject* go = gameObject(); go != nullptr; go = go->parent()) {
        auto* body = go->GetComponent<Rigidbody2D>();
        if (body != nullptr && body->enabled()) return body;
    }
    return nullptr;
}

void Collider2D::OnEnable() {
    Engine::Current().Service<PhysicsWorld2D>().Add(this);
}

void Collider2D::OnDisable() {
    if (auto* world = Engine::Current().FindService<PhysicsWorld2D>()) world->Remove(this);
}

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::LocalShape(WorldShape& shape) const {
    const Vector2 h = size_ * 0.5f, o = offset();
    shape.kind = WorldShape::Kind::Polygon;
    // The corners must follow the outline, since the tests join each point to the next and the
    // last to the first.
    shape.points = {
        {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
}

void CircleCollider2D::SetRadius(float radius) {
    // The tests square the radius, so a negative value would act like a positive one; it becomes
    // zero instead.
    radius_ = radius < 0 ? 0 : radius;
    ShapeChanged();
}

void CircleCollider2D::LocalShape(WorldShape& shape) const {
    shape.kind = WorldShape::Kind::Circle;
    shape.points.clear();
    shape.center = offset();
    shape.radius = radius_;
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::LocalShape(WorldShape& shape) const {
    shape.kind = WorldShape::Kind::Polygon;
    // Works on a copy, leaving points_ free of the offset so that a later SetOffset does not add
    // to an earlier one.
    shape.points.assign(points_.begin(), points_.end());
    for (Vector2& p : shape.points)
        p += offset();
}

namespace {
// Toggling a body can change what attachedRigidbody returns for shapes below it even though
// nothing moved, so they are marked explicitly.
void MarkShapesUnder(GameObject* go) {
    if (go == nullptr || !Engine::HasCurrent()) return;
    auto* world = Engine::Current().FindService<PhysicsWorld2D>();
    if (world == nullptr) return;
    for (Collider2D* c : go->GetComponentsInChildren<Collider2D>(true))
        world->MarkDirty(c);
}
} // namespace

void Rigidbody2D::OnEnable() {
    MarkShapesUnder(gameObject());
}
void Rigidbody2D::OnDisable() {
    MarkShapesUnder(gameObject());
}

} // namespace engine
