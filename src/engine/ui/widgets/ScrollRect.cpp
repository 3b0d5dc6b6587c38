// Scroll views: drag with rubber banding, inertia, springing back, clamping and normalised positions.
#include "engine/ui/widgets/ScrollRect.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/canvas/UiMath.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/layout/LayoutRebuilder.h"

#include <cmath>

namespace engine {

namespace {
// Resistance past the edge: the further out, the less the content follows the finger.
float RubberDelta(float overStretching, float viewSize) {
    // The negated test also catches a NaN size, and a zero size would divide by zero below.
    if (!(viewSize > 0)) return 0;
    // The result grows with the overshoot but stays below viewSize, and it keeps the overshoot's
    // sign. In a view of 200, an overshoot of 100 gives (1 - 1 / 1.275) * 200, about 43.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}
} // namespace

void ScrollRect::Awake() {
    RectTransform::Of(gameObject());
}

RectTransform& ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return *v;
    return RectTransform::Of(gameObject());
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate record the current state without raising onValueChanged, so
    // enabling alone is not reported as a move.
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    // OnDrag ignores moves until the next OnBeginDrag, so a drag cut off here does not resume once
    // the view is enabled again.
    dragging_ = false;
    velocity_ = {};
}

bool ScrollRect::HandlesEvent(EventTriggerType type) const {
    switch (type) {
    case EventTriggerType::InitializePotentialDrag:
    case EventTriggerType::BeginDrag:
    case EventTriggerType::Drag:
    case EventTriggerType::EndDrag:
        return draggingEnabled;
    default:
        return true;
    }
}

// Positions must be measured against this frame's layout (content filled in the same frame); only what
// changed there is laid out.
void ScrollRect::EnsureLayout() const {
    if (RectTransform* c = content.Get()) LayoutRebuilder::UpdateLayout(*c);
}

// Measures the content in the view's local space. All corners go through the minimum and maximum
// because rotation or a negative scale can change which corner is lowest.
ScrollRect::Box ScrollRect::ContentBox() const {
    RectTransform* c = content.Get();
    if (c == nullptr) return {};
    const RectTransform& view = viewRect();
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vector3& corner : c->GetWorldCorners()) {
        const Vector2 p = view.transform().InverseTransformPoint(corner).XY();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
}

// Refreshes the cached boxes that the offset and normalised-position code reads; they are mutable
// so that const getters can do this. It does not run layout, so a caller that needs this frame's
// sizes calls EnsureLayout first.
void ScrollRect::UpdateBounds() const {
    const Rect r = viewRect().rect();
    view_ = {r.min(), r.max()};
    content_ = ContentBox();
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    // Content smaller than the view counts as view-sized, placed by its pivot, so it rests where its
    // pivot says instead of drifting to an edge.
    Vector2 size = content_.size(), center = content_.center();
    const Vector2 excess = view_.size() - size;
    const Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (ui::Get(excess, axis) > 0) {
            // Example: view 100 wide, content 60, pivot 0. The excess is 40, the centre moves by
            // +20 and the size becomes 100, so the left edge stays where it was. Pivot 1 keeps the
            // right edge instead.
            ui::Set(center, axis,
                    ui::Get(center, axis) - ui::Get(excess, axis) * (ui::Get(pivot, axis) - 0.5f));
            ui::Set(size, axis, ui::Get(view_.size(), axis));
        }
    }
    content_ = {center - size / 2, center + size / 2};
}

