// Images: fill amount, native size and the drawn part of the rectangle.
#include "engine/ui/canvas/Image.h"

#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/RectTransform.h"

#include <cmath>

namespace engine {

// Sizes a picture from its sprite and works out which part of its rectangle shows. The sprite's
// size is also the preferred size, so a sprite change marks the layout again. DrawnRect first fits
// the aspect, then cuts the fill from the fitted rectangle.
void Image::OnWatchedChanged() {
    CanvasUpdateService::MarkLayoutOf(gameObject());
}

void Image::SetFillAmount(float amount) {
    // NaN fails both comparisons below and would otherwise be stored.
    if (std::isnan(amount)) return;
    fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
}

float Image::GetPreferredSize(int axis) const {
    if (!sprite) return 0;
    return axis == 0 ? sprite->size.x : sprite->size.y;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& rt = rectTransform();
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->size.x);
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->size.y);
}

Rect Image::DrawnRect() const {
    Rect r = rectTransform().rect();
    if (preserveAspect && sprite && sprite->size.x > 0 && sprite->size.y > 0 && r.width > 0 && r.height > 0) {
        const float spriteAspect = sprite->size.x / sprite->size.y;
        const float rectAspect = r.width / r.height;
        // The wider shape keeps its full width and is centred vertically. A 200x100 sprite in a
        // 100x100 rectangle gets height 50, moved up by 25.
        if (spriteAspect > rectAspect) {
            const float h = r.width / spriteAspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        } else {
            const float w = r.height * spriteAspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        }
    }
    if (type != Type::Filled) return r;
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * fillAmount_;
        // The cut keeps the origin's side fixed: width 100 at 0.25 from the right leaves the last
        // 25.
        return fillOrigin == Right ? Rect{r.xMax() - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height};
    }
    if (fillMethod == FillMethod::Vertical) {
        const float h = r.height * fillAmount_;
        return fillOrigin == Top ? Rect{r.x, r.yMax() - h, r.width, h} : Rect{r.x, r.y, r.width, h};
    }
    return r;
}

} // namespace engine
