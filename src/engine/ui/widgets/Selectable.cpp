// Selectables: the state from flags, press and hover, and the tint it gives the target graphic.
#include "engine/ui/widgets/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/RectTransform.h"

namespace engine {

// Turns press, hover and interactable flags into one selection state and fades the target graphic
// to that state's colour. The pointer handlers only record a flag and call UpdateState, which
// picks the state by a fixed priority and returns early when nothing changed. LateUpdate makes the
// same call each frame, because canvas groups can change without notice. Clearing applied_ forces
// the colour to be sent again even when the state is the same.
void Selectable::Awake() {
    RectTransform::Of(gameObject());
    if (!targetGraphic.IsSet()) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    UpdateState(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

// The first tint is instant, so a control does not fade in from a stale colour.
void Selectable::OnEnable() {
    applied_ = false;
    UpdateState(true);
}

void Selectable::OnDisable() {
    // The matching up or exit event may not arrive while disabled, so both flags are dropped here.
    pointerDown_ = false;
    pointerInside_ = false;
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) {
        g->CrossFadeColor(Color::white(), 0, true, true);
    }
    applied_ = false;
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    UpdateState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    UpdateState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateState(false);
}

void Selectable::UpdateState(bool instant) {
    SelectionState next = SelectionState::Normal;
    if (!IsInteractable()) {
        // The pointer flags are kept, so a control made interactable again under a held finger
        // goes straight to Pressed.
        next = SelectionState::Disabled;
    } else if (pointerDown_ && pointerInside_) {
        // Sliding off while holding leaves Pressed, and sliding back returns to it.
        next = SelectionState::Pressed;
    } else if (IsSelected()) {
        next = SelectionState::Selected;
    } else if (pointerInside_) {
        next = SelectionState::Highlighted;
    }
    if (next == state_ && applied_) return;
    // Recorded before the transition and graphic checks, so currentSelectionState is right for
    // controls without a tint.
    state_ = next;
    applied_ = true;
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (g == nullptr) return;
    Color c = colors.normalColor;
    switch (next) {
    case SelectionState::Normal:
        c = colors.normalColor;
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Selected:
        c = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    const float m = colors.colorMultiplier;
    g->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m}, instant ? 0.0f : colors.fadeDuration, true, true);
}

} // namespace engine
