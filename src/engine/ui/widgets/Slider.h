// A value between a minimum and a maximum, shown by a fill and a handle and set by dragging along it.
#pragma once

#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/UiEvent.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    // The fill stretches from the start to the value (a filled image gets the value as its fill amount
    // instead); the handle sits at the value. Both are placed inside their parents' rectangles.
    WeakRef<RectTransform> fillRect;
    WeakRef<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Each re-clamps the value (raising the change event when that moves it).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);

    float value() const { return value_; }
    // Clamped to min..max (and rounded for whole numbers); raises the change event when it changes.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    // Places the fill and handle now (the slider also does it each frame when something changed).
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateDrag(const PointerEventData& eventData);
    int Axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;

    struct Shown {
        const RectTransform* fill = nullptr;
        const RectTransform* handle = nullptr;
        float normalized = -1;
        Direction direction = Direction::LeftToRight;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
};

} // namespace engine
