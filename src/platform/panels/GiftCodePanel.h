// The gift-code popup: a code typed by the player is redeemed through the game-services bridge, and its
// items are shown and granted in the reward popup. Popup: one lazily made instance per scene, reached
// through Instance().
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "liveops/purchases/Pack.h"
#include "ui/framework/BasePopup.h"

#include <string>
#include <vector>

namespace game {

class PopupGift;

class GiftCodePanel : public BasePopup<GiftCodePanel> {
public:
    static constexpr double SHOW_SECONDS = 0.49; // opening and closing
    static constexpr double WARNING_SECONDS = 0.5;
    // The input stays blocked this long at most while the bridge has not answered.
    static constexpr float BLOCK_SECONDS = 15;

    // Scene data.
    engine::WeakRef<PopupGift> popupGift;
    engine::WeakRef<engine::GameObject> failPanel;
    engine::WeakRef<engine::GameObject> retryBtn;
    engine::WeakRef<engine::GameObject> redeemBtn;
    engine::WeakRef<engine::GameObject> blockPanel;
    engine::WeakRef<engine::Text> failMessage;
    engine::WeakRef<engine::Text> textWarning; // shown when the code is empty
    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<engine::InputField> inputField;

    // An empty input, the redeem button only, and the opening.
    void Show();
    // An empty code shows the warning and sends nothing; any other goes as typed.
    void OnClickRedeem();
    void OnRedeemSuccess(const Pack& pack);
    void OnRedeemFailed(const std::string& message);
    static std::vector<CountObject> GetRewardData(const Pack& pack);
    void OnClickRetry();
    void OnClickClose();

private:
    // Lifts the input block BLOCK_SECONDS after the redeem; a newer redeem starts the wait again, so an
    // older one's time-out never lifts a newer block early.
    engine::Routine LiftBlockLater();
    engine::RoutineHandle blockTimeout_;
};

} // namespace game
