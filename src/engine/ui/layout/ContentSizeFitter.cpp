// Content-size fitting: the object's size along an axis follows its own layout sizes.
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace engine {

// Sets the object's size on an axis from its own minimum or preferred layout size. Enabling
// registers it with the CanvasUpdateService, and both layout steps go through Fit, one axis each.
// Changing a fit mode only marks the layout and resizes nothing at once.
void ContentSizeFitter::OnWatchedChanged() {
    CanvasUpdateService::MarkLayoutOf(gameObject());
}

void ContentSizeFitter::Awake() {
    RectTransform::Of(gameObject());
}

void ContentSizeFitter::OnEnable() {
    SetDirty();
    CanvasUpdateService::Current().RegisterLayout(this);
}

void ContentSizeFitter::OnDisable() {
    // The service is looked up and may be absent, in which case there is nothing to unregister
    // from.
    if (auto* service = Engine::Current().FindService<CanvasUpdateService>()) service->UnregisterLayout(this);
}

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform& rt = RectTransform::Of(gameObject());
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    rt.DriveSize(this, generation_, axis, size);
}

} // namespace engine
