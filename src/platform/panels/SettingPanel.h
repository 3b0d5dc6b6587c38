// The settings popup the HUD's settings button opens: the device id, the player's name, the switches, the
// sign-in entry and the version text. Popup: one lazily made instance per scene, reached through Instance().
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/BasePopup.h"

#include <string>

namespace game {

class SettingPanel : public BasePopup<SettingPanel> {
public:
    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the frame that scales
    engine::WeakRef<engine::Text> textId;
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Text> textVersion;
    // Off marks, each shown while its setting is off.
    engine::WeakRef<engine::GameObject> slashMusic;
    engine::WeakRef<engine::GameObject> slashSound;
    engine::WeakRef<engine::GameObject> slashNoti;
    engine::WeakRef<engine::GameObject> btnLogin;
    engine::WeakRef<engine::GameObject> loginIcon; // the sign-in suggestion dot
    engine::WeakRef<engine::GameObject> btnLogout;

    // Opens the popup and fills it from the current settings.
    void Show();
    // The sign-in choice in place of the settings; the suggestion dot is settled.
    void OnClickLogin();
    // The whole save goes to the cloud for the user still signed in; the sign-out follows a frame later.
    void OnClickLogout();
    void OnClickClose();
    // The switches: each turns its setting over and shows its off mark while it is off.
    void OnClickMusic();
    void OnClickSound();
    void OnClickNoti();
    // The shipped version, "t" and the player segment ("1.0.5t0").
    void RefreshVersionText();
};

} // namespace game
