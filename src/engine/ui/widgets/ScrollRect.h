// A scroll view: content moved inside a viewport by dragging, with inertia, elasticity and clamping.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/widgets/UiEvent.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    WeakRef<RectTransform> content;
    // The visible window; this object's own rectangle when unset.
    WeakRef<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // seconds to spring back into place
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept per second after release
    // Off: the view ignores drags (they pass to whatever is behind it) but still springs back and coasts.
    bool draggingEnabled = true;
    // Raised with the normalised position whenever the content or the view moved during the frame.
    UiEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // 0 shows the left or bottom end of the content, 1 the right or top end; a content no bigger than the
    // view reads 0. Setting does not clamp, and stops the motion along that axis.
    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    RectTransform& viewRect() const;

    bool HandlesEvent(EventTriggerType type) const override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) / 2; }
        bool operator==(const Box&) const = default;
    };

    void UpdateBounds() const;
    Box ContentBox() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedAlong(int axis) const;
    void EnsureLayout() const;
    void UpdatePrevData();

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStartLocal_{};
    Vector2 contentStartPosition_{};
    mutable Box view_{}, content_{};
    Box prevView_{}, prevContent_{};
    Vector2 prevPosition_{};
    bool hasPrev_ = false;
};

} // namespace engine
