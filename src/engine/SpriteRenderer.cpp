// Sprite renderers: world extent of the sprite and the flip the window draws.
#include "engine/SpriteRenderer.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

bool SpriteRenderer::IsFlippedX() const { return flipX != (transform().lossyScale().x < 0); }
bool SpriteRenderer::IsFlippedY() const { return flipY != (transform().lossyScale().y < 0); }

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    if (sprite == nullptr) return {t.position(), {}};
    const Vector2 size = sprite->WorldSize();
    // Flip mirrors around the pivot, so the rectangle's offset from the pivot changes side.
    float left = -sprite->pivot.x * size.x, bottom = -sprite->pivot.y * size.y;
    if (flipX) left = -(size.x + left);
    if (flipY) bottom = -(size.y + bottom);
    const Vector3 corners[4] = {{left, bottom, 0},
                                {left + size.x, bottom, 0},
                                {left, bottom + size.y, 0},
                                {left + size.x, bottom + size.y, 0}};
    Bounds box{t.TransformPoint(corners[0]), {}};
    for (int i = 1; i < 4; ++i) box.Encapsulate(t.TransformPoint(corners[i]));
    return box;
}

} // namespace engine
