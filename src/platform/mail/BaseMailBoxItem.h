// One row of a mailbox panel: the message it shows (title, date, kind icon), its highlight, and the tap
// that selects it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "gameservices/mail/MailBoxItem.h"
#include "gameservices/utils/DateTime.h"
#include "platform/mail/VornMailBoxItemUI.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

// The message a row holds is shared with the panel: selecting the row hands the panel the row's own
// message, so the read and used marks set there are the row's.
using MailPtr = std::shared_ptr<Vorn::MailBoxItem>;

class BaseMailBoxItem : public engine::Component {
public:
    // Scene data.
    engine::WeakRef<VornMailBoxItemUI> uiManager;
    std::function<void(const MailPtr&)> onClick;

    // The message shown, or none after SetDataNull (or before the first Init).
    const MailPtr& Data() const { return data_; }

    // Activates the row and shows `data`; a tap then calls `click` with it.
    virtual void Init(MailPtr data, std::function<void(const MailPtr&)> click);
    // When the row's object has a button, its tap selects the row.
    virtual void SetOnClickEvent();
    // An empty title keeps the text shown before.
    virtual void SetTitleText(const std::string& title);
    // "day/month/year" without leading zeros.
    virtual void SetDateText(Vorn::DateTime date);
    virtual void SetMailIcon(Vorn::MailContentType type);
    virtual void TurnOffHighlight();
    virtual void TurnOnHighlight();
    // Other rows keep their highlight until the panel renders again.
    virtual void OnClick();

    void SetDataNull() { data_.reset(); }

    // The text SetDateText writes for a date.
    static std::string DateText(Vorn::DateTime date);

    void Awake() override { SetOnClickEvent(); }

private:
    MailPtr data_;
};

} // namespace game
