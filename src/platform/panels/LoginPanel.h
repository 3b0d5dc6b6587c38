// The sign-in choice: one button per sign-in provider. Popup: one lazily made instance per scene, reached
// through Instance().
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

    void Show();
    void OnClickClose();
};

} // namespace game
