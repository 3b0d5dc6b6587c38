// The HUD's mailbox button.
#include "platform/mail/MailBoxController.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/services/UrlOpener.h"
#include "gameservices/mail/VornMailBox.h"
#include "ui/framework/UIHolder.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace game {

namespace {

// Enabling the button starts a count request whose reply fills the badge, and each press builds a
// separate panel from the template and wires its callbacks before showing it. A link reported by a
// panel goes through OpenMailLink, which passes it to the URL opener only when IsOpenableLink
// accepts it. panels_ ties the rest together: ShowMailBox appends weak references, OpenPanels
// reads the active ones, and Update destroys and drops those that have gone inactive.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // Only text is lowered, so prefix must already be lower case. The cast is needed because
    // std::tolower is undefined for negative char values.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

bool MailBoxController::IsOpenableLink(const std::string& link) {
    // Control characters and spaces never belong in an address; the system's opener could read them as a
    // second argument or a second line.
    if (std::any_of(link.begin(), link.end(), [](char c) {
            // Where char is signed, a byte such as 0xC3 would be -61 and count as below 0x20; as
            // unsigned it is 195 and passes.
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        }))
        return false;
    constexpr std::string_view HTTPS = "https://";
    constexpr std::string_view STORE = "market://";
    std::string_view rest;
    if (StartsWithNoCase(link, HTTPS))
        rest = std::string_view(link).substr(HTTPS.size());
    else if (StartsWithNoCase(link, STORE))
        rest = std::string_view(link).substr(STORE.size());
    else
        return false;
    // Something must follow the scheme: a host, or the store's page.
    return !rest.empty() && rest.front() != '/';
}

void MailBoxController::OpenMailLink(const std::string& link) {
    engine::Log::Info(std::string("OpenLink: ").append(link));
    if (!IsOpenableLink(link)) {
        engine::Log::Error(
            std::string("a mail's link was not opened: only https and store links are: ").append(link));
        return;
    }
    engine::UrlOpener::Open(link);
}

void MailBoxController::OnEnable() {
    // The reply may come after this component is gone, so the callback holds a weak reference and
    // does nothing when it reads null.
    engine::WeakRef<MailBoxController> self(this);
    // No error callback: while the count cannot be had (signed out, offline) the badge keeps what it showed.
    Vorn::VornMailBox::GetMailCount(
        [self](std::int64_t count) {
            if (MailBoxController* controller = self.Get()) controller->ShowCount(count);
        },
        nullptr);
}

void MailBoxController::ShowCount(std::int64_t count) {
    if (engine::Text* text = textCount.Get()) text->text = std::to_string(count);
    if (engine::GameObject* dot = noti.Get()) dot->SetActive(count > 0);
    engine::Log::Info(std::string("Mail Count: ").append(std::to_string(count)));
}

void MailBoxController::ShowMailBox() {
    UIHolder* holder = UIHolder::Instance();
    if (holder == nullptr) {
        engine::Log::Error("no popup holder in this scene for the mailbox");
        return;
    }
    engine::GameObject* root =
        engine::Engine::Current().Instantiate(panelTemplate.name, holder->gameObject());
    if (root == nullptr) return; // the engine names the unknown template
    auto* panel = root->GetComponent<MailBoxPanel>();
    if (panel == nullptr) {
        engine::Log::Error(
            std::string("template '").append(panelTemplate.name).append("' has no mailbox panel"));
        // The instance is already parented under the holder, so returning without this would
        // strand an object that panels_ does not track.
        engine::Object::Destroy(root);
        return;
    }
    // The callbacks are set before Show, so whatever the panel reports once shown has a handler.
    panel->SetOnRenderReward([](MailBoxRewardContent* area, const Vorn::MailBoxItem& mail) {
        if (area != nullptr) area->RenderReward(mail);
    });
    panel->SetOnMailDeleted([](const Vorn::MailBoxItem& mail) {
        engine::Log::Info(std::string(mail.title).append(" is deleted"));
    });
    panel->SetOnSubmitInputSuccess([](const Vorn::MailBoxItem&, const std::string&) {});
    panel->SetOnSubmitInputError([](const Vorn::MailBoxItem&, const std::string&, const MailBoxError& error) {
        engine::Log::Error(error.message);
    });
    panel->SetOnClaimRewardSuccess([](const Vorn::MailBoxItem& mail) {
        engine::Log::Info(std::string(mail.title).append(" is claimed"));
    });
    panel->SetOnOpenLinkSuccess([](const Vorn::MailBoxItem& mail) { OpenMailLink(mail.link); });
    panels_.emplace_back(panel);
    panel->Show();
}

std::vector<MailBoxPanel*> MailBoxController::OpenPanels() const {
    std::vector<MailBoxPanel*> open;
    // A closed panel still waiting for the next Update is skipped, as is one destroyed elsewhere.
    for (const auto& weak : panels_)
        if (MailBoxPanel* panel = weak.Get(); panel != nullptr && panel->gameObject()->activeSelf())
            open.push_back(panel);
    return open;
}

void MailBoxController::Update() {
    // A panel is deactivated when its closing ends; it is not shown again, so it goes.
    std::erase_if(panels_, [](const engine::WeakRef<MailBoxPanel>& weak) {
        // std::erase_if applies the predicate once per element, so a closed panel is destroyed
        // once and its entry goes in the same pass.
        MailBoxPanel* panel = weak.Get();
        if (panel == nullptr) return true;
        if (panel->gameObject()->activeSelf()) return false;
        engine::Object::Destroy(panel->gameObject());
        return true;
    });
}

} // namespace game
