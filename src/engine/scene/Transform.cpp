// World and local transforms of scene objects: scale, then rotation about z, then translation.
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneChanges.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Converts points, scales and z rotations between an object's local space and the world by
// recursing through its parents, so a query costs one step per ancestor. Writes to the local
// values go through LocalVector3 and LocalFloat, which call MarkChanged only when the value
// differs; that signals the pose change and notes the move on the owning object.
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c), v.z};
}
} // namespace

LocalVector3& LocalVector3::operator=(const Vector3& value) {
    if (static_cast<const Vector3&>(*this) == value) return *this;
    Vector3::operator=(value);
    // The address tells which field was written, so only localScale adds the scaled kind.
    owner_->MarkChanged(this == &owner_->localScale);
    return *this;
}

LocalFloat& LocalFloat::operator=(float value) {
    // A NaN is a change every time: it never equals what was there.
    if (value_ == value) return *this;
    value_ = value;
    owner_->MarkChanged(false);
    return *this;
}

void Transform::MarkChanged(bool scaled) {
    detail::PosesChanged();
    owner_->NoteChange(scaled ? SceneChange::kMoved | SceneChange::kScaled : SceneChange::kMoved);
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Point (1, 0) with scale 2, rotation 90 and position (5, 0) becomes (2, 0), then (0, 2), then
    // (5, 2).
    Vector3 p = Rotate(Vector3::Scale(local, localScale), localRotationZ) + localPosition;
    return parent() ? parent()->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent() ? parent()->InverseTransformPoint(world) : world;
    // Undoes the steps in reverse order: (5, 2) goes back to (0, 2), then (2, 0), and the division
    // by scale gives (1, 0).
    p = Rotate(p - localPosition, -localRotationZ);
    // An axis scaled to 0 cannot be inverted, so it yields 0 instead of a division by zero.
    return {localScale.x != 0 ? p.x / localScale.x : 0, localScale.y != 0 ? p.y / localScale.y : 0,
            localScale.z != 0 ? p.z / localScale.z : 0};
}

Vector3 Transform::position() const {
    return parent() ? parent()->TransformPoint(localPosition) : Vector3(localPosition);
}

void Transform::SetPosition(Vector3 world) {
    localPosition = parent() ? parent()->InverseTransformPoint(world) : world;
}

Vector3 Transform::lossyScale() const {
    return parent() ? Vector3::Scale(parent()->lossyScale(), localScale) : Vector3(localScale);
}

float Transform::rotationZ() const {
    // Angles are summed without wrapping: 350 under a parent at 20 gives 370.
    return parent() ? parent()->rotationZ() + localRotationZ : localRotationZ;
}

} // namespace engine
