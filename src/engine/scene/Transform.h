// Position, scale and z rotation of a scene object, relative to its parent.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner)
        : owner_(owner) {}

    Vector3 localPosition{};
    Vector3 localScale{1, 1, 1};
    float localRotationZ = 0; // degrees, counter-clockwise

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    Vector3 position() const; // world position
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const; // world scale
    float rotationZ() const;    // world rotation in degrees
    void SetLocalScale(float uniform) { localScale = {uniform, uniform, uniform}; }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    GameObject* owner_;
};

} // namespace engine
