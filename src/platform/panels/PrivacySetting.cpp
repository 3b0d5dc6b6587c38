// The privacy popup.
#include "platform/panels/PrivacySetting.h"

#include "engine/services/UrlOpener.h"
#include "platform/panels/SupportMail.h"

namespace game {

namespace {
// Opens the privacy page, the terms page and the account-deletion mail through UrlOpener, and runs
// two inner popups of its own. Both inner popups share ShowInner, which activates before scaling
// in, and HideInner, which deactivates after scaling out.
void ShowInner(const engine::WeakRef<engine::GameObject>& inner) {
    engine::GameObject* go = inner.Get();
    if (go == nullptr) return;
    go->SetActive(true);
    PopupBehaviour::ScaleIn(go);
}

void HideInner(const engine::WeakRef<engine::GameObject>& inner) {
    engine::GameObject* go = inner.Get();
    if (go == nullptr) return;
    // The object is switched off only once the scaling ends, so the shrinking stays visible. The
    // callback keeps the weak reference rather than the pointer, as the object may be gone by
    // then.
    PopupBehaviour::ScaleOut(go, [inner] {
        if (engine::GameObject* shown = inner.Get()) shown->SetActive(false);
    });
}
} // namespace

void PrivacySetting::Show() {
    // ClosePanel leaves the inner popups as they are, so one that was still open would otherwise
    // reappear with the panel.
    if (engine::GameObject* go = popupDelete.Get()) go->SetActive(false);
    if (engine::GameObject* go = popupAd.Get()) go->SetActive(false);
    if (engine::GameObject* frame = popup.Get())
        OpenWith(frame);
    else
        gameObject()->SetActive(true);
}

void PrivacySetting::OnClickPrivacy() {
    engine::UrlOpener::Open(SupportMail::PrivacyPage());
}

void PrivacySetting::OnClickTerm() {
    engine::UrlOpener::Open(SupportMail::AgreementPage());
}

void PrivacySetting::OnClickAdPersonalization() {
    ShowInner(popupAd);
}

void PrivacySetting::OnCloseAdPopup() {
    HideInner(popupAd);
}

void PrivacySetting::OnClickDelete() {
    ShowInner(popupDelete);
}

void PrivacySetting::OnCloseDeletePopup() {
    HideInner(popupDelete);
}

void PrivacySetting::OnClickEmail() {
    engine::UrlOpener::Open(SupportMail::Deletion(SupportMail::Current()));
}

void PrivacySetting::ClosePanel() {
    if (!gameObject()->activeSelf()) return;
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
}

} // namespace game
