// A pack's purchase button: binding, the purchase and its grant.
#include "liveops/purchases/CustomPack.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/purchases/IAPPackController.h"

namespace game {

void CustomPack::OnEnable() {
    if (autoSetupPack) SetupPack(packName);
}

void CustomPack::SetupPack(const std::string& name) {
    packName = name;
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
    if (packName.empty()) {
        engine::Log::Error("CustomPack: the button is bound to no pack");
        return;
    }
    OnCompletePurchase();
}

void CustomPack::OnCompletePurchase() {
    StartCoroutine(CompletePurchase());
}

engine::Routine CustomPack::CompletePurchase() {
    for (int i = 0; i < GRANT_DELAY_FRAMES; ++i)
        co_await engine::NextFrame{};
    GrantPurchase();
}

void CustomPack::GrantPurchase() {
    auto* packs = ManagerContainer::FindManager<IAPPackController>();
    const Pack* pack = packs != nullptr ? packs->GetPackByName(packName) : nullptr;
    if (pack == nullptr) {
        engine::Log::Error("CustomPack: no pack named \"" + packName + "\"; nothing is granted");
        return;
    }
    if (!DataWrapperIAP::HasBoughtIAP())
        PlayerPrefController::SetFirstIAPTimestamp(TimeManager::UnixTimeNow());
    for (std::size_t i = 0; i < pack->items.size(); ++i) {
        const int amount = i < pack->amounts.size() ? pack->amounts[i] : 0;
        if (ConfigWrapperDecoration::IsStorageObject(pack->items[i]))
            DataWrapperStorage::AddObjectToStorage(pack->items[i], amount);
        else
            DataWrapperItem::AddItem(pack->items[i], amount, false);
    }
    DataWrapperIAP::BuyIAP(packName);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->SendMessage(Message::Of<ZelMessageType::OnBuyIAP>({.id = packName}));
        bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
    }
    if (auto* data = ManagerContainer::FindManager<DataController>()) {
        data->SaveData(false);
        data->CheckSaveData(true);
    }
    const std::string name = packName;
    for (const auto& listener : std::vector<std::function<void(const std::string&)>>(onPurchaseCompleted))
        if (listener) listener(name);
    for (std::size_t i = 0; i < pack->items.size(); ++i)
        GameUtils::LogCurrencyEarn(pack->items[i], pack->name,
                                   i < pack->amounts.size() ? pack->amounts[i] : 0, "IAP");
}

} // namespace game
