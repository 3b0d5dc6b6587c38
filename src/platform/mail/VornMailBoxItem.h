// The game's mailbox row.
#pragma once

#include "platform/mail/BaseMailBoxItem.h"

namespace game {

class VornMailBoxItem : public BaseMailBoxItem {};

} // namespace game
