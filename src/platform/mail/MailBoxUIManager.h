// A holder of a mailbox screen's close button, for templates that want one; it has no behaviour.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/widgets/Button.h"

namespace game {

class MailBoxUIManager : public engine::Component {
public:
    engine::WeakRef<engine::Button> buttonClose;
};

} // namespace game
