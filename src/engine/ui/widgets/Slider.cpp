// Sliders: clamping and rounding, the fill and handle placement, and setting the value by touch.
#include "engine/ui/widgets/Slider.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/canvas/UiMath.h"
#include "engine/ui/events/PointerEventData.h"

#include <cmath>

namespace engine {

// Keeps one value inside a range and mirrors it in the anchors of a fill and a handle. Every value
// change ends in Set, which clamps, stores, redraws and then notifies; touches reach it through
// UpdateDrag as a 0..1 position. The last drawn state is kept in shown_, so LateUpdate redraws
// only when a public field or the value has moved away from it.
float Slider::Clamp(float v) const {
    // A NaN request falls back to the current value, so Set sees no change.
    if (std::isnan(v)) v = value_;
    // The minimum may be above the maximum, but std::clamp needs ordered bounds.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    if (next == value_) return;
    value_ = next;
    // Stored and drawn before the event, so listeners see the slider already at its new value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) return;
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value itself did not move, yet its place in the range did: 5 is
    // halfway in 0..10 but a third of the way in 2..11.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide zero by zero. A reversed one works: 2.5 in 10..0 gives -7.5 /
    // -10 = 0.75.
    if (minValue_ == maxValue_) return 0;
    return ui::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float v) {
    SetValue(ui::Lerp(minValue_, maxValue_, ui::Clamp01(v)));
}

void Slider::UpdateVisuals() {
    const float nv = normalizedValue();
    const int axis = Axis();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        auto* image = fill->gameObject()->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            // The anchors stay at full size in this case, as the image itself cuts the fill.
            image->SetFillAmount(nv);
        } else if (Reversed()) {
            // At 0.25 the fill covers 0.75..1, growing from the far end.
            ui::Set(lo, axis, 1 - nv);
        } else {
            ui::Set(hi, axis, nv);
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        const float at = Reversed() ? 1 - nv : nv;
        // Equal anchors pin the handle to one point along the axis while it still spans the other
        // axis.
        ui::Set(lo, axis, at);
        ui::Set(hi, axis, at);
        handle->SetAnchors(lo, hi);
    }
    shown_ = {fillRect.Get(), handleRect.Get(), nv, direction};
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    const Shown now{fillRect.Get(), handleRect.Get(), normalizedValue(), direction};
    if (!(now == shown_)) UpdateVisuals();
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The handle's parent is preferred because that is the rectangle the handle's anchors refer
    // to; the fill's parent and the slider's own rectangle are fallbacks.
    const RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = h->parentRect();
    if (area == nullptr) {
        if (RectTransform* f = fillRect.Get()) area = f->parentRect();
    }
    if (area == nullptr) area = &RectTransform::Of(gameObject());
    const int axis = Axis();
    const Rect r = area->rect();
    const float length = ui::Get(r.size(), axis);
    if (!(length > 0)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, local)) return;
    // A start of -50, a length of 200 and a touch at 0 give 0.25; touches beyond the ends stick to
    // them.
    const float t = ui::Clamp01((ui::Get(local, axis) - ui::Get(r.position(), axis)) / length);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (isActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (isActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Without the threshold, the value follows even a small move after the press.
    eventData.useDragThreshold = false;
}

} // namespace engine
