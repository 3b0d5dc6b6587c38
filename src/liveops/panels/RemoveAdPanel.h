// The remove-ads offer, opened in place of an interstitial or from the HUD's button: a rewarded video
// suspends interstitials for the segment's time, and any purchase in the gem shop ends them for good.
// Three states: Removed (a purchase was made), Removed-today (an ad-free period runs) and Suggest. Whoever
// opens it may add actions that run once when it closes. Popup: one lazily made instance per scene,
// reached through Instance().
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/BasePopup.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

class RemoveAdPanel : public BasePopup<RemoveAdPanel> {
public:
    static constexpr const char* ADS_SOURCE = "remove_adsfull";

    // Template values; any may be absent.
    engine::WeakRef<engine::GameObject> popup; // the body that scales
    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::Text> cooldownText;
    engine::WeakRef<engine::Text> suggestText;
    engine::WeakRef<engine::Text> removedText;
    engine::WeakRef<engine::Text> removeTodayText;
    engine::WeakRef<engine::Text> textWatchAds;
    engine::WeakRef<engine::GameObject> btnClose;
    engine::WeakRef<engine::GameObject> status;
    engine::WeakRef<engine::GameObject> btnBuyIAP;
    engine::WeakRef<engine::GameObject> btnWatchAd;
    engine::WeakRef<engine::GameObject> btnConfirm;
    engine::WeakRef<engine::GameObject> countdown;      // the ad-free period's time left
    engine::WeakRef<engine::GameObject> cooldownAdFull; // when the next interstitial may come
    engine::WeakRef<engine::GameObject> showAds;        // an ad follows this offer
    engine::WeakRef<engine::GameObject> panelNoti;      // the notice on closing the day's first offer
    engine::WeakRef<engine::GameObject> popupNoti;      // its body

    // From the current segment's interstitial conditions when the instance is made (seconds).
    int32_t adsCooldown = 0;
    int32_t timeRemoveAds = 0;
    // "adsFullTimestamp" as last read.
    int32_t adsTimeStamp = 0;
    // This showing is the day's first offer.
    bool firstShow = false;
    std::vector<std::function<void()>> onClosePopup;

    void Initialize() override;
    // Opens the panel in the state the player is in; `onClose` (may be empty) runs once when it closes.
    void ShowPanel(std::function<void()> onClose, bool adsFullActive);
    void InitPanel(bool loadedAdsFull);

    // The states.
    void RefreshPanel();
    void RemovedAd();
    void RemoveToday();
    void SuggestRemoveAd();

    // The buttons and the video's callbacks.
    void OnClickWatchAds();
    void OnEarnReward();
    void OnUserCloseAds();
    void OnClickBuyIAP();
    void OnClickConfirm();
    void OnClickClose();
    void OnClickCloseNoti();
    void OnClickOkNoti();

    static void EnableButton(engine::GameObject* button);
    static void DisableButton(engine::GameObject* button);

    // The ad-free period's length in hours as the texts write it: 7200 s is "2", 5400 s "1.5".
    static std::string HoursText(int32_t seconds);

private:
    engine::Routine CountdownTimeEnd();
    engine::Routine CountdownAdFullCD();
    void RunOnClose();
    void CloseNotice(std::function<void()> then);
};

} // namespace game
