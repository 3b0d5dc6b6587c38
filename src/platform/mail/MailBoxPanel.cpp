// The game's mailbox panel: the one instantiation of the panel's logic.
#include "platform/mail/MailBoxPanel.h"

namespace game {

template class BaseMailBoxPanel<VornMailBoxItem, MailBoxRewardContent>;

} // namespace game
