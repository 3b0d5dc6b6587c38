// The game's reward area of the mailbox: the reward is shown as its text; nothing is granted.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "platform/mail/IMailBoxRewardContent.h"
#include "platform/mail/MaiBoxRewardPanelUI.h"

namespace game {

class MailBoxRewardContent : public engine::Component, public IMailBoxRewardContent {
public:
    // Scene data.
    engine::WeakRef<MaiBoxRewardPanelUI> uiManager;

    MaiBoxRewardPanelUI* GetUIManager() const { return uiManager.Get(); }
    void RenderReward(const Vorn::MailBoxItem& mail) override {
        if (MaiBoxRewardPanelUI* ui = uiManager.Get()) ui->RenderReward(mail.reward);
    }
};

} // namespace game
