// The click test of the up-as-button notice.
#include "core/input/MouseEventSender.h"

#include "core/input/TouchInputHelper.h"

namespace game {

void MouseEventSender::OnMouseUpAsButton() {
    if (!onMouseUpAsButton || !TouchInputHelper::IsClick()) return;
    TouchInputHelper* helper = TouchInputHelper::Instance();
    if (helper != nullptr && !helper->GetRaycastUIHit().empty()) return;
    onMouseUpAsButton();
}

} // namespace game
