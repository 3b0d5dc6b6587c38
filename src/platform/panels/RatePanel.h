// The rating popups: rate (the store page), contact (a mail to the support address) or, in RatePanel only,
// the feedback popup. Either choice of rating or feedback ends the rating prompt. Popups: one lazily made
// instance per scene each, reached through Instance().
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "ui/framework/BasePopup.h"

namespace game {

class RatePanel : public BasePopup<RatePanel> {
public:
    engine::WeakRef<engine::GameObject> popup; // the frame that scales

    void Show();
    // "rate_us" = 1, the store page, closed.
    void OnClickRate();
    // The contact mail, closed.
    void OnClickContact();
    // "rate_low" = 1, the feedback popup, closed.
    void OnClickFeedback();
    void OnClickClose();
};

// The same popup without the feedback choice; nothing in the game opens it yet.
class GoodRatePanel : public BasePopup<GoodRatePanel> {
public:
    engine::WeakRef<engine::GameObject> popup;

    void Show();
    void OnClickRate();
    void OnClickContact();
    void OnClickClose();
};

} // namespace game
