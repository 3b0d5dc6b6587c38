// The settings popup's opening, its sign-in entry and its version text.
#include "platform/panels/SettingPanel.h"

#include "core/audio/AudioManager.h"
#include "core/clock/BuildVersion.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/player/PlayerClassifyController.h"
#include "data/save/PlayerPrefController.h"
#include "engine/io/DeviceInfo.h"
#include "platform/AccountTransactionController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/panels/ILoginInvite.h"
#include "platform/panels/LoginPanel.h"

namespace game {

namespace {
void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}
} // namespace

void SettingPanel::Show() {
    if (engine::GameObject* frame = popup.Get()) {
        frame->transform().SetLocalScale(0);
        OpenWith(frame);
    } else {
        gameObject()->SetActive(true);
    }
    if (engine::Text* text = textId.Get()) text->text = engine::DeviceInfo::DeviceId();
    if (engine::Text* text = textName.Get()) text->text = PlayerPrefController::PlayerName();
    const AudioManager* audio = ManagerContainer::FindManager<AudioManager>();
    SetShown(slashMusic, audio != nullptr && !audio->Music());
    SetShown(slashSound, audio != nullptr && !audio->SFX());
    SetShown(slashNoti, !PlayerPrefController::Notification());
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
    int segment = 0;
    if (auto* players = ManagerContainer::FindManager<PlayerClassifyController>())
        segment = players->GetPlayerClassifyLevel();
    const std::optional<BuildVersion> shipped = BuildVersion::Shipped();
    text->text = (shipped ? shipped->version : std::string()) + "t" + std::to_string(segment);
}

void SettingPanel::OnClickLogin() {
    if (LoginPanel* login = LoginPanel::Instance()) login->Show();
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
            if (auto* overlay = AccountTransactionController::Instance()) overlay->LogOut();
        },
        0);
    SetShown(btnLogin, true);
    SetShown(btnLogout, false);
}

void SettingPanel::OnClickMusic() {
    auto* audio = ManagerContainer::FindManager<AudioManager>();
    if (audio == nullptr) return;
    audio->SetMusic(!audio->Music());
    SetShown(slashMusic, !audio->Music());
}

void SettingPanel::OnClickSound() {
    auto* audio = ManagerContainer::FindManager<AudioManager>();
    if (audio == nullptr) return;
    audio->SetSFX(!audio->SFX());
    SetShown(slashSound, !audio->SFX());
}

void SettingPanel::OnClickNoti() {
    PlayerPrefController::SetNotification(!PlayerPrefController::Notification());
    SetShown(slashNoti, !PlayerPrefController::Notification());
}

void SettingPanel::OnClickClose() {
    if (!gameObject()->activeSelf()) return;
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
}

} // namespace game
