// The click sound of a button.
#include "core/widgets/ButtonAudioClick.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/widgets/Button.h"

namespace game {

void ButtonAudioClick::Start() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (button == nullptr) return;
    // The listener may outlive this component's object (the button can be moved elsewhere): it ends with it.
    button->onClick.AddListener(
        [this] {
            if (auto* audio = ManagerContainer::FindManager<AudioManager>())
                audio->PlaySfx(clickClip, false, 0);
        },
        Lifetime());
}

} // namespace game
