// The mailbox panel's logic for any row and reward-area component: the list from the back end, the
// selected message in the detail area, its action (claim, open a link, submit a text), deleting the
// selected or every used message, and claiming every open reward. What happened is reported through the
// callbacks the opener sets; the panel itself grants nothing.
#pragma once

#include "core/pool/ObjectPool.h"
#include "core/text/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "gameservices/mail/VornMailBox.h"
#include "platform/mail/BaseMailBoxItem.h"
#include "platform/mail/MailBoxPanelUI.h"
#include "ui/framework/BasePopup.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game {

// A failed action call as the back end's client reported it.
struct MailBoxError {
    std::int64_t status = 0;
    std::string message;
};

// The texts the panel writes itself; translation keys of the same wording.
struct MailBoxTexts {
    static constexpr const char* CLAIM = "Claim";
    static constexpr const char* OPEN_LINK = "Openlink";
    static constexpr const char* SUBMIT = "Submit";
    static constexpr const char* REWARD_RECEIVED = "Reward received";
    static constexpr const char* REWARD_CAN_BE_RECEIVED = "Rewards can be received";
};

template <class TItem, class TRewardContent> class BaseMailBoxPanel : public engine::Component {
public:
    static constexpr double SHOW_SECONDS = 0.5;
    static constexpr double HIDE_SECONDS = 0.5;
    // The list is always asked for in this language.
    static constexpr const char* LANGUAGE = "en";

    using Mail = Vorn::MailBoxItem;

    // Scene data.
    engine::WeakRef<MailBoxPanelUI> uiManager;
    ObjectTemplate mailboxItemTemplate;
    ObjectTemplate mailBoxRewardContentTemplate;
    engine::WeakRef<engine::GameObject> popup; // scales when the panel opens and closes

    // Run time.
    engine::WeakRef<TRewardContent> mailBoxRewardContent;
    std::vector<engine::WeakRef<TItem>> mailItems; // every row made so far, in creation order
    MailPtr CurrentMail;                           // the selected row's own message, or none

    // What happened; each may stay unset.
    std::function<void(const Mail&)> onMailDeleted;
    std::function<void(const Mail&)> onMailItemClick;
    std::function<void(const Mail&, const std::string& inputText)> onSubmitInputSuccess;
    std::function<void(const Mail&, const std::string& inputText, const MailBoxError&)> onSubmitInputError;
    std::function<void(const Mail&)> onClaimSuccess;
    std::function<void(const Mail&, const MailBoxError&)> onClaimError;
    std::function<void(const Mail&)> onOpenLinkSuccess;
    std::function<void(const Mail&, const MailBoxError&)> onOpenLinkError;
    std::function<void(TRewardContent* rewardContent, const Mail&)> onRenderReward;

    void SetOnMailDeleted(std::function<void(const Mail&)> f) { onMailDeleted = std::move(f); }
    void SetOnMailItemClick(std::function<void(const Mail&)> f) { onMailItemClick = std::move(f); }
    void SetOnSubmitInputSuccess(std::function<void(const Mail&, const std::string&)> f) {
        onSubmitInputSuccess = std::move(f);
    }
    void SetOnSubmitInputError(std::function<void(const Mail&, const std::string&, const MailBoxError&)> f) {
        onSubmitInputError = std::move(f);
    }
    void SetOnClaimRewardSuccess(std::function<void(const Mail&)> f) { onClaimSuccess = std::move(f); }
    void SetOnClaimRewardError(std::function<void(const Mail&, const MailBoxError&)> f) {
        onClaimError = std::move(f);
    }
    void SetOnOpenLinkSuccess(std::function<void(const Mail&)> f) { onOpenLinkSuccess = std::move(f); }
    void SetOnOpenLinkError(std::function<void(const Mail&, const MailBoxError&)> f) {
        onOpenLinkError = std::move(f);
    }
    void SetOnRenderReward(std::function<void(TRewardContent*, const Mail&)> f) {
        onRenderReward = std::move(f);
    }

    // The creation step.
    void Awake() override { CheckUI(); }
    // The start step: the detail area's buttons, then the reward area.
    void Start() override {
        if (MailBoxPanelUI* ui = uiManager.Get()) {
            Bind(ui->buttonDeleteMail, &BaseMailBoxPanel::OnClickDeleteMail);
            Bind(ui->buttonSubmit, &BaseMailBoxPanel::OnClickSubmit);
            Bind(ui->buttonClaimAll, &BaseMailBoxPanel::OnClickClaimAll);
            Bind(ui->buttonDeleteRead, &BaseMailBoxPanel::OnClickDeleteRead);
            if (engine::GameObject* holder = ui->rewardContentHolder.Get();
                holder != nullptr && !mailBoxRewardContentTemplate.empty()) {
                engine::GameObject* area =
                    engine::Engine::Current().Instantiate(mailBoxRewardContentTemplate.name, holder);
                if (area != nullptr) mailBoxRewardContent = area->GetComponent<TRewardContent>();
            }
        }
    }

    virtual void LoadMail() { LoadMailFromServer(); }

    // Errors are dropped: the panel then shows no rows, as its template left it.
    virtual void LoadMailFromServer() {
        engine::WeakRef<BaseMailBoxPanel> self(this);
        Vorn::VornMailBox::GetMails(
            [self](const std::optional<std::vector<Mail>>& mails) {
                BaseMailBoxPanel* panel = self.Get();
                if (panel != nullptr && mails.has_value()) panel->RenderMail(*mails);
            },
            LANGUAGE, nullptr);
    }

    // Rows past the list's end are hidden and keep their earlier messages.
    virtual void RenderMail(const std::vector<Mail>& list) {
        for (const auto& row : mailItems)
            if (TItem* item = row.Get()) item->gameObject()->SetActive(false);
        while (mailItems.size() < list.size())
            if (AddMailElement() == nullptr) break;
        const std::size_t shown = std::min(list.size(), mailItems.size());
        engine::WeakRef<BaseMailBoxPanel> self(this);
        for (std::size_t i = 0; i < shown; ++i) {
            TItem* item = mailItems[i].Get();
            if (item == nullptr) continue;
            item->Init(std::make_shared<Mail>(list[i]), [self](const MailPtr& mail) {
                if (BaseMailBoxPanel* panel = self.Get()) panel->MailBoxItemClick(mail);
            });
        }
        if (uiManager.Get() != nullptr) {
            SetActivePanelEmpty();
            SetActivePanelEmptyContent(true);
        }
    }

    // One more row under the element holder; none without one.
    virtual TItem* AddMailElement() {
        MailBoxPanelUI* ui = uiManager.Get();
        engine::GameObject* holder = ui != nullptr ? ui->elementHolder.Get() : nullptr;
        if (holder == nullptr || mailboxItemTemplate.empty()) return nullptr;
        engine::GameObject* root = engine::Engine::Current().Instantiate(mailboxItemTemplate.name, holder);
        TItem* item = root != nullptr ? root->GetComponent<TItem>() : nullptr;
        if (item == nullptr) {
            engine::Log::Error(
                std::string("template '").append(mailboxItemTemplate.name).append("' has no mailbox row"));
            if (root != nullptr) engine::Object::Destroy(root);
            return nullptr;
        }
        // Numbered in creation order, so that each row can be named on its own.
        root->SetName(mailboxItemTemplate.name + std::to_string(mailItems.size()));
        mailItems.emplace_back(item);
        return item;
    }

    virtual void SetUIEventHandler() {
        MailBoxPanelUI* ui = uiManager.Get();
        if (ui == nullptr) return;
        Bind(ui->buttonClose, &BaseMailBoxPanel::Close);
    }

    virtual void MailBoxItemClick(const MailPtr& mail) {
        if (mail == nullptr) return; // a row whose message was deleted
        CurrentMail = mail;
        if (onMailItemClick) onMailItemClick(*mail);
        MailBoxPanelUI* ui = uiManager.Get();
        if (ui == nullptr) return;
        SetActivePanelEmptyContent(false);
        if (engine::GameObject* detail = ui->detailPanel.Get()) detail->SetActive(true);
        ShowContentText(ui->contentText.Get(), *mail);
        SetActiveRewardPanel(ui->rewardPanel.Get(), *mail);
        SetActiveButtonPanel(ui->buttonSubmitPanel.Get(), *mail);
        SetButtonSubmitText(ui->buttonText.Get(), *mail);
        SetActiveInputPanel(ui->inputPanel.Get(), *mail);
        if (mail->reward.empty()) {
            if (engine::Text* status = ui->rewardText.Get()) status->gameObject()->SetActive(false);
        } else {
            SetRewardText(ui->rewardText.Get(), *mail);
            ShowReward(*mail);
        }
        // Marked at once, before any reply, so a second selection sends nothing; the replies are not
        // awaited and their errors are dropped.
        if (!mail->read) {
            mail->read = true;
            Vorn::VornMailBox::ReadMail(mail->id, nullptr, nullptr);
            if (mail->type == Vorn::MailContentType::Normal) {
                mail->used = true;
                Vorn::VornMailBox::UseMail(mail->id, nullptr, nullptr);
            }
        }
    }

    virtual void ShowContentText(engine::Text* contentText, const Mail& mail) {
        if (contentText != nullptr) contentText->text = mail.body;
    }

    // A plain message leaves the label as it was.
    virtual void SetButtonSubmitText(engine::Text* buttonText, const Mail& mail) {
        if (buttonText == nullptr) return;
        switch (mail.type) {
        case Vorn::MailContentType::Reward:
            buttonText->text = GameUtils::GetTranslateText(MailBoxTexts::CLAIM);
            break;
        case Vorn::MailContentType::OpenLink:
            buttonText->text = GameUtils::GetTranslateText(MailBoxTexts::OPEN_LINK);
            break;
        case Vorn::MailContentType::Input:
            buttonText->text = GameUtils::GetTranslateText(MailBoxTexts::SUBMIT);
            break;
        case Vorn::MailContentType::Normal:
            break;
        }
    }

    virtual void SetActiveButtonPanel(engine::GameObject* buttonPanel, const Mail& mail) {
        if (buttonPanel != nullptr) buttonPanel->SetActive(!mail.used && HasAction(mail.type));
    }

    virtual void SetActiveInputPanel(engine::GameObject* inputPanel, const Mail& mail) {
        if (inputPanel != nullptr) inputPanel->SetActive(mail.type == Vorn::MailContentType::Input);
    }

    virtual void SetActiveRewardPanel(engine::GameObject* rewardPanel, const Mail& mail) {
        if (rewardPanel != nullptr) rewardPanel->SetActive(!mail.reward.empty());
    }

    virtual void SetRewardText(engine::Text* rewardText, const Mail& mail) {
        if (rewardText == nullptr) return;
        rewardText->gameObject()->SetActive(true);
        rewardText->text = GameUtils::GetTranslateText(mail.used ? MailBoxTexts::REWARD_RECEIVED
                                                                 : MailBoxTexts::REWARD_CAN_BE_RECEIVED);
    }

    virtual void ShowReward(const Mail& mail) {
        if (MailBoxPanelUI* ui = uiManager.Get())
            if (engine::Text* status = ui->rewardText.Get()) status->gameObject()->SetActive(true);
        if (!mail.reward.empty() && onRenderReward) onRenderReward(mailBoxRewardContent.Get(), mail);
    }

    // Opens the panel and asks for the list; the rows are filled when it arrives.
    virtual void Show() {
        MailBoxPanelUI* ui = uiManager.Get();
        if (ui == nullptr) return;
        CurrentMail.reset();
        if (engine::GameObject* frame = popup.Get()) frame->transform().SetLocalScale(0);
        gameObject()->SetActive(true);
        LoadMail();
        if (engine::GameObject* detail = ui->detailPanel.Get()) detail->SetActive(false);
        if (engine::Text* status = ui->rewardText.Get()) status->gameObject()->SetActive(false);
        PopupBehaviour::ScaleIn(popup.Get(), false, SHOW_SECONDS);
    }

    virtual void Close() {
        engine::WeakRef<engine::GameObject> self(gameObject());
        PopupBehaviour::ScaleOut(
            popup.Get(),
            [self] {
                if (engine::GameObject* go = self.Get()) go->SetActive(false);
            },
            HIDE_SECONDS);
    }

    // Stops at the first missing part, naming it; the close button is then left unbound.
    void CheckUI() {
        MailBoxPanelUI* ui = uiManager.Get();
        const char* missing = nullptr;
        if (ui == nullptr)
            missing = "Error not setup UIManager in MailBoxPanel";
        else if (!ui->elementHolder)
            missing = "Error not setup 'Element Holder' of UIManager in MailBoxPanel";
        else if (!ui->buttonClose)
            missing = "Error not setup 'Button Close' of UIManager in MailBoxPanel";
        else if (!ui->buttonClaimAll)
            missing = "Error not setup 'Button ClaimAll' of UIManager in MailBoxPanel";
        else if (!ui->buttonDeleteRead)
            missing = "Error not setup 'Button Delete Read' of UIManager in MailBoxPanel";
        else if (!ui->panelEmptyContent)
            missing = "Error not setup 'Panel Empty Content' of UIManager in MailBoxPanel";
        else if (!ui->panelEmpty)
            missing = "Error not setup 'Panel Empty' of UIManager in MailBoxPanel";
        else if (!ui->detailPanel)
            missing = "Error not setup 'Detail Panel' of UIManager in MailBoxPanel";
        if (missing != nullptr) {
            engine::Log::Error(missing);
            return;
        }
        SetUIEventHandler();
    }

    // Showing the placeholder also forgets the selection.
    void SetActivePanelEmptyContent(bool show) {
        if (show) CurrentMail.reset();
        MailBoxPanelUI* ui = uiManager.Get();
        if (ui == nullptr) return;
        if (engine::GameObject* placeholder = ui->panelEmptyContent.Get()) placeholder->SetActive(show);
    }

    void SetActivePanelEmpty() {
        MailBoxPanelUI* ui = uiManager.Get();
        engine::GameObject* empty = ui != nullptr ? ui->panelEmpty.Get() : nullptr;
        if (empty == nullptr) return;
        bool anyShown = false;
        for (const auto& row : mailItems)
            if (TItem* item = row.Get(); item != nullptr && item->gameObject()->activeSelf()) anyShown = true;
        empty->SetActive(!anyShown);
    }

    static MailPtr CloneMailBoxItem(const MailPtr& source) {
        return source != nullptr ? std::make_shared<Mail>(*source) : nullptr;
    }
    MailPtr CloneCurrentMail() const { return CloneMailBoxItem(CurrentMail); }

    // The first row holding a message of that id; rows without a message are passed over.
    TItem* GetMailItem(const std::string& mailBoxId) const {
        for (const auto& row : mailItems) {
            TItem* item = row.Get();
            if (item != nullptr && item->Data() != nullptr && item->Data()->id == mailBoxId) return item;
        }
        return nullptr;
    }
    TItem* GetMailItem(const Mail& mail) const { return GetMailItem(mail.id); }

    void Claim(const MailPtr& mail) {
        UseForAction(
            mail,
            [](BaseMailBoxPanel& panel, const Mail& done) {
                if (panel.onClaimSuccess) panel.onClaimSuccess(done);
            },
            [](BaseMailBoxPanel& panel, const Mail& failed, const MailBoxError& error) {
                if (panel.onClaimError) panel.onClaimError(failed, error);
            });
    }

    void OpenLink(const MailPtr& mail) {
        UseForAction(
            mail,
            [](BaseMailBoxPanel& panel, const Mail& done) {
                if (panel.onOpenLinkSuccess) panel.onOpenLinkSuccess(done);
            },
            [](BaseMailBoxPanel& panel, const Mail& failed, const MailBoxError& error) {
                if (panel.onOpenLinkError) panel.onOpenLinkError(failed, error);
            });
    }

    // An empty text sends nothing.
    void SubmitInput(const MailPtr& mail) {
        MailBoxPanelUI* ui = uiManager.Get();
        engine::InputField* field = ui != nullptr ? ui->inputText.Get() : nullptr;
        const std::string text = field != nullptr ? field->text() : std::string();
        if (mail == nullptr || text.empty() || !BeginAction(*mail)) return;
        engine::WeakRef<BaseMailBoxPanel> self(this);
        const Mail copy = *mail;
        Vorn::VornMailBox::SubmitInput(
            copy.id, text,
            [self, copy, text] {
                if (BaseMailBoxPanel* panel = self.Get()) {
                    panel->OnActionAccepted(copy);
                    if (panel->onSubmitInputSuccess) panel->onSubmitInputSuccess(copy, text);
                }
            },
            [self, copy, text](std::int64_t status, const std::string& message) {
                if (BaseMailBoxPanel* panel = self.Get()) {
                    panel->pending_.erase(copy.id);
                    if (panel->onSubmitInputError) panel->onSubmitInputError(copy, text, {status, message});
                }
            });
    }

    // The buttons.
    void OnClickSubmit() {
        const MailPtr copy = CloneCurrentMail();
        if (copy == nullptr) return;
        switch (copy->type) {
        case Vorn::MailContentType::Reward:
            Claim(copy);
            break;
        case Vorn::MailContentType::OpenLink:
            OpenLink(copy);
            break;
        case Vorn::MailContentType::Input:
            SubmitInput(copy);
            break;
        case Vorn::MailContentType::Normal:
            break;
        }
    }

    // Every row's unused reward, hidden rows included, each with the row's own message.
    void OnClickClaimAll() {
        const auto rows = mailItems;
        for (const auto& row : rows) {
            TItem* item = row.Get();
            if (item == nullptr || item->Data() == nullptr) continue;
            const MailPtr& mail = item->Data();
            if (mail->type == Vorn::MailContentType::Reward && !mail->used) Claim(mail);
        }
    }

    void OnClickDeleteMail() {
        const MailPtr copy = CloneCurrentMail();
        if (copy == nullptr) return;
        DeleteAndForget({copy->id});
    }

    // The ids of every used message, hidden rows included; an empty list is sent as well.
    void OnClickDeleteRead() {
        std::vector<std::string> ids;
        for (const auto& row : mailItems) {
            TItem* item = row.Get();
            if (item != nullptr && item->Data() != nullptr && item->Data()->used)
                ids.push_back(item->Data()->id);
        }
        DeleteAndForget(std::move(ids));
    }

    // Whether an action call for that message is awaiting its reply.
    bool IsActionPending(const std::string& mailId) const { return pending_.count(mailId) != 0; }

private:
    using ActionDone = void (*)(BaseMailBoxPanel&, const Mail&);
    using ActionFailed = void (*)(BaseMailBoxPanel&, const Mail&, const MailBoxError&);

    static bool HasAction(Vorn::MailContentType type) {
        return type == Vorn::MailContentType::Reward || type == Vorn::MailContentType::OpenLink ||
               type == Vorn::MailContentType::Input;
    }

    void Bind(const engine::WeakRef<engine::Button>& button, void (BaseMailBoxPanel::*handler)()) {
        if (engine::Button* target = button.Get())
            target->onClick.AddListener([this, handler] { (this->*handler)(); }, Lifetime());
    }

    // One call per message at a time, and none for a message whose action is done: a second tap before
    // the reply, or claim all beside a single claim, would otherwise send the use call twice and open a
    // link twice.
    bool BeginAction(const Mail& mail) {
        if (mail.used || pending_.count(mail.id) != 0) return false;
        pending_.insert(mail.id);
        return true;
    }

    void UseForAction(const MailPtr& mail, ActionDone done, ActionFailed failed) {
        if (mail == nullptr || !BeginAction(*mail)) return;
        engine::WeakRef<BaseMailBoxPanel> self(this);
        // The callbacks get the message as it was when the action started: a copy still says not used.
        const Mail copy = *mail;
        Vorn::VornMailBox::UseMail(
            copy.id,
            [self, copy, done] {
                if (BaseMailBoxPanel* panel = self.Get()) {
                    panel->OnActionAccepted(copy);
                    done(*panel, copy);
                }
            },
            [self, copy, failed](std::int64_t status, const std::string& message) {
                if (BaseMailBoxPanel* panel = self.Get()) {
                    panel->pending_.erase(copy.id);
                    failed(*panel, copy, {status, message});
                }
            });
    }

    // The row of the message is marked used. The action button goes only when that message is the one
    // shown: a claim that completes while another message is selected leaves that one's button alone.
    void OnActionAccepted(const Mail& mail) {
        pending_.erase(mail.id);
        TItem* item = GetMailItem(mail.id);
        if (item == nullptr) return;
        item->Data()->used = true;
        MailBoxPanelUI* ui = uiManager.Get();
        if (ui != nullptr && CurrentMail != nullptr && CurrentMail->id == mail.id)
            SetActiveButtonPanel(ui->buttonSubmitPanel.Get(), *item->Data());
    }

    void DeleteAndForget(std::vector<std::string> ids) {
        engine::WeakRef<BaseMailBoxPanel> self(this);
        Vorn::VornMailBox::DeleteMails(
            ids,
            [self, ids] {
                BaseMailBoxPanel* panel = self.Get();
                if (panel == nullptr) return;
                for (const std::string& id : ids) {
                    TItem* item = panel->GetMailItem(id);
                    if (item == nullptr) continue;
                    item->gameObject()->SetActive(false);
                    if (panel->onMailDeleted) panel->onMailDeleted(Mail(*item->Data()));
                    if (TItem* still = panel->GetMailItem(id)) still->SetDataNull();
                }
                panel->SetActivePanelEmptyContent(true);
                panel->SetActivePanelEmpty();
            },
            nullptr);
    }

    std::set<std::string> pending_;
};

} // namespace game
