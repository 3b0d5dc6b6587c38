// An interface picture: sprite, how it fills its rectangle (simple, sliced, tiled, filled) and aspect.
#pragma once

#include "engine/base/Watched.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/world2d/Sprite.h"

namespace engine {

class Image : public Graphic, public ILayoutElement, protected WatchedOwner {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins: horizontal Left 0 / Right 1; vertical Bottom 0 / Top 1; radial starts at
    // Bottom 0, Right 1, Top 2, Left 3 (Radial90: the corner BottomLeft 0, TopLeft 1, TopRight 2, BottomRight
    // 3).
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    // Its size is the image's preferred size: a new sprite lays out again what the image feeds.
    Watched<SpritePtr> sprite{this};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number leaves the fill unchanged.
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();
    // The part of the rectangle (in its own space) that shows: the whole rectangle, fitted to the
    // sprite's aspect when preserveAspect, and cut to the fill for horizontal and vertical fills. Radial
    // fills show the whole rectangle here; the drawer cuts the wedge with fillAmount and fillOrigin.
    Rect DrawnRect() const;

    float GetMinSize(int) const override { return 0; }
    float GetPreferredSize(int axis) const override;
    float GetFlexibleSize(int) const override { return -1; }

protected:
    void OnWatchedChanged() override;

private:
    float fillAmount_ = 1;
};

} // namespace engine
