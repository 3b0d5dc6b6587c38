// The settings popup: its opening, the name and the copy of the device id, the switches, the sign-in entry,
// the version text and the popups it opens.
#include "platform/panels/SettingPanel.h"

#include "core/audio/AudioManager.h"
#include "core/clock/BuildVersion.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/player/PlayerClassifyController.h"
#include "data/save/PlayerPrefController.h"
#include "engine/io/DeviceInfo.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/services/Clipboard.h"
#include "platform/AccountTransactionController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "platform/panels/FeedbackPanel.h"
#include "platform/panels/GiftCodePanel.h"
#include "platform/panels/ILoginInvite.h"
#include "platform/panels/LanguagePanel.h"
#include "platform/panels/LoginPanel.h"
#include "platform/panels/PrivacySetting.h"
#include "platform/panels/RatePanel.h"

#include <algorithm>

namespace game {

namespace {
// An unset reference, or one whose object is gone, is skipped, so a scene without one of the marks
// or buttons still works.
void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

// Flips the object's own state without looking at the setting, so the mark stays right only if
// Show() set it from the setting first.
void TurnOver(const engine::WeakRef<engine::GameObject>& object) {
    if (engine::GameObject* go = object.Get()) go->SetActive(!go->activeSelf());
}
} // namespace

void SettingPanel::Show() {
    // The frame is put at scale 0 before OpenWith() takes it over. With no frame set, the panel's
    // own object is just switched on.
    if (engine::GameObject* frame = popup.Get()) {
        frame->transform().SetLocalScale(0);
        OpenWith(frame);
    } else {
        gameObject()->SetActive(true);
    }
    if (engine::Text* text = textId.Get()) text->text = engine::DeviceInfo::DeviceId();
    // The input field has precedence; the plain label gets the name only when there is no field.
    // Filling without notify keeps the field's change listeners from taking this for typing.
    if (engine::InputField* field = inputFieldName.Get())
        field->SetTextWithoutNotify(PlayerPrefController::PlayerName());
    else if (engine::Text* text = textName.Get())
        text->text = PlayerPrefController::PlayerName();
    // With no audio manager both marks stay hidden, as if music and sound were on.
    const AudioManager* audio = ManagerContainer::FindManager<AudioManager>();
    SetShown(slashMusic, audio != nullptr && !audio->Music());
    SetShown(slashSound, audio != nullptr && !audio->SFX());
    SetShown(slashNoti, !PlayerPrefController::Notification());
    // A missing cloud controller counts as signed out, so the sign-in button is the one shown.
    const FirebaseServiceController* cloud = FirebaseServiceController::Instance();
    const bool signedIn = cloud != nullptr && cloud->IsSignedIn();
    SetShown(btnLogin, !signedIn);
    SetShown(btnLogout, signedIn);
    SetShown(loginIcon, !signedIn && PlayerPrefController::isLoginNotiActive() == 1);
    RefreshVersionText();
}

void SettingPanel::RefreshVersionText() {
    engine::Text* text = textVersion.Get();
    if (text == nullptr) return;
    // Stays 0 without a classify manager. With no shipped version either, the text is just "t0".
    int segment = 0;
    if (auto* players = ManagerContainer::FindManager<PlayerClassifyController>())
        segment = players->GetPlayerClassifyLevel();
    const std::optional<BuildVersion> shipped = BuildVersion::Shipped();
    text->text = (shipped ? shipped->version : std::string()) + "t" + std::to_string(segment);
}

void SettingPanel::OnClickLogin() {
    if (LoginPanel* login = LoginPanel::Instance()) login->Show();
    // Cleared whether or not a login popup was there to open, so the next Show() leaves the dot
    // hidden even if the player never signs in.
    PlayerPrefController::SetisLoginNotiActive(0);
    if (ILoginInvite* invite = ILoginInvite::Slot().Get()) invite->OnClickLogin();
    SetShown(loginIcon, false);
    OnClickClose();
}

void SettingPanel::OnClickLogout() {
    if (FirebaseServiceController* cloud = FirebaseServiceController::Instance()) cloud->PostData(true);
    ManagerExtension::DelayInvoke(
        this,
        [] {
            // Looked up when the delayed call runs, not captured at the tap, so no pointer is kept
            // across the wait.
            if (auto* overlay = AccountTransactionController::Instance()) overlay->LogOut();
        },
        0);
    // Swapped at once instead of read from IsSignedIn(), because the sign-out above has only been
    // scheduled.
    SetShown(btnLogin, true);
    SetShown(btnLogout, false);
}

void SettingPanel::OnClickMusic() {
    auto* audio = ManagerContainer::FindManager<AudioManager>();
    // Leaves before the mark is touched; a mark turned over without its setting would show the
    // opposite until the next Show().
    if (audio == nullptr) return;
    // Mark and setting flip separately and agree because Show() started them as opposites: music
    // on with the mark hidden becomes music off with the mark shown.
    TurnOver(slashMusic);
    audio->SetMusic(!audio->Music());
}

void SettingPanel::OnClickSound() {
    auto* audio = ManagerContainer::FindManager<AudioManager>();
    if (audio == nullptr) return;
    TurnOver(slashSound);
    audio->SetSFX(!audio->SFX());
}

void SettingPanel::OnClickNoti() {
    PlayerPrefController::SetNotification(!PlayerPrefController::Notification());
    // Reads the setting back after storing it, so this mark cannot drift from it whatever its
    // state was before.
    SetShown(slashNoti, !PlayerPrefController::Notification());
}

void SettingPanel::OnEndEditName() {
    const engine::InputField* field = inputFieldName.Get();
    if (field == nullptr) return;
    std::string name = field->text();
    // remove() moves the kept characters forward and erase() cuts the leftover tail: "a|b|"
    // becomes "ab". A name of nothing but "|" is stored empty.
    name.erase(std::remove(name.begin(), name.end(), '|'), name.end());
    PlayerPrefController::SetPlayerName(name);
    if (VornController* vorn = VornController::Instance())
        vorn->SetUserProperties(Vorn::PropertyPreset::name, PlayerPrefController::PlayerName());
}

void SettingPanel::OnClickCopy() {
    const engine::Text* text = textId.Get();
    // Copies what the label shows, and asks the device for its id only when there is no label.
    engine::Clipboard::SetText(text != nullptr ? text->text.get() : engine::DeviceInfo::DeviceId());
}

void SettingPanel::OnClickFeedBack() {
    if (FeedbackPanel* feedback = FeedbackPanel::Instance()) feedback->Show();
    engine::PlayerPrefs::SetInt(FEEDBACK_KEY, 1);
}

void SettingPanel::OnClickLanguage() {
    if (LanguagePanel* language = LanguagePanel::Instance()) language->Show();
}

void SettingPanel::OnClickGiftCode() {
    if (GiftCodePanel* gift = GiftCodePanel::Instance()) gift->Show();
}

void SettingPanel::OnClickLikeUs() {
    if (RatePanel* rate = RatePanel::Instance()) rate->Show();
}

void SettingPanel::OnClickPrivacy() {
    if (PrivacySetting* privacy = PrivacySetting::Instance()) privacy->Show();
}

void SettingPanel::ShowOutsidePanel() {
    // Either key at 1 is enough to stop the prompt; a key never written reads as 0 and lets it
    // through.
    if (engine::PlayerPrefs::GetInt(RATE_US_KEY, 0) == 1 || engine::PlayerPrefs::GetInt(RATE_LOW_KEY, 0) == 1)
        return;
    OnClickLikeUs();
}

void SettingPanel::OnClickClose() {
    // OnClickLogin() also ends here, so a call on a panel already switched off must not start
    // CloseWith() on it.
    if (!gameObject()->activeSelf()) return;
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
}

} // namespace game
