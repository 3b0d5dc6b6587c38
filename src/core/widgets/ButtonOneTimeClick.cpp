// One click per showing.
#include "core/widgets/ButtonOneTimeClick.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/widgets/Button.h"

namespace game {

// Makes the button on the same object non-interactable at its first click, through a listener
// added once here; OnEnable makes it interactable again at the next showing.
void ButtonOneTimeClick::Awake() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (button == nullptr) return;
    // Opaque white, so the disabled state adds no tint.
    button->colors.disabledColor = engine::Color{1, 1, 1, 1};
    engine::WeakRef<engine::Button> target(button);
    button->onClick.AddListener(
        [target] {
            if (auto* b = target.Get()) b->SetInteractable(false);
        },
        Lifetime());
}

void ButtonOneTimeClick::OnEnable() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->SetInteractable(true);
}

} // namespace game
