// Hides its object on OnOpenTutorial.
#include "ui/framework/HideOnOpenTut.h"

#include "engine/scene/GameObject.h"

namespace game {

void HideOnOpenTut::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnOpenTutorial) gameObject()->SetActive(false);
}

} // namespace game
