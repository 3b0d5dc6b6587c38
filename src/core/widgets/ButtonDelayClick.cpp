// The guard against taps that land while a panel is still opening.
#include "core/widgets/ButtonDelayClick.h"

#include "core/container/ManagerExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/widgets/Button.h"

namespace game {

void ButtonDelayClick::OnEnable() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (button == nullptr) return;
    button->SetInteractable(false);
    // The action runs on the surviving holder: it reaches the button through a weak reference, which reads
    // as none once the button's object is gone. A scene without the container (the boot scene) runs it here;
    // hidden before the delay ends, the button is made interactable again at its next showing anyway.
    engine::WeakRef<engine::Button> target(button);
    ManagerExtension::DelayInvoke(
        this,
        [target] {
            if (auto* b = target.Get()) b->SetInteractable(true);
        },
        delay, ManagerContainer::Instance() == nullptr);
}

} // namespace game
