// The settings popup the HUD's settings button opens: the device id, the player's name, the switches, the
// sign-in entry, the version text and the buttons of the feedback, language, gift-code, rating and privacy
// popups. Popup: one lazily made instance per scene, reached through Instance().
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "ui/framework/BasePopup.h"

#include <string>

namespace game {

class SettingPanel : public BasePopup<SettingPanel> {
public:
    // Player preferences: "feedback" is 1 once the feedback popup was opened from here; "rate_us" and
    // "rate_low" at 1 stop the rating prompt (the rating popup writes them).
    static constexpr const char* FEEDBACK_KEY = "feedback";
    static constexpr const char* RATE_US_KEY = "rate_us";
    static constexpr const char* RATE_LOW_KEY = "rate_low";

    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the frame that scales
    engine::WeakRef<engine::Text> textId;
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::InputField> inputFieldName;
    engine::WeakRef<engine::Text> textVersion;
    // Off marks, each shown while its setting is off.
    engine::WeakRef<engine::GameObject> slashMusic;
    engine::WeakRef<engine::GameObject> slashSound;
    engine::WeakRef<engine::GameObject> slashNoti;
    engine::WeakRef<engine::GameObject> btnLogin;
    engine::WeakRef<engine::GameObject> loginIcon; // the sign-in suggestion dot
    engine::WeakRef<engine::GameObject> btnLogout;
    engine::WeakRef<engine::GameObject> btnLikeUs;
    engine::WeakRef<engine::GameObject> btnFeedback;

    // Opens the popup and fills it from the current settings.
    void Show();
    // The sign-in choice in place of the settings; the suggestion dot is settled.
    void OnClickLogin();
    // The whole save goes to the cloud for the user still signed in; the sign-out follows a frame later.
    void OnClickLogout();
    void OnClickClose();
    // The name typed, without any "|", is stored and reported; the field keeps what was typed.
    void OnEndEditName();
    // The device id to the clipboard.
    void OnClickCopy();
    // The other popups open over the settings, which stay open behind them.
    void OnClickFeedBack();
    void OnClickLanguage();
    void OnClickGiftCode();
    void OnClickLikeUs();
    void OnClickPrivacy();
    // The rating popup without the settings, unless the player rated or chose feedback.
    void ShowOutsidePanel();
    // The switches: music and sound turn their mark over and then their setting; notifications turn the
    // setting over and show the mark exactly while it is off.
    void OnClickMusic();
    void OnClickSound();
    void OnClickNoti();
    // The shipped version, "t" and the player segment ("1.0.5t0").
    void RefreshVersionText();
};

} // namespace game
