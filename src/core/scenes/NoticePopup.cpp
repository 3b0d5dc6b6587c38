// The privacy notice and its two links.
#include "core/scenes/NoticePopup.h"

#include "BuildSettings.h"
#include "data/save/PlayerPrefController.h"
#include "engine/services/UrlOpener.h"

namespace game {

// Shows the notice, opens its two links, and on acceptance saves the choice, hides the panel and
// sets isValid, which the start-up gate polls through IsValid. Nothing here reads the saved choice
// back; isValid starts false.
void NoticePopup::ShowPopup() {
    if (auto* panel = popup.Get()) panel->SetActive(true);
    if (auto* canvas = timeManagerCanvas.Get()) canvas->SetEnabled(false);
}

void NoticePopup::OnClickAccept() {
    PlayerPrefController::SetisAcceptPrivacy(1);
    if (auto* panel = popup.Get()) panel->SetActive(false);
    isValid = true;
}

void NoticePopup::OnClickPrivacy() {
    engine::UrlOpener::Open(buildsettings::PRIVACY_POLICY_URL);
}

void NoticePopup::OnClickTermService() {
    engine::UrlOpener::Open(buildsettings::TERMS_URL);
}

} // namespace game
