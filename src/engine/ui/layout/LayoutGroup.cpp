// Shared layout-group work: gathering the children and placing one child along an axis.
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/UiComponents.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiMath.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace engine {

// Supplies what concrete groups build on: a filtered child list, stored totals for each axis, and
// the step from an offset inside the group to an anchored position. The horizontal calculation
// refills the list, and the later steps of a pass reuse it, so it has to run first. Enabling a
// group enters it in the canvas service's layout pass and disabling takes it out.
RectTransform& LayoutGroup::rectTransform() const {
    return RectTransform::Of(gameObject());
}

void LayoutGroup::OnWatchedChanged() {
    CanvasUpdateService::MarkLayoutOf(gameObject());
}

void LayoutGroup::Awake() {
    RectTransform::Of(gameObject());
}

// Advancing generation_ makes the next pass rewrite the children even if their places look
// unchanged.
void LayoutGroup::OnEnable() {
    SetDirty();
    CanvasUpdateService::Current().RegisterLayout(this);
}

void LayoutGroup::OnDisable() {
    // Looks the service up and tests for null, so disabling also works when there is none.
    if (auto* service = Engine::Current().FindService<CanvasUpdateService>()) service->UnregisterLayout(this);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Plain pointers that own nothing; they are gathered anew each time, so removed or hidden
    // children drop out.
    rectChildren_.clear();
    for (const auto& child : gameObject()->children()) {
        if (child->IsMarkedForDestroy() || !child->activeInHierarchy()) continue;
        auto* rt = ui::Find<RectTransform>(child.get());
        if (rt == nullptr || LayoutUtility::IgnoresLayout(*rt)) continue;
        rectChildren_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// With 300 available, 100 required, padding of 10 on each side and an alignment of 0.5, the
// surplus is 180 and the start 10 + 90 = 100. A negative surplus moves the start back, so content
// that is too large overflows according to the alignment.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + Padding(axis);
    const float available = ui::Get(rectTransform().rect().size(), axis);
    const float surplus = available - required;
    return (axis == 0 ? padding->left : padding->top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor) {
    SetChildAlongAxis(child, axis, pos, ui::Get(child.sizeDelta(), axis), scaleFactor);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                    float scaleFactor) {
    // Children hang from the group's upper-left corner: x grows rightwards, y downwards.
    const float pivot = ui::Get(child.pivot(), axis);
    const float anchor = axis == 0 ? 0.0f : 1.0f;
    // Converts the near edge to the pivot point. On the vertical axis, pos 10, size 40, pivot 0.25
    // and scale 1 give -10 - 30 = -40.
    const float anchored =
        axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1 - pivot) * scaleFactor;
    child.DriveAxis(this, generation_, axis, anchor, anchored, size);
}

} // namespace engine
