// The feedback popup.
#include "platform/panels/FeedbackPanel.h"

#include "engine/io/PlayerPrefs.h"
#include "engine/services/UrlOpener.h"
#include "platform/panels/SettingPanel.h"
#include "platform/panels/SupportMail.h"

namespace game {

// Shows a popup whose contact button opens a feedback mail, and lets the way it closes decide the
// rating flag: Contact leaves RATE_LOW_KEY as RatePanel set it, while OnClickClose may reset it.
void FeedbackPanel::Show() {
    if (engine::GameObject* frame = popup.Get())
        OpenWith(frame);
    else
        gameObject()->SetActive(true);
}

void FeedbackPanel::OnClickContact() {
    engine::UrlOpener::Open(SupportMail::Feedback(SupportMail::Current()));
    AutoClose();
}

void FeedbackPanel::OnClickClose() {
    AutoClose();
    // A missing key reads as 0, so a player without a FEEDBACK_KEY entry has the flag reset.
    if (engine::PlayerPrefs::GetInt(SettingPanel::FEEDBACK_KEY, 0) == 0)
        engine::PlayerPrefs::SetInt(SettingPanel::RATE_LOW_KEY, 0);
}

void FeedbackPanel::AutoClose() {
    if (!gameObject()->activeSelf()) return;
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
}

} // namespace game
