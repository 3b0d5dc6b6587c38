// The mailbox screens against the fake back end's mailbox on loopback: a logged-in client (or one that is
// signed out), a popup holder, and small panel, row and reward-area templates whose parts a test can leave
// out.
#pragma once

#include "gameservices/FeatureFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "platform/mail/MailBoxController.h"
#include "platform/mail/MailBoxPanel.h"
#include "platform/mail/MailBoxPanelUI.h"
#include "platform/mail/MailBoxRewardContent.h"
#include "platform/mail/VornMailBoxItem.h"
#include "platform/mail/VornMailBoxItemUI.h"
#include "ui/framework/UIHolder.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace mailtest {

using engine::GameObject;
using game::MailBoxPanel;

constexpr const char* PANEL = "TestMailPanel";
constexpr const char* ROW = "TestMailRow";
constexpr const char* REWARD = "TestMailReward";
// The product of 86,400 seconds a day and 10,000,000 ticks a second, so one tick is 100 ns. Tests
// add multiples of it to a createdAt value to move a mail by whole days.
constexpr std::int64_t DAY_TICKS = 864'000'000'000;

// The part of the panel's record that the next panel built leaves out; "" for none.
inline std::string& OmittedPart() {
    // BuildPanel is registered as a plain function and takes just the parent, so the choice of
    // part reaches it through this shared string. It outlives a test, which is why the fixture
    // clears it in both SetUp and TearDown.
    static std::string part;
    return part;
}

inline GameObject* Node(const char* name, GameObject* parent) {
    return GameObject::Create(name, parent);
}
template <class C> C* NodeWith(const char* name, GameObject* parent) {
    return Node(name, parent)->AddComponent<C>();
}

// Builds the panel that the PANEL template name stands for. OmittedPart is read at build time, so
// a test has to set it before the panel is instantiated; panels that already exist are not
// affected.
inline GameObject* BuildPanel(GameObject* parent) {
    auto* root = Node(PANEL, parent);
    auto* panel = root->AddComponent<MailBoxPanel>();
    panel->mailboxItemTemplate = game::ObjectTemplate{ROW};
    panel->mailBoxRewardContentTemplate = game::ObjectTemplate{REWARD};
    panel->popup = Node("Popup", root);
    const std::string& omit = OmittedPart();
    // Leaving out the manager ends the build here, because the remaining parts are wired through
    // it.
    if (omit == "uiManager") return root;
    auto* ui = root->AddComponent<game::MailBoxPanelUI>();
    panel->uiManager = ui;
    // True for each part except the one named by OmittedPart. With the empty string no name
    // matches, and the panel comes out complete.
    auto keep = [&](const char* part) { return omit != part; };
    if (keep("elementHolder")) ui->elementHolder = Node("ElementHolder", root);
    // Built without asking keep, as is the delete button below: no test leaves these two out.
    ui->rewardContentHolder = Node("RewardContentHolder", root);
    if (keep("buttonClose")) ui->buttonClose = NodeWith<engine::Button>("ButtonClose", root);
    if (keep("buttonClaimAll")) ui->buttonClaimAll = NodeWith<engine::Button>("ButtonClaimAll", root);
    if (keep("buttonDeleteRead")) ui->buttonDeleteRead = NodeWith<engine::Button>("ButtonDeleteRead", root);
    ui->buttonDeleteMail = NodeWith<engine::Button>("ButtonDelete", root);
    if (keep("panelEmptyContent")) ui->panelEmptyContent = Node("PanelEmptyContent", root);
    if (keep("panelEmpty")) ui->panelEmpty = Node("PanelEmpty", root);
    // Leaving out the detail panel also leaves out its texts, input field and submit button, since
    // they are its children.
    if (keep("detailPanel")) {
        auto* detail = Node("DetailPanel", root);
        ui->detailPanel = detail;
        ui->contentText = NodeWith<engine::Text>("ContentText", detail);
        ui->rewardPanel = Node("RewardPanel", detail);
        ui->rewardText = NodeWith<engine::Text>("RewardText", detail);
        ui->inputPanel = Node("InputPanel", detail);
        ui->inputText = NodeWith<engine::InputField>("Input", ui->inputPanel.Get());
        ui->buttonSubmitPanel = Node("ButtonSubmitPanel", detail);
        ui->buttonSubmit = NodeWith<engine::Button>("ButtonSubmit", ui->buttonSubmitPanel.Get());
        ui->buttonText = NodeWith<engine::Text>("Label", ui->buttonSubmit.Get()->gameObject());
    }
    return root;
}

// The row and its manager are joined here, before the panel fills the row with a mail.
inline GameObject* BuildRow(GameObject* parent) {
    auto* row = Node(ROW, parent);
    row->AddComponent<engine::Button>();
    auto* ui = row->AddComponent<game::VornMailBoxItemUI>();
    row->AddComponent<game::VornMailBoxItem>()->uiManager = ui;
    ui->highlight = Node("Highlight", row);
    ui->textTitle = NodeWith<engine::Text>("Title", row);
    ui->textDate = NodeWith<engine::Text>("Date", row);
    // The row test compares the names of these four icon nodes with the expected icon, so a
    // renamed node fails it.
    ui->iconBox = Node("IconBox", row);
    ui->iconInfo = Node("IconInfo", row);
    ui->iconLink = Node("IconLink", row);
    ui->iconInput = Node("IconInput", row);
    return row;
}

