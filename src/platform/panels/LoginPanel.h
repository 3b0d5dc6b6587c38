// The sign-in choice: one button per sign-in provider, each starting that provider's sign-in and closing
// the popup. Popup: one lazily made instance per scene, reached through Instance().
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "ui/framework/BasePopup.h"

namespace game {

class LoginPanel : public BasePopup<LoginPanel> {
public:
    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the frame that scales
    engine::WeakRef<engine::GameObject> btnSignInGG;
    engine::WeakRef<engine::GameObject> btnSignInApple; // kept hidden

    // Opens the popup; the Apple button is hidden at every opening, whatever the scene set.
    void Show();
    void OnClickSignInFB();
    void OnClickSignInGG();
    // The Apple button stays hidden; its sign-in is still wired for the scene that shows it.
    void OnClickSignInApple();
    void OnClickClose();
};

} // namespace game
