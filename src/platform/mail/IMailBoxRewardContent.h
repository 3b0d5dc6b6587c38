// What a mailbox panel's reward area offers: showing the reward of a message.
#pragma once

#include "gameservices/mail/MailBoxItem.h"

namespace game {

class IMailBoxRewardContent {
public:
    virtual ~IMailBoxRewardContent() = default;
    virtual void RenderReward(const Vorn::MailBoxItem& mail) = 0;
};

} // namespace game
