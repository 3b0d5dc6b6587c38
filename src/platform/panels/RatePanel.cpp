// The rating popups.
#include "platform/panels/RatePanel.h"

#include "engine/io/PlayerPrefs.h"
#include "engine/services/UrlOpener.h"
#include "platform/panels/FeedbackPanel.h"
#include "platform/panels/SettingPanel.h"
#include "platform/panels/SupportMail.h"

namespace game {

namespace {
// Runs two rating popups that share Rate and Contact, so both treat the store page and the mail
// alike. Rate records RATE_US_KEY, while Contact sets no flag. RatePanel also offers feedback,
// which sets RATE_LOW_KEY and hands over to FeedbackPanel, whose close button may set it back to
// 0.
void Rate() {
    // The tap itself counts as having rated; nothing here learns what the player does on the store
    // page.
    engine::PlayerPrefs::SetInt(SettingPanel::RATE_US_KEY, 1);
    engine::UrlOpener::Open(SupportMail::StorePage());
}

void Contact() {
    engine::UrlOpener::Open(SupportMail::Contact(SupportMail::Current()));
}
} // namespace

void RatePanel::Show() {
    if (engine::GameObject* frame = popup.Get())
        OpenWith(frame);
    else
        gameObject()->SetActive(true);
}

void RatePanel::OnClickRate() {
    Rate();
    OnClickClose();
}

void RatePanel::OnClickContact() {
    Contact();
    OnClickClose();
}

void RatePanel::OnClickFeedback() {
    // Set even when there is no FeedbackPanel instance, in which case this popup just closes.
    engine::PlayerPrefs::SetInt(SettingPanel::RATE_LOW_KEY, 1);
    if (FeedbackPanel* feedback = FeedbackPanel::Instance()) feedback->Show();
    OnClickClose();
}

void RatePanel::OnClickClose() {
    if (!gameObject()->activeSelf()) return;
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
}

void GoodRatePanel::Show() {
    if (engine::GameObject* frame = popup.Get())
        OpenWith(frame);
    else
        gameObject()->SetActive(true);
}

void GoodRatePanel::OnClickRate() {
    Rate();
    OnClickClose();
}

void GoodRatePanel::OnClickContact() {
    Contact();
    OnClickClose();
}

void GoodRatePanel::OnClickClose() {
    if (!gameObject()->activeSelf()) return;
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
}

} // namespace game
