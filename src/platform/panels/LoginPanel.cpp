// The sign-in choice's opening and closing.
#include "platform/panels/LoginPanel.h"

namespace game {

void LoginPanel::Show() {
    if (engine::GameObject* apple = btnSignInApple.Get()) apple->SetActive(false);
    if (engine::GameObject* frame = popup.Get()) {
        frame->transform().SetLocalScale(0);
        OpenWith(frame);
    } else {
        gameObject()->SetActive(true);
    }
}

void LoginPanel::OnClickClose() {
    if (!gameObject()->activeSelf()) return;
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
}

} // namespace game
