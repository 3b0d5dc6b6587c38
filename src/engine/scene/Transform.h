// Position, scale and z rotation of a scene object, relative to its parent; writes of them are change marks.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/WorldPose.h"

#include <cstdint>

namespace engine {

class GameObject;
class Transform;

// A local vector of a transform, read and written like a Vector3. Giving it a different whole value
// (`localPosition = v`, `+=`, `-=`) marks the transform changed for the systems that keep what it places
// (the shapes' filing, the interface's hit areas), so they re-read only what moved. Writing one member in
// place (`localPosition.x = 1`) is not seen: write the whole value, or call Transform::MarkChanged after.
// Debug builds find shapes moved that way and say so.
class LocalVector3 : public Vector3 {
public:
    LocalVector3(Transform& owner, Vector3 value)
        : Vector3(value)
        , owner_(&owner) {}
    // A copy would write into the wrong transform; the value converts to a Vector3 instead.
    LocalVector3(const LocalVector3&) = delete;
    LocalVector3& operator=(const LocalVector3& other) { return *this = static_cast<const Vector3&>(other); }
    LocalVector3& operator=(const Vector3& value);
    LocalVector3& operator+=(Vector3 d) { return *this = *this + d; }
    LocalVector3& operator-=(Vector3 d) { return *this = *this - d; }

private:
    Transform* owner_;
};

// A local angle of a transform in degrees, read and written like a float; a different value marks it.
class LocalFloat {
public:
    LocalFloat(Transform& owner, float value)
        : value_(value)
        , owner_(&owner) {}
    LocalFloat(const LocalFloat&) = delete;
    LocalFloat& operator=(const LocalFloat& other) { return *this = other.value_; }
    LocalFloat& operator=(float value);
    LocalFloat& operator+=(float d) { return *this = value_ + d; }
    LocalFloat& operator-=(float d) { return *this = value_ - d; }
    operator float() const { return value_; } // NOLINT: reads as the plain value

private:
    float value_;
    Transform* owner_;
};

class Transform {
public:
    explicit Transform(GameObject* owner)
        : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    LocalVector3 localPosition{*this, {}};
    LocalVector3 localScale{*this, {1, 1, 1}};
    LocalFloat localRotationZ{*this, 0}; // degrees, counter-clockwise

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    Vector3 position() const; // world position
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const; // world scale
    float rotationZ() const;    // world rotation in degrees
    void SetLocalScale(float uniform) { localScale = {uniform, uniform, uniform}; }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Tells the systems that keep what this transform (and everything below it) places that it moved;
    // the writes above do it themselves. `scaled`: the scale changed too (layouts that size by scale).
    void MarkChanged(bool scaled = true);

private:
    friend struct WorldPose;
    GameObject* owner_;
    // What WorldPose::Of composed for this transform while a PoseCacheScope stood, and in which of them.
    mutable WorldPose keptPose_;
    mutable uint32_t keptGeneration_ = 0;
};

} // namespace engine
