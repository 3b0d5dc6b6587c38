// The privacy popup: the publisher's privacy and terms pages, an information popup on ad personalisation
// and a delete-account popup whose button opens an account-deletion mail. Popup: one lazily made instance
// per scene, reached through Instance().
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "ui/framework/BasePopup.h"

namespace game {

class PrivacySetting : public BasePopup<PrivacySetting> {
public:
    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<engine::GameObject> popupDelete;
    engine::WeakRef<engine::GameObject> popupAd;

    // Opens with both inner popups hidden.
    void Show();
    void OnClickPrivacy();
    void OnClickTerm();
    void OnClickAdPersonalization();
    void OnCloseAdPopup();
    void OnClickDelete();
    void OnCloseDeletePopup();
    // The account-deletion mail; the popups stay open.
    void OnClickEmail();
    void ClosePanel();
};

} // namespace game
