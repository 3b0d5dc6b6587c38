// The store's silent listener and the pre-order mark.
#include "liveops/preorder/IAPSilentProcesser.h"

#include "BuildSettings.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"

namespace game {

// Turns the store's purchase events into a log line and one saved mark. Awake subscribes to both
// events; a completed purchase goes through OnCompletePurchase to ProcessPurchase, which compares
// its id with PreorderProductId, while a failed one is ignored.
std::string IAPSilentProcesser::PreorderProductId() {
    return std::string(buildsettings::STORE_PACKAGE).append(".preorder");
}

void IAPSilentProcesser::Awake() {
    // A second wake would otherwise subscribe again, and each purchase would be logged and
    // processed twice.
    if (listening_) return;
    listening_ = true;
    engine::PurchaseStore& store = engine::PurchaseStore::Current();
    store.OnPurchaseComplete.Subscribe(
        [this](const engine::StoreProduct& product) { OnCompletePurchase(product); }, Lifetime());
    store.OnPurchaseFailed.Subscribe(
        [this](const engine::StoreProduct* product, const engine::PurchaseFailureDescription& failure) {
            OnFailPurchase(product, failure);
        },
        Lifetime());
}

void IAPSilentProcesser::OnCompletePurchase(const engine::StoreProduct& product) {
    engine::Log::Info("IAPSilentProcesser: purchase complete " + product.id);
    ProcessPurchase(product.id);
}

void IAPSilentProcesser::ProcessPurchase(const std::string& packId) {
    // Needs the full id to match. A purchase delivered again just writes the same 1.
    if (packId == PreorderProductId()) PlayerPrefController::SetisPreorderUser(1);
}

void IAPSilentProcesser::OnFailPurchase(const engine::StoreProduct*,
                                        const engine::PurchaseFailureDescription&) {}

} // namespace game
