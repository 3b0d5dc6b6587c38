// Rows and columns: sums along the main axis, maxima across it, and the shared placement rule.
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiMath.h"
#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>

namespace engine {

namespace {
// Clamp that tolerates min > max (the minimum wins), as layout sizes may disagree.
float ClampSize(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
} // namespace

// A child the group does not control reports its current size as both minimum and preferred, so it
// can neither shrink nor grow. Force expand still raises its flexible share to at least 1: its
// cell then takes spare room while the child keeps its size inside it.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = ui::Get(child.sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Needs rectChildren_ filled beforehand. With padding 20, spacing 10 and preferred sizes 50 and
// 30, the main axis gives 20 + 60 + 40 - 10 = 110 and the cross axis 50 + 20 = 70.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = Padding(axis);
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True across the layout direction: a column on axis 0 or a row on axis 1.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (const RectTransform* child : rectChildren_) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float s = axis == 0 ? child->transform().localScale.x : child->transform().localScale.y;
            min *= s;
            preferred *= s;
            // The flexible share is scaled too, so shares match the room they fill: flexible 1 at
            // scale 2 counts as 2, a surplus of 100 gives 50 per unit, and the child of size 50
            // covers 100.
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds spacing after each child, the last included; an empty group has none to take
    // back.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps the range from minimum to preferred from turning negative, which the interpolation in
    // SetChildrenAlongAxis divides by.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// The main-axis branch reads the totals that CalcAlongAxis stored for the same axis, so that call
// must come first with the same settings.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = ui::Get(rectTransform().rect().size(), axis);
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const int count = static_cast<int>(rectChildren_.size());
    auto scaleOf = [&](const RectTransform& c) {
        if (!useScale) return 1.0f;
        return axis == 0 ? c.transform().localScale.x : c.transform().localScale.y;
    };

    if (alongOtherAxis) {
        const float innerSize = size - Padding(axis);
        for (int k = 0; k < count; ++k) {
            RectTransform& child =
                *rectChildren_[static_cast<std::size_t>(reverseArrangement ? count - 1 - k : k)];
            float min = 0, preferred = 0, flexible = 0;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = scaleOf(child);
            // With size 200, padding 20, minimum 50 and preferred 100, an inflexible child gets
            // 100 and a flexible one the whole inner 180.
            const float required = ClampSize(innerSize, min, flexible > 0 ? size : preferred);
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                // The child keeps its size and is aligned in its cell: a cell of 180, a child of
                // 100 and an alignment of 0.5 shift it by 40.
                const float offsetInCell = (required - ui::Get(child.sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding->left : padding->top;
    float flexibleMultiplier = 0;
    const float surplus = size - totalPreferred_[axis];
    if (surplus > 0) {
        if (totalFlexible_[axis] == 0) {
            // Nothing can grow, so the children move as one block by the alignment. Padding is
            // taken off because GetStartOffset adds it again.
            pos = GetStartOffset(axis, totalPreferred_[axis] - Padding(axis));
        } else {
            // A size of 300 with a preferred total of 200 and a flexible total of 2 gives each
            // flexible unit 50.
            flexibleMultiplier = surplus / totalFlexible_[axis];
        }
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero; a factor of 0 then leaves the children at their minimum.
    if (totalMin_[axis] != totalPreferred_[axis]) {
        // With totals 100 and 200, a size of 150 gives 0.5, so a child between 40 and 80 gets 60.
        // Below the minimum total the factor stays 0 and the children overflow.
        minMaxLerp = ui::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
    }
    for (int k = 0; k < count; ++k) {
        RectTransform& child =
            *rectChildren_[static_cast<std::size_t>(reverseArrangement ? count - 1 - k : k)];
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = scaleOf(child);
        const float childSize = ui::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - ui::Get(child.sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell, scale);
        }
        // The size handed to the child is unscaled, but the room it takes up is scaled.
        pos += childSize * scale + spacing;
    }
}

} // namespace engine
