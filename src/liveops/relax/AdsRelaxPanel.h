// The rewarded-ads ladder: a daily row of 20 rewards; each rewarded video claims the next one, and the
// ladder's purchase lets the rest of the day's row be claimed without videos. The row restarts on the first
// opening of a new UTC day. A claim grants and saves its reward at once; the reward popup only shows it.
// Popup: one lazily made instance per scene, reached through Instance().
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "ui/framework/BasePopup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
} // namespace engine

namespace game {

class AdsRelaxElement;

class AdsRelaxPanel : public BasePopup<AdsRelaxPanel> {
public:
    static constexpr const char* DAY_KEY = "ads_relax";         // first opening of its UTC day
    static constexpr const char* COUNT_KEY = "ads_relax_count"; // steps claimed today
    static constexpr const char* BOUGHT_KEY = "HasBoughtAdsRelax";
    static constexpr const char* PLACEMENT = "relax";
    static constexpr const char* EARN_SOURCE = "Ads_Relax";
    static constexpr const char* PACK_NAME = "ads_relax";
    static constexpr int STEPS = 20;
    static constexpr float FILL_STEP = 0.05229474f;
    static constexpr float FILL_START = 0.0037f;
    static constexpr float MARKER_OFFSET = 0.005f;
    static constexpr float MARKER_SPAN = 4825.177f;
    static constexpr float MARKER_Y = 2.2f;
    static constexpr double SCROLL_DELAY = 0.25; // game time
    static constexpr float SCROLL_STEPS = 15;
    static constexpr float SCROLL_CLOSE = 0.02f;
    static constexpr double BOUGHT_DELAY = 0.1; // game time

    // Scene data, in order.
    std::vector<engine::WeakRef<AdsRelaxElement>> elements;
    engine::WeakRef<engine::Button> watchAdsBtn;
    engine::WeakRef<engine::GameObject> btnBuy;
    engine::WeakRef<engine::GameObject> marker;
    engine::WeakRef<engine::Text> countText;
    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::Image> progressBar;
    engine::WeakRef<engine::ScrollRect> items;
    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<engine::GameObject> Content;
    engine::WeakRef<engine::GameObject> descriptionText;
    std::vector<CountObject> data;
    int adsWatchedCount = 0;
    std::string sourceSub;
    bool hasBoughtIAP = false;

    void Initialize() override;
    void Show();
    void InitPanel();
    void OnClickWatchAds();
    // A step's tap claims only in the bought state, and only the highlighted step: without the purchase
    // every claim goes through the watch button's video.
    void OnClickStep(int index);
    // The ladder's purchase has completed: the bought state after BOUGHT_DELAY.
    void OnClickBuyWatchFull();
    void OnClickClose();

    static void EnableButton(engine::Button* button);
    static void DisableButton(engine::Button* button);

    // The bar's fill for a count, and where the marker rides for it.
    static float FillFor(int count);
    static float MarkerXFor(float fill);
    // Whether the UTC date of "ads_relax" is not today's.
    static bool IsNewDay();
    // The opening's day check: on a new day the count and the bought flag restart and the day is stamped.
    static void StartDayIfNew();
    static int Count();
    static bool Bought();
    // The purchase's lasting part: the day's row is bought (the panel shows it when open).
    static void MarkBought();

    bool IsScrolling() const { return scroll_.IsRunning(); }
    bool IsWaitingForAd() const { return adPending_; }

private:
    void Claim();
    // The reward of step `c`: granted with the count in one save, logged, then shown.
    void Grant(int c, const CountObject& reward);
    void ShowBought();
    engine::Routine DelayBought();
    engine::Routine CountDown();
    engine::Routine ScrollToNewest();

    engine::RoutineHandle countDown_;
    engine::RoutineHandle scroll_;
    engine::Tween scale_;
    bool adPending_ = false;
};

} // namespace game
