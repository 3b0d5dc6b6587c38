// Base of the layout groups: padding, child alignment, the laid-out children and their summed sizes.
#pragma once

#include "engine/base/Watched.h"
#include "engine/math/RectOffset.h"
#include "engine/scene/Component.h"
#include "engine/ui/canvas/TextAnchor.h"
#include "engine/ui/layout/ILayoutElement.h"

#include <cstdint>
#include <vector>

namespace engine {

class RectTransform;

// A group places its active children (those not ignoring layout) and reports their combined size to
// its own parent. It runs in the canvas pass of every frame while enabled, and writes a child only when
// the child's place changes, so a child added, removed, shown or hidden is laid out again in that pass.
// Its settings are watched: a change lays the group out again at the next pass.
class LayoutGroup : public Component,
                    public ILayoutElement,
                    public ILayoutController,
                    protected WatchedOwner {
public:
    Watched<RectOffset> padding{this};
    Watched<TextAnchor> childAlignment{this, TextAnchor::UpperLeft};

    // Rewrites every child at the next pass even where nothing changed.
    void SetDirty() { ++generation_; }

    void CalculateLayoutInputHorizontal() override;
    float GetMinSize(int axis) const override { return totalMin_[axis]; }
    float GetPreferredSize(int axis) const override { return totalPreferred_[axis]; }
    float GetFlexibleSize(int axis) const override { return totalFlexible_[axis]; }

    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    RectTransform& rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnWatchedChanged() override;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const { return AlignmentOnAxis(childAlignment, axis); }
    // Places a child from the group's upper-left corner; the first form keeps the child's own size.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1);
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor);
    float Padding(int axis) const { return axis == 0 ? padding->horizontal() : padding->vertical(); }

    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
    uint64_t generation_ = 0;
};

} // namespace engine
