// A pack's purchase button: binding, the purchase start, its icons and its revenue event.
#include "liveops/purchases/CustomPack.h"

#include "BuildSettings.h"
#include "core/container/ManagerContainer.h"
#include "engine/base/Crypto.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/services/CloudAnalytics.h"
#include "engine/services/PurchaseStore.h"
#include "liveops/purchases/IAPPackController.h"
#include "liveops/purchases/PurchaseIcons.h"
#include "liveops/purchases/ZelIAPButton.h"
#include "platform/VornController.h"

namespace game {

namespace {
// Binds a pack to the purchase button on the same object and reports what happens to its
// purchases. SetupPack looks the pack up by name and passes its product id to the button, and
// PurchaseProduct forwards a tap to that button. OnStartPurchase and OnFailPurchase log one
// attempt under a shared order id. FlyIcons and RaisePurchaseCompleted serve the time after a
// grant, showing the goods and telling the listeners.
constexpr const char* GEMS = "ss_001";
} // namespace

const char* CustomPack::RevenueEventToken() {
    return buildsettings::TOKEN_PURCHASE_REVENUE;
}

void CustomPack::OnEnable() {
    if (autoSetupPack) SetupPack(packName);
}

// Looks first at the kept reference, then on the scene object, and only then makes a button. The
// result is kept, so later calls end at the first step.
ZelIAPButton* CustomPack::Button() {
    if (ZelIAPButton* button = iapButton.Get()) return button;
    ZelIAPButton* button = gameObject()->GetComponent<ZelIAPButton>();
    // Every pack button sells through a purchase button: one is made where the scene put none.
    if (button == nullptr) button = gameObject()->AddComponent<ZelIAPButton>();
    iapButton = button;
    return button;
}

void CustomPack::SetupPack(const std::string& name) {
    packName = name;
    auto* packs = ManagerContainer::FindManager<IAPPackController>();
    const Pack* pack = packs != nullptr ? packs->GetPackByName(packName) : nullptr;
    // An unknown name clears the id and the binding still goes on, so the button does not keep
    // selling the pack bound before.
    productId = pack != nullptr ? pack->id : std::string();
    if (pack == nullptr && !packName.empty())
        engine::Log::Error("CustomPack: no pack named \"" + packName + "\"; the button sells nothing");
    ZelIAPButton* button = Button();
    button->productId = productId;
    // The store's answers reach this pack through the purchase processor, which keeps one start per tap;
    // the button takes its click once however often it is bound.
    button->Wire();
    button->UpdateText();
}

void CustomPack::PurchaseProduct() {
    // Asked before Button(), which would make a missing button and so hide that nothing was ever
    // bound.
    if (iapButton.Get() == nullptr && gameObject()->GetComponent<ZelIAPButton>() == nullptr) {
        engine::Log::Error("CustomPack: the button is bound to no pack of the list");
        return;
    }
    Button()->OnClick();
}

void CustomPack::OnStartPurchase() {
    // Each start gets its own id, and OnFailPurchase reuses it, so both log entries can be
    // matched. The start passes -1 where a failure passes its reason code.
    orderId = engine::Crypto::NewGuid();
    if (auto* vorn = VornController::Instance()) vorn->LogIAPProgress(orderId, packName, -1);
}

void CustomPack::OnFailPurchase(int reasonCode) {
    if (auto* vorn = VornController::Instance()) vorn->LogIAPProgress(orderId, packName, reasonCode);
}

void CustomPack::AdjustSDKEvent(const engine::StoreProduct& product) {
    engine::CloudAnalytics::Current().TrackAttribution(RevenueEventToken(),
                                                       {{"revenue", product.localizedPrice},
                                                        {"currency", product.isoCurrencyCode},
                                                        {"transaction_id", product.transactionID}});
}

void CustomPack::FlyIcons(const Pack& pack) {
    if (isPackShopPanel) {
        for (std::size_t i = 0; i < pack.items.size(); ++i) {
            const int amount = i < pack.amounts.size() ? pack.amounts[i] : 0;
            // In the shop a pack of gems and energy sends off only its gems; the return below
            // keeps the rest from flying to the counters.
            if (pack.items[i] == GEMS)
                PurchaseIcons::FlyToShop(pack.items[i], amount, gameObject(), SHOP_FLIGHT_SECONDS);
        }
        return;
    }
    // Collected first so that one call can launch them together. An item without a matching amount
    // gets 0.
    std::vector<CountObject> icons(pack.items.size());
    for (std::size_t i = 0; i < pack.items.size(); ++i)
        icons[i] = CountObject(pack.items[i], i < pack.amounts.size() ? pack.amounts[i] : 0);
    PurchaseIcons::FlyToCounters(icons, gameObject());
}

void CustomPack::RaisePurchaseCompleted(const std::string& name) {
    // Runs over a copy, because a listener may add or remove listeners, which would invalidate a
    // loop over the member itself. Empty entries are skipped, as calling one would throw.
    for (const auto& listener : std::vector<std::function<void(const std::string&)>>(onPurchaseCompleted))
        if (listener) listener(name);
}

} // namespace game