// Returns the correction that would bring the content back to the view's edges if it first moved
// by delta; zero means no correction. It relies on UpdateBounds having made the content box at
// least as large as the view, so a gap can open at one end of an axis but not at both.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 lo = content_.min, hi = content_.max;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        const float d = ui::Get(delta, axis);
        // Example: view 0..100, content 0..300. A delta of 20 opens a gap at the low end and gives
        // -20; a delta of -250 puts the high edge at 50 and gives +50.
        const float minOffset = ui::Get(view_.min, axis) - (ui::Get(lo, axis) + d);
        const float maxOffset = ui::Get(view_.max, axis) - (ui::Get(hi, axis) + d);
        // The small tolerance keeps float noise from counting as a gap, which would keep the
        // spring in LateUpdate running.
        if (minOffset < -0.001f) {
            ui::Set(offset, axis, minOffset);
        } else if (maxOffset > 0.001f) {
            ui::Set(offset, axis, maxOffset);
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const Vector2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // Checked after the locked axes are restored, so a bad value on a locked axis does not block
    // the move on the other one.
    if (!ui::IsFinite(position)) return;
    if (position != current) {
        c->SetAnchoredPosition(position);
        // The cached boxes describe the old position until this runs, and LateUpdate compares them
        // with the previous frame's.
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || content.Get() == nullptr) return;
    UpdateBounds();
    pointerStartLocal_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                             pointerStartLocal_);
    // Paired with pointerStartLocal_: OnDrag works from this fixed start rather than adding up
    // small steps, so content pulled past an edge follows the same path back.
    contentStartPosition_ = content.Get()->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !isActiveAndEnabled() || content.Get() == nullptr) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, local))
        return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // The cached content box belongs to the current position, so the wanted position is passed as
    // a difference from it.
    const Vector2 offset = CalculateOffset(position - content.Get()->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Adding the offset put the content exactly at the edge; this lets it out again by the
        // damped amount. For an overshoot of +100 in a view of 200 the offset is -100, RubberDelta
        // gives about -43, and the content rests about 43 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

// Runs the motion after release and reports changes. Layout comes first, then the bounds, then
// spring or coasting, then the velocity sample, and last the comparison with the previous frame,
// because each step reads what the one before it left.
void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    EnsureLayout();
    UpdateBounds();
    // Unscaled time keeps the view moving when game time is slowed or paused.
    const float dt = static_cast<float>(Time::unscaledDeltaTime());
    const Vector2 offset = CalculateOffset({});
    if (dt > 0 && !dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float speed = ui::Get(velocity_, axis);
            // The spring takes precedence over coasting on an axis that is out of range, and it
            // works with inertia off too.
            if (movementType == MovementType::Elastic && ui::Get(offset, axis) != 0) {
                const float from = ui::Get(position, axis);
                ui::Set(position, axis,
                        ui::SmoothDamp(from, from + ui::Get(offset, axis), speed, elasticity, dt));
                if (std::fabs(speed) < 1) speed = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, a speed of 1000 falls to 135 after one second however many frames that
                // took.
                speed *= std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1) speed = 0;
                ui::Set(position, axis, ui::Get(position, axis) + speed * dt);
            } else {
                speed = 0;
            }
            ui::Set(velocity_, axis, speed);
        }
        if (movementType == MovementType::Clamped) {
            position += CalculateOffset(position - c->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Needs last frame's prevPosition_, so it must run before UpdatePrevData. The blend weight
        // is 0.2 for a 0.02 s frame and reaches 1 at 0.1 s; the smoothed result is what coasting
        // starts from after OnEndDrag.
        const Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, newVelocity, std::min(1.0f, dt * 10));
    }
    if (!hasPrev_ || !(view_ == prevView_) || !(content_ == prevContent_) ||
        c->anchoredPosition() != prevPosition_) {
        const bool first = !hasPrev_;
        // Stored before the listeners run, so a listener that moves the content is noticed as a
        // new change in the next frame.
        UpdatePrevData();
        if (!first) onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content.Get() ? content.Get()->anchoredPosition() : Vector2{};
    prevView_ = view_;
    prevContent_ = content_;
    hasPrev_ = true;
}

float ScrollRect::NormalizedAlong(int axis) const {
    UpdateBounds();
    const float contentSize = ui::Get(content_.size(), axis), viewSize = ui::Get(view_.size(), axis);
    const float contentMin = ui::Get(content_.min, axis), viewMin = ui::Get(view_.min, axis);
    // With nothing hidden the division below would be by about zero, so the answer is just one end
    // or the other.
    if (contentSize <= viewSize + 0.0001f) return viewMin > contentMin ? 1.0f : 0.0f;
    // Example: view 0..100 and content -50..250 give 50 / 200 = 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedAlong(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedAlong(1);
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (c == nullptr || std::isnan(value)) return;
    EnsureLayout();
    UpdateBounds();
    const float hidden = ui::Get(content_.size(), axis) - ui::Get(view_.size(), axis);
    // The inverse of NormalizedAlong: with a view of 0..100 and content 300 long, 0.25 puts the
    // content's low edge at 0 - 0.25 * 200 = -50. The horizontal and vertical flags are not
    // consulted here.
    const float targetMin = ui::Get(view_.min, axis) - value * hidden;
    Vector3 local = c->transform().localPosition;
    const float current = axis == 0 ? local.x : local.y;
    const float next = current + targetMin - ui::Get(content_.min, axis);
    // A move of 0.01 or less is skipped, and the velocity then stays as it was.
    if (std::fabs(current - next) > 0.01f) {
        (axis == 0 ? local.x : local.y) = next;
        c->transform().localPosition = local; // the whole value, so the change is seen
        ui::Set(velocity_, axis, 0);
        UpdateBounds();
    }
}

} // namespace engine
