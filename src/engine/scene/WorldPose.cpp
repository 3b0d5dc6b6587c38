// Composing transforms the way Transform::TransformPoint applies them: scale, rotate about z, translate.
#include "engine/scene/WorldPose.h"

#include "engine/scene/Transform.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

WorldPose WorldPose::Local(const Transform& t) {
    WorldPose local;
    double cs = 1, sn = 0;
    if (t.localRotationZ != 0) {
        const double r = t.localRotationZ * std::numbers::pi / 180.0;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    local.a = cs * t.localScale.x;
    local.b = -sn * t.localScale.y;
    local.c = sn * t.localScale.x;
    local.d = cs * t.localScale.y;
    local.tx = t.localPosition.x;
    local.ty = t.localPosition.y;
    local.sz = t.localScale.z;
    local.tz = t.localPosition.z;
    local.scaleX = t.localScale.x;
    local.scaleY = t.localScale.y;
    return local;
}

namespace {
// Scopes standing now, and the generation of what they keep: a transform's kept pose holds while its
// generation is the current one. 0 is never a generation.
int scopes = 0;
uint32_t generation = 0;

void NextGeneration() {
    if (++generation == 0) generation = 1;
}
} // namespace

PoseCacheScope::PoseCacheScope() {
    if (scopes++ == 0) NextGeneration();
}

PoseCacheScope::~PoseCacheScope() {
    --scopes;
}

void detail::PosesChanged() {
    if (scopes > 0) NextGeneration();
}

WorldPose WorldPose::Of(const Transform& t) {
    const Transform* parent = t.parent();
    if (scopes == 0) return parent == nullptr ? Local(t) : Of(*parent).Then(Local(t));
    if (t.keptGeneration_ == generation) return t.keptPose_;
    t.keptPose_ = parent == nullptr ? Local(t) : Of(*parent).Then(Local(t));
    t.keptGeneration_ = generation;
    return t.keptPose_;
}

WorldPose WorldPose::Then(const WorldPose& m) const {
    WorldPose o;
    o.a = a * m.a + b * m.c;
    o.b = a * m.b + b * m.d;
    o.c = c * m.a + d * m.c;
    o.d = c * m.b + d * m.d;
    o.tx = a * m.tx + b * m.ty + tx;
    o.ty = c * m.tx + d * m.ty + ty;
    o.sz = sz * m.sz;
    o.tz = sz * m.tz + tz;
    o.scaleX = scaleX * m.scaleX;
    o.scaleY = scaleY * m.scaleY;
    return o;
}

} // namespace engine
