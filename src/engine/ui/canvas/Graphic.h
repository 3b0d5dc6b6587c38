// Base of everything the interface draws: colour, material, touch target flag, and colour fades.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/world2d/Material.h"

#include <optional>

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    MaterialPtr material = Material::Default();
    // Whether touches can land on this graphic (the event system's ray cast only sees targets).
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // The nearest enabled canvas; none outside a canvas (then nothing is drawn or hit).
    Canvas* canvas() const;

    // Tweens the alpha of `color` (images, texts); game time unless the tween says otherwise. Stopping
    // the graphic's tweens ends it.
    Tween FadeAlpha(float to, double duration);
    Tween FadeColor(Color to, double duration);

    // A second colour multiplied in, set by selectables' state tints and by CrossFade (the `color` field
    // stays the graphic's own colour, so code and tweens that change it do not fight the tints).
    Color tint() const { return tint_; }
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool IsFading() const { return fading_; }

    // What is drawn: colour x tint x the alpha of the canvas groups above.
    Color DrawColor() const;
    // The screen rectangle that masks leave visible; none when no mask applies.
    std::optional<Rect> ClipRect() const;
    // Active, in a canvas, and not entirely clipped away by masks.
    bool IsVisible() const;

    // Whether a touch at `screenPoint` lands on this graphic: a raycast target inside its rectangle and
    // inside every mask above it, with no canvas group above it that lets touches through. Hit tests ask
    // only graphics whose rectangle covers the point on screen (CanvasIndex): an override may narrow the
    // area that takes touches, not widen it.
    virtual bool Raycast(Vector2 screenPoint) const;

    void Awake() override;

protected:
    // Reserved for the canvas pass.
    friend class CanvasUpdateService;
    void StepFade(double unscaledNow, double scaledNow);

private:
    Color tint_ = Color::white();
    Color fadeFrom_ = Color::white();
    Color fadeTo_ = Color::white();
    double fadeStart_ = 0;
    float fadeDuration_ = 0;
    bool fadeRealTime_ = true;
    bool fading_ = false;
};

} // namespace engine
