// A pack's purchase button: binding, the purchase and its grant.
#include "liveops/purchases/CustomPack.h"

#include "core/container/ManagerContainer.h"
#include "engine/base/Crypto.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/services/PurchaseStore.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/purchases/IAPPackController.h"
#include "platform/VornController.h"

namespace game {

void CustomPack::OnEnable() {
    if (autoSetupPack) SetupPack(packName);
}

void CustomPack::SetupPack(const std::string& name) {
    packName = name;
    auto* packs = ManagerContainer::FindManager<IAPPackController>();
    const Pack* pack = packs != nullptr ? packs->GetPackByName(packName) : nullptr;
    productId = pack != nullptr ? pack->id : std::string();
    if (pack == nullptr && !packName.empty())
        engine::Log::Error("CustomPack: no pack named \"" + packName + "\"; the button sells nothing");
    if (bound_) return;
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (button == nullptr) return;
    const engine::WeakRef<CustomPack> self(this);
    button->onClick.AddListener(
        [self] {
            if (CustomPack* pack = self.Get()) pack->PurchaseProduct();
        },
        Lifetime());
    bound_ = true;
}

void CustomPack::PurchaseProduct() {
    if (packName.empty() || productId.empty()) {
        engine::Log::Error("CustomPack: the button is bound to no pack of the list");
        return;
    }
    engine::Log::Info("Purchase of " + productId);
    auto* packs = ManagerContainer::FindManager<IAPPackController>();
    if (packs == nullptr) {
        engine::Log::Error("CustomPack: no pack manager runs; nothing is bought");
        return;
    }
    OnStartPurchase();
    packs->processor.NoteStart(productId, packName, orderId, engine::WeakRef<CustomPack>(this));
    engine::PurchaseStore::Current().InitiatePurchase(productId);
}

void CustomPack::OnStartPurchase() {
    orderId = engine::Crypto::NewGuid();
    if (auto* vorn = VornController::Instance()) vorn->LogIAPProgress(orderId, packName, -1);
}

void CustomPack::OnFailPurchase(int reasonCode) {
    if (auto* vorn = VornController::Instance()) vorn->LogIAPProgress(orderId, packName, reasonCode);
}

void CustomPack::FlyIcons(const Pack&) {
    // Not drawn yet: the bought items reach the storage and the counters without flying icons.
}

void CustomPack::RaisePurchaseCompleted(const std::string& name) {
    for (const auto& listener : std::vector<std::function<void(const std::string&)>>(onPurchaseCompleted))
        if (listener) listener(name);
}

} // namespace game