inline GameObject* BuildReward(GameObject* parent) {
    auto* area = Node(REWARD, parent);
    auto* ui = area->AddComponent<game::MaiBoxRewardPanelUI>();
    ui->rewardContentText = NodeWith<engine::Text>("Text", area);
    area->AddComponent<game::MailBoxRewardContent>()->uiManager = ui;
    return area;
}

// A mail as the back end lists it.
inline nlohmann::json Mail(const std::string& id, int type, const std::string& title,
                           const std::string& reward, const std::string& link, std::int64_t created) {
    // A new mail is unread and unused. The body is derived from the title, so "Solo" gets "Body of
    // Solo" and a test can check the detail text without setting it.
    return nlohmann::json{{"id", id},      {"title", title},       {"body", "Body of " + title},
                          {"type", type},  {"reward", reward},     {"rewardType", ""},
                          {"link", link},  {"createdAt", created}, {"expiredAt", 0},
                          {"read", false}, {"used", false},        {"metaData", ""}};
}

class MailBoxFixture : public vorntest::FeatureFixture {
protected:
    void SetUp() override {
        OmittedPart().clear();
        // The templates are registered before a test can make a button, whose panel finds its rows
        // and reward area by these names.
        engine.RegisterTemplate(PANEL, BuildPanel);
        engine.RegisterTemplate(ROW, BuildRow);
        engine.RegisterTemplate(REWARD, BuildReward);
        holder = Node("UIHolder", nullptr)->AddComponent<game::UIHolder>();
        // The list of opened links is static, so links opened by an earlier test would otherwise
        // count in this one.
        engine::UrlOpener::Clear();
    }
    void TearDown() override {
        OmittedPart().clear();
        engine::UrlOpener::Clear();
    }

    void LogInClient() { SetUpClient(); }
    // A client that exists but never logged in: every mailbox call ends in 403.
    void SignedOutClient() { client = MakeClient(); }

    // The HUD button, active from the start (which asks for the count).
    game::MailBoxController* MakeButton() {
        auto* button = Node("BtnMailBox", nullptr);
        auto* controller = button->AddComponent<game::MailBoxController>();
        controller->panelTemplate = game::ObjectTemplate{PANEL};
        controller->textCount = NodeWith<engine::Text>("TextCount", button);
        auto* dot = Node("Noti", button);
        // The dot starts hidden, so a test that later finds it active knows that the count reply
        // switched it on.
        dot->SetActive(false);
        controller->noti = dot;
        return controller;
    }

    // A panel made as the HUD button makes it, shown, with its list rendered from the fixture.
    MailBoxPanel* OpenPanel(game::MailBoxController* controller, std::size_t rows) {
        // Exactly one panel has to be added by the press, and the newest is the last in the list.
        // A null result means that no panel was added or that the expected number of rows did not
        // appear, so callers assert on it before going on.
        const std::size_t before = controller->OpenPanels().size();
        controller->ShowMailBox();
        const auto panels = controller->OpenPanels();
        if (panels.size() != before + 1) return nullptr;
        MailBoxPanel* panel = panels.back();
        if (!StepUntil([&] { return ShownRows(panel) == rows; })) return nullptr;
        return panel;
    }

    // Rows beyond the end of a shorter list stay in mailItems but are inactive. Five rows showing
    // three mails count as 3 here, while mailItems.size() is still 5.
    static std::size_t ShownRows(const MailBoxPanel* panel) {
        std::size_t shown = 0;
        for (const auto& row : panel->mailItems)
            if (const auto* item = row.Get(); item != nullptr && item->gameObject()->activeSelf()) ++shown;
        return shown;
    }
    // The index runs over mailItems, hidden rows included, and gives null past the end.
    static game::VornMailBoxItem* Row(const MailBoxPanel* panel, std::size_t i) {
        return i < panel->mailItems.size() ? panel->mailItems[i].Get() : nullptr;
    }
    // Dereferences the manager unchecked, so it needs a panel built with its uiManager.
    static game::MailBoxPanelUI& Ui(const MailBoxPanel* panel) { return *panel->uiManager.Get(); }
    // A missing part counts as not shown. Just the part's own flag is read, so a part under a
    // hidden parent can still count as shown.
    static bool Shown(const engine::WeakRef<GameObject>& part) {
        return part.Get() != nullptr && part.Get()->activeSelf();
    }
    static bool Shown(const engine::WeakRef<engine::Text>& part) {
        return part.Get() != nullptr && part.Get()->gameObject()->activeSelf();
    }
    // Runs the click listeners directly, without asking whether the button is visible. Tests use
    // this to press a button that has already been hidden and check that nothing is sent.
    static void Tap(const engine::WeakRef<engine::Button>& button) {
        if (engine::Button* b = button.Get()) b->onClick.Invoke();
    }
    static void TapRow(const MailBoxPanel* panel, std::size_t i) {
        if (auto* row = Row(panel, i)) row->OnClick();
    }

    // Requests to a mailbox path of the game role ("/api/mail/use/m-reward").
    std::size_t Calls(const std::string& path) const {
        // Counts from the start of the test, so expected values add up over repeated actions.
        return backend.RequestsTo(std::string(vorntest::FakeBackend::GAME) + path).size();
    }

    game::UIHolder* holder = nullptr;
};

} // namespace mailtest
