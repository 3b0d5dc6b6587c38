// Sprite renderers: world extent of the sprite and the flip the window draws.
#include "engine/world2d/SpriteRenderer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WorldPose.h"

#include <algorithm>

namespace engine {

// Works out where a sprite lies in the world and whether it appears mirrored. A flip flag and a
// negative scale on the same axis cancel out, hence the comparison of the two as booleans. The box
// from bounds() depends on the transform and on the sprite's size, pivot and flips; KeepShape
// tracks the second part, so a new input to bounds() must be added there too.
bool SpriteRenderer::IsFlippedX() const {
    return flipX != (transform().lossyScale().x < 0);
}
bool SpriteRenderer::IsFlippedY() const {
    return flipY != (transform().lossyScale().y < 0);
}

Bounds SpriteRenderer::bounds() const {
    const WorldPose pose = WorldPose::Of(transform());
    const float z = static_cast<float>(pose.tz);
    if (sprite == nullptr) return {Vector3(static_cast<float>(pose.tx), static_cast<float>(pose.ty), z), {}};
    const Vector2 size = sprite->WorldSize();
    // Flip mirrors around the pivot, so the rectangle's offset from the pivot changes side.
    float left = -sprite->pivot.x * size.x, bottom = -sprite->pivot.y * size.y;
    // With width 2 and pivot 0.25 the span is -0.5 to 1.5; flipped, left becomes -(2 - 0.5) = -1.5
    // and the span -1.5 to 0.5.
    if (flipX) left = -(size.x + left);
    if (flipY) bottom = -(size.y + bottom);
    const Vector2 corners[4] = {
        {left, bottom}, {left + size.x, bottom}, {left, bottom + size.y}, {left + size.x, bottom + size.y}};
    // Rotation can make any corner the extreme one, so all four are placed before the box is
    // taken.
    Vector2 lo = pose.Apply(corners[0]), hi = lo;
    for (int i = 1; i < 4; ++i) {
        const Vector2 p = pose.Apply(corners[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Bounds::FromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
}

bool SpriteRenderer::KeepShape() {
    const Sprite* now = sprite.get();
    const Vector2 size = now != nullptr ? now->WorldSize() : Vector2{};
    const Vector2 pivot = now != nullptr ? now->pivot : Vector2{};
    // The pointer is compared but never followed. Size and pivot are compared as well, because a
    // new sprite may sit at the address of a freed one.
    const bool same = now == keptSprite_ && size.x == keptSize_.x && size.y == keptSize_.y &&
                      pivot.x == keptPivot_.x && pivot.y == keptPivot_.y && flipX == keptFlipX_ &&
                      flipY == keptFlipY_;
    keptSprite_ = now;
    keptSize_ = size;
    keptPivot_ = pivot;
    keptFlipX_ = flipX;
    keptFlipY_ = flipY;
    return same;
}

} // namespace engine
