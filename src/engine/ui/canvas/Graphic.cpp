// Graphics: draw colour, clipping, hit test and the real- or game-time colour fades of tints.
#include "engine/ui/canvas/Graphic.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiMath.h"

namespace engine {

// Combines a graphic's own colour, its tint and the groups, masks and canvas above it into what is
// drawn and what can be hit. Tweens change the own colour, while cross fades change only the tint.
// A cross fade is recorded here and registered with the canvas service, then advanced by StepFade
// until it reaches its target.
void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return rectTransform().canvas();
}

Color Graphic::DrawColor() const {
    Color c = color * tint_;
    c.a *= CanvasGroup::AlphaOf(gameObject());
    return c;
}

std::optional<Rect> Graphic::ClipRect() const {
    return RectMask2D::ClipRectFor(gameObject());
}

// With no mask above, position is not tested. Otherwise the overlap is between bounding
// rectangles, and an empty clip hides the graphic.
bool Graphic::IsVisible() const {
    if (!isActiveAndEnabled() || canvas() == nullptr) return false;
    const auto clip = ClipRect();
    if (!clip) return true;
    return clip->width > 0 && clip->height > 0 && clip->Overlaps(rectTransform().WorldRect());
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    const RectTransform& rt = rectTransform();
    // Testing in local space keeps the hit area exact for a rotated or scaled rectangle.
    const Vector3 local = rt.transform().InverseTransformPoint(screenPoint);
    if (!rt.rect().Contains(local.XY())) return false;
    if (!RectMask2D::PassesMasks(gameObject(), screenPoint)) return false;
    return CanvasGroup::AllowsRaycasts(gameObject());
}

Tween Graphic::FadeAlpha(float to, double duration) {
    Graphic* self = this;
    return Tweens::To<float>(
        this, "alpha", [self] { return self->color.a; }, [self](float v) { self->color.a = v; }, to,
        duration);
}

Tween Graphic::FadeColor(Color to, double duration) {
    Graphic* self = this;
    return Tweens::To<Color>(
        this, "color", [self] { return self->color; }, [self](const Color& v) { self->color = v; }, to,
        duration);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Without useAlpha the fade keeps the current tint alpha, so only red, green and blue move.
    if (!useAlpha) target.a = tint_.a;
    // Written as a negation so that a NaN duration also applies the target at once, which keeps
    // StepFade from dividing by zero.
    if (!(duration > 0)) {
        tint_ = target;
        fading_ = false;
        return;
    }
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeDuration_ = duration;
    fadeRealTime_ = ignoreTimeScale;
    fadeStart_ = ignoreTimeScale ? Engine::Current().unscaledTime() : Engine::Current().time();
    fading_ = true;
    CanvasUpdateService::Current().AddFade(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(tint_.WithAlpha(alpha), duration, ignoreTimeScale, true);
}

void Graphic::StepFade(double unscaledNow, double scaledNow) {
    if (!fading_) return;
    // Must be the same clock that fadeStart_ was read from. Start 10, duration 0.5 and now 10.25
    // give t = 0.5.
    const double now = fadeRealTime_ ? unscaledNow : scaledNow;
    const float t = ui::Clamp01(static_cast<float>((now - fadeStart_) / fadeDuration_));
    tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1) {
        tint_ = fadeTo_;
        fading_ = false;
    }
}

} // namespace engine
