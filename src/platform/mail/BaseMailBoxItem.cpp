// One row of a mailbox panel.
#include "platform/mail/BaseMailBoxItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/widgets/Button.h"

#include <chrono>
#include <utility>

namespace game {

// Fills one mailbox row from a message and turns a tap on it into the panel's callback. Init
// stores both, then writes title, date and icon and clears the highlight; the button bound in
// Awake leads to OnClick, which hands over the same shared message. Display steps reach their
// widgets through weak references and do nothing when one is missing. With a null message, Init
// still activates the row and replaces the callback, but leaves the earlier texts, icon and
// highlight.
void BaseMailBoxItem::Init(MailPtr data, std::function<void(const MailPtr&)> click) {
    gameObject()->SetActive(true);
    data_ = std::move(data);
    onClick = std::move(click);
    if (data_ == nullptr) return;
    SetTitleText(data_->title);
    SetDateText(data_->GetCreatedAtTime());
    SetMailIcon(data_->type);
    TurnOffHighlight();
}

// Awake calls this once; a further call would add another listener, and one tap would then run
// OnClick twice.
void BaseMailBoxItem::SetOnClickEvent() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (button == nullptr) return;
    button->onClick.AddListener([this] { OnClick(); }, Lifetime());
}

void BaseMailBoxItem::SetTitleText(const std::string& title) {
    VornMailBoxItemUI* ui = uiManager.Get();
    if (ui == nullptr || title.empty()) return;
    if (engine::Text* text = ui->textTitle.Get()) text->text = title;
}

std::string BaseMailBoxItem::DateText(Vorn::DateTime date) {
    // Rounding down to whole days drops the time of day, with no time zone applied: 23:59 on 5
    // March 2024 gives "5/3/2024".
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(date)};
    return std::to_string(static_cast<unsigned>(day.day()))
        .append("/")
        .append(std::to_string(static_cast<unsigned>(day.month())))
        .append("/")
        .append(std::to_string(static_cast<int>(day.year())));
}

void BaseMailBoxItem::SetDateText(Vorn::DateTime date) {
    VornMailBoxItemUI* ui = uiManager.Get();
    if (ui == nullptr) return;
    if (engine::Text* text = ui->textDate.Get()) text->text = DateText(date);
}

void BaseMailBoxItem::SetMailIcon(Vorn::MailContentType type) {
    VornMailBoxItemUI* ui = uiManager.Get();
    if (ui == nullptr) return;
    engine::GameObject* box = ui->iconBox.Get();
    engine::GameObject* info = ui->iconInfo.Get();
    engine::GameObject* link = ui->iconLink.Get();
    engine::GameObject* input = ui->iconInput.Get();
    // All four or none: a row with some icons missing keeps the ones it has as they are.
    if (box == nullptr || info == nullptr || link == nullptr || input == nullptr) return;
    using Vorn::MailContentType;
    // Each icon is tested against a different type, so at most one stays active and the icon of an
    // earlier message is cleared.
    box->SetActive(type == MailContentType::Reward);
    link->SetActive(type == MailContentType::OpenLink);
    info->SetActive(type == MailContentType::Normal);
    input->SetActive(type == MailContentType::Input);
}

void BaseMailBoxItem::TurnOffHighlight() {
    VornMailBoxItemUI* ui = uiManager.Get();
    if (ui == nullptr) return;
    if (engine::GameObject* highlight = ui->highlight.Get()) highlight->SetActive(false);
}

void BaseMailBoxItem::TurnOnHighlight() {
    VornMailBoxItemUI* ui = uiManager.Get();
    if (ui == nullptr) return;
    if (engine::GameObject* highlight = ui->highlight.Get()) highlight->SetActive(true);
}

void BaseMailBoxItem::OnClick() {
    // A copy of the callback and the message: the callback may render the list again and re-fill this row.
    const auto click = onClick;
    const MailPtr data = data_;
    if (click) click(data);
    // Comes after the callback because Init clears the highlight: the tapped row ends up
    // highlighted even if the callback filled it again.
    TurnOnHighlight();
}

} // namespace game
