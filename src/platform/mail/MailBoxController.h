// The HUD's mailbox button: the badge with the message count, asked for each time the button becomes
// active, and a new mailbox panel at every press. Component of the button's object.
#pragma once

#include "core/pool/ObjectPool.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "platform/mail/MailBoxPanel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class MailBoxController : public engine::Component {
public:
    // Scene data.
    ObjectTemplate panelTemplate; // a template whose root carries a MailBoxPanel
    engine::WeakRef<engine::Text> textCount;
    engine::WeakRef<engine::GameObject> noti; // the badge dot

    // Makes a new panel under the popup holder, sets its callbacks and shows it. A panel closed since is
    // destroyed: nothing reaches it again.
    void ShowMailBox();
    // The count's reply: the badge text, the dot above 0, and the log line.
    void ShowCount(std::int64_t count);

    // Whether the game opens a mail's link: https addresses, and the store's own scheme. Anything else
    // (plain http, script or intent schemes, file paths) could be used to run or fetch something on the
    // device, so it is refused.
    static bool IsOpenableLink(const std::string& link);
    // The game's link callback: logs the link, then opens it when it may be opened.
    static void OpenMailLink(const std::string& link);

    // The panels this button made that are still open or closing, oldest first.
    std::vector<MailBoxPanel*> OpenPanels() const;

    void OnEnable() override;
    void Update() override;

private:
    std::vector<engine::WeakRef<MailBoxPanel>> panels_;
};

} // namespace game
