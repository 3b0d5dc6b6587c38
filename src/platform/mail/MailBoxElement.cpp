// The self-contained mailbox row.
#include "platform/mail/MailBoxElement.h"

#include "platform/mail/BaseMailBoxItem.h"

#include <utility>

namespace game {

// Init copies the message into the row, fills whichever parts are set, and uses IsDone to pick the
// fade. A message with reward text that was read but not used is not done, so it stays at full
// alpha.
bool MailBoxElement::IsDone(const Vorn::MailBoxItem& mail) {
    return mail.reward.empty() ? mail.read : mail.used;
}

void MailBoxElement::Init(const Vorn::MailBoxItem& data,
                          std::function<void(const Vorn::MailBoxItem&)> click) {
    data_ = data;
    onClick = std::move(click);
    if (engine::Text* title = textTitle.Get(); title != nullptr && !data.title.empty())
        title->text = data.title;
    if (engine::Text* date = textDate.Get()) date->text = BaseMailBoxItem::DateText(data.GetCreatedAtTime());
    engine::GameObject* box = iconBox.Get();
    engine::GameObject* info = iconInfo.Get();
    engine::GameObject* link = iconLink.Get();
    engine::GameObject* input = iconInput.Get();
    // The icons switch as a group: if one of the four is unset, the others keep their state.
    if (box != nullptr && info != nullptr && link != nullptr && input != nullptr) {
        using Vorn::MailContentType;
        box->SetActive(data.type == MailContentType::Reward);
        link->SetActive(data.type == MailContentType::OpenLink);
        info->SetActive(data.type == MailContentType::Normal);
        input->SetActive(data.type == MailContentType::Input);
    }
    if (engine::GameObject* mark = highlight.Get()) mark->SetActive(false);
    // Alpha is written in both cases, so a row filled again with an unfinished message loses its
    // fade.
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = IsDone(data) ? DONE_ALPHA : 1.0f;
}

} // namespace game
