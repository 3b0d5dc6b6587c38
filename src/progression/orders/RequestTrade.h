// One order card of the trade boat: the wanted item and how many the player holds, with three ways on:
// deliver, buy the missing part with gems, or swap the order for another of its class (then locked for
// 30 min behind a countdown that a rewarded ad ends at once).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

struct OrderState;

class RequestTrade : public engine::Component {
public:
    static constexpr int32_t REFRESH_SECONDS = 1800;
    static constexpr const char* ADS_NAME = "refresh_order";
    static constexpr int PASSIVE_TUTORIAL = 6;

    // Scene data.
    engine::WeakRef<engine::GameObject> btnGive;
    int32_t requestIndex = 0; // the card's slot, 0 to 3, and the index of the order it shows
    engine::WeakRef<engine::Text> textTimeRefresh;
    engine::WeakRef<engine::Text> textQuantity;
    engine::WeakRef<engine::Text> textGem; // the price shown is the price charged
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::GameObject> btnGem;
    engine::WeakRef<engine::GameObject> btnRefresh;
    engine::WeakRef<engine::GameObject> activePanel;
    engine::WeakRef<engine::GameObject> refreshPanel;
    engine::AudioClipPtr useGemClip;

    // Run time.
    int32_t timeRemaining = 0; // lock seconds left when the card was set up
    std::string orderSourceId;
    std::function<void(RequestTrade*)> onClick;
    engine::RoutineHandle countdownRoutine;

    // Shows the order at the card's slot of the source.
    void Init(const OrderState& orderState, const std::string& sourceId);
    void Hide();
    void SubscribeOnClickAction(std::function<void(RequestTrade*)> action) { onClick = std::move(action); }

    void View();
    void OnClickGive();
    void OnClickUseGem();
    void OnClickRefresh();
    void OnClickWatchAds();
    // The rewarded ad paid out: the order is available again at once.
    void OnEarnReward();

    // The order shown: the source's order at the card's slot; none once the list has changed under it.
    OrderState* orderState() const;
    const std::string& IdItem() const { return idItem_; }
    int32_t Quantity() const { return quantity_; }
    bool CanGive() const;

    // The lock label: "Refresh later" translated and the time left in green.
    static std::string RefreshLabel(int seconds);
    // ceil(cost × missing) in single precision; 1 when that is 0 or less.
    static int GemPrice(float itemCost, int missing);
    // The swap and delivery reorder of the offered slots: an order not yet offered (index above 3) moves
    // into slot `index`; without one the order there goes to the end.
    static void MoveNewIncompleteOrderToIndex(const std::string& sourceId, int index);

private:
    void ShowAvailable();
    void CheckReserves();
    engine::Routine LockCountdown(int seconds);
    // The number the gem button shows (what a purchase charges).
    int ShownPrice() const;

    std::string idItem_;
    int32_t quantity_ = 0;
    std::uint64_t iconRequest_ = 0;
};

} // namespace game
