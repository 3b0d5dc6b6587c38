// The game's mailbox panel: its rows are VornMailBoxItem and its reward area MailBoxRewardContent. Made
// new from its template at every opening (MailBoxController), not a lazily made popup.
#pragma once

#include "platform/mail/BaseMailBoxPanel.h"
#include "platform/mail/MailBoxRewardContent.h"
#include "platform/mail/VornMailBoxItem.h"

namespace game {

extern template class BaseMailBoxPanel<VornMailBoxItem, MailBoxRewardContent>;

class MailBoxPanel : public BaseMailBoxPanel<VornMailBoxItem, MailBoxRewardContent> {};

} // namespace game
