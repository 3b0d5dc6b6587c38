// A self-contained mailbox row: the row's parts held directly, filled as the panel's rows are, and faded
// when its message is done. The game's panel uses VornMailBoxItem instead.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Text.h"
#include "gameservices/mail/MailBoxItem.h"

#include <functional>
#include <optional>

namespace game {

// A marker: a row that stands alone, without a panel's row base.
class IMailBoxElement {
public:
    virtual ~IMailBoxElement() = default;
};

class MailBoxElement : public engine::Component, public IMailBoxElement {
public:
    static constexpr float DONE_ALPHA = 0.3f;

    // Scene data.
    engine::WeakRef<engine::GameObject> highlight;
    engine::WeakRef<engine::Text> textTitle;
    engine::WeakRef<engine::Text> textDate;
    engine::WeakRef<engine::GameObject> iconBox;
    engine::WeakRef<engine::GameObject> iconInfo;
    engine::WeakRef<engine::GameObject> iconLink;
    engine::WeakRef<engine::GameObject> iconInput;
    engine::WeakRef<engine::CanvasGroup> canvasGroup;

    std::function<void(const Vorn::MailBoxItem&)> onClick;
    const std::optional<Vorn::MailBoxItem>& Data() const { return data_; }

    // Title (an empty one keeps the old text), date, kind icon, no highlight; faded when done.
    void Init(const Vorn::MailBoxItem& data, std::function<void(const Vorn::MailBoxItem&)> click);
    // Done: read when it carries no reward text, used when it does.
    static bool IsDone(const Vorn::MailBoxItem& mail);

private:
    std::optional<Vorn::MailBoxItem> data_;
};

} // namespace game
