// The store's silent listener: every completed purchase (also one delivered again at a start) is logged,
// and the pre-order product marks the player as a pre-order player. Nothing else changes the mark.
// Component of the splash scene that survives scene loads, listening from its first wake so the store's
// first deliveries are heard.
#pragma once

#include "engine/scene/Component.h"
#include "engine/services/PurchaseStore.h"

#include <string>

namespace game {

class IAPSilentProcesser : public engine::Component {
public:
    // The store's package identifier followed by ".preorder".
    static std::string PreorderProductId();

    void Awake() override;

    void OnCompletePurchase(const engine::StoreProduct& product);
    void ProcessPurchase(const std::string& packId);
    void OnFailPurchase(const engine::StoreProduct* product,
                        const engine::PurchaseFailureDescription& reason);

private:
    bool listening_ = false;
};

} // namespace game
