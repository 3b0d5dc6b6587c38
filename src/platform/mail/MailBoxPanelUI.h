// The parts of a mailbox panel, as the panel's template sets them: the list, the detail area and its
// buttons. A part left unset reads as missing.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"

namespace game {

class MailBoxPanelUI : public engine::Component {
public:
    engine::WeakRef<engine::GameObject> elementHolder;       // parent of the rows
    engine::WeakRef<engine::GameObject> rewardContentHolder; // parent of the reward area
    engine::WeakRef<engine::Button> buttonClose;
    engine::WeakRef<engine::Button> buttonClaimAll;
    engine::WeakRef<engine::Button> buttonDeleteRead;
    engine::WeakRef<engine::Button> buttonDeleteMail;
    engine::WeakRef<engine::GameObject> panelEmptyContent; // the detail area's placeholder: nothing selected
    engine::WeakRef<engine::GameObject> panelEmpty;        // shown while the list has no visible row
    engine::WeakRef<engine::GameObject> detailPanel;
    engine::WeakRef<engine::GameObject> buttonSubmitPanel; // holds the action button
    engine::WeakRef<engine::GameObject> inputPanel;
    engine::WeakRef<engine::GameObject> rewardPanel;
    engine::WeakRef<engine::Text> contentText;
    engine::WeakRef<engine::Text> rewardText; // the reward's status line
    engine::WeakRef<engine::Button> buttonSubmit;
    engine::WeakRef<engine::Text> buttonText;
    engine::WeakRef<engine::InputField> inputText;
};

} // namespace game
