// Draws one sprite at its object: colour tint, material, flip, sorting layer and order.
#pragma once

#include "engine/math/Color.h"
#include "engine/world2d/Material.h"
#include "engine/world2d/Renderer.h"
#include "engine/world2d/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpritePtr sprite;
    Color color = Color::white();
    MaterialPtr material = Material::Default();
    bool flipX = false;
    bool flipY = false;

    // What is drawn is mirrored by a flip flag or by a negative world scale on that axis (not both).
    bool IsFlippedX() const;
    bool IsFlippedY() const;

    // The sprite's rectangle around its pivot, scaled, rotated and placed by the object's transform;
    // without a sprite, an empty box at the object's position.
    Bounds bounds() const override;
    bool HasContent() const override { return sprite != nullptr; }

protected:
    bool KeepShape() override;

private:
    // What bounds() read at the visibility pass's last computation.
    const Sprite* keptSprite_ = nullptr;
    Vector2 keptSize_{};
    Vector2 keptPivot_{};
    bool keptFlipX_ = false;
    bool keptFlipY_ = false;
};

} // namespace engine
