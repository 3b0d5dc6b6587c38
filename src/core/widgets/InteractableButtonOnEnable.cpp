// A button made usable again at each showing.
#include "core/widgets/InteractableButtonOnEnable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/widgets/Button.h"

namespace game {

void InteractableButtonOnEnable::OnEnable() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->SetInteractable(true);
}

} // namespace game
