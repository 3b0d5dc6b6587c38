// The component that sells one purchase pack from the button on its scene object: a tap buys the pack,
// and a completed purchase grants the pack's goods, records the pack as bought and announces it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
struct StoreProduct;
}

namespace game {

struct Pack;
class ZelIAPButton;

class CustomPack : public engine::Component {
public:
    // Scene data.
    std::string packName;
    bool autoSetupPack = false;
    // The gem shop's buttons: bought gems fly to the shop's gem icon and other items fly nowhere.
    bool isPackShopPanel = false;

    // Run time: raised with the pack name once a purchase has been granted, while this button lives.
    std::vector<std::function<void(const std::string&)>> onPurchaseCompleted;
    // The store product this button sells: the bound pack's id.
    std::string productId;
    // The order id of the purchase started last from this button.
    std::string orderId;
    // The purchase button; when unset, the one on this scene object (made there when missing).
    engine::WeakRef<ZelIAPButton> iapButton;

    // The attribution service's token of the purchase-revenue event.
    static const char* RevenueEventToken();

    // Binds the purchase button of this scene object to the pack: its product becomes the pack's id and
    // its labels the product's store texts; binding again replaces the pack and keeps one registration on
    // the button.
    void SetupPack(const std::string& name);
    // The tap of the purchase button: the store purchase of the bound pack, then OnStartPurchase. The
    // completion is granted by the pack manager's purchase processor, whether or not this button still
    // lives then.
    void PurchaseProduct();
    // A new order id (a random GUID) and the purchase's start in the progress log.
    void OnStartPurchase();
    // The store reported a failure: its reason code goes to the progress log; nothing is granted.
    void OnFailPurchase(int reasonCode);

    // The attribution service's revenue event of a completed purchase: the product's price in its
    // currency, with its store transaction id.
    static void AdjustSDKEvent(const engine::StoreProduct& product);

    // Called by the purchase processor while this button lives. The icons of the granted goods: on a gem
    // shop button only the gems, to the shop's gem icon in SHOP_FLIGHT_SECONDS; elsewhere every item to
    // its counter, all at once.
    static constexpr float SHOP_FLIGHT_SECONDS = 1.0f;
    void FlyIcons(const Pack& pack);
    void RaisePurchaseCompleted(const std::string& name);

    void OnEnable() override;

private:
    ZelIAPButton* Button();
};

} // namespace game
