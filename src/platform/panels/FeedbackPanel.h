// The feedback popup: a mail to the support address with the player's technical details. Popup: one lazily
// made instance per scene, reached through Instance().
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "ui/framework/BasePopup.h"

namespace game {

class FeedbackPanel : public BasePopup<FeedbackPanel> {
public:
    engine::WeakRef<engine::GameObject> popup; // the frame that scales

    void Show();
    // Opens the feedback mail and closes, leaving the rating prompt as it is.
    void OnClickContact();
    // Closes; a player who came from the rating popup and never used the settings' feedback button gets the
    // rating prompt back.
    void OnClickClose();
    // Closes without touching the preferences.
    void AutoClose();
};

} // namespace game
