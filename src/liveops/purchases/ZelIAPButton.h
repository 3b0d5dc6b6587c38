// The game's purchase button: a tap asks the store for its product (the purchase overlay shows meanwhile)
// and starts the order of the CustomPack on the same scene object; the store's answer shows on the
// overlay. A restore button asks the store for the earlier purchases instead. While enabled it is
// registered with the store, and its labels show the product's store texts once the store has them.
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/services/PurchaseStore.h"
#include "engine/ui/canvas/Text.h"

#include <string>

namespace game {

class ZelIAPButton : public engine::Component {
public:
    enum class ButtonType { Purchase = 0, Restore = 1 };

    // Scene data.
    std::string productId;
    ButtonType buttonType = ButtonType::Purchase;
    // Optional labels; a label left empty is not written.
    engine::WeakRef<engine::Text> titleText;
    engine::WeakRef<engine::Text> descriptionText;
    engine::WeakRef<engine::Text> priceText;

    // Takes the click of the button control on this object (once; without a control, nothing).
    void Wire();
    // The click of a purchase button: PurchaseProduct, then the start of the CustomPack on this object.
    void OnClick();

    // Logs the product id, opens the purchase overlay and asks the store for the product.
    void PurchaseProduct();
    // The store's answers for this button's purchase: the overlay shows them.
    void OnCompletePurchase(const engine::StoreProduct& product);
    void OnFailPurchase(const engine::StoreProduct* product,
                        const engine::PurchaseFailureDescription& failure);
    // The product's store title, description and price (trimmed) into the labels that are set; nothing
    // when the store lacks the product.
    void UpdateText();
    // Asks the store for the earlier purchases where the store platform can restore them (Android and
    // iOS); elsewhere logs a warning naming the platform.
    void Restore();
    void OnTransactionsRestored(bool success, const std::string& message);

    // Registered with the store while enabled.
    bool Registered() const { return registered_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool wired_ = false;
    bool registered_ = false;
    engine::Event<>::Token storeToken_ = 0;
};

} // namespace game
