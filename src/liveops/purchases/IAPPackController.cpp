// The pack manager.
#include "liveops/purchases/IAPPackController.h"

#include "core/container/ManagerContainer.h"
#include "core/json/JsonHelper.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/serial/JsonRecord.h"
#include "platform/FirebaseServiceController.h"

namespace game {

// Loads the price tiers and the packs into memory and answers look-ups by pack name from them. A
// price takes two steps: the name finds the pack, then the pack's store product id finds the tier
// in the map. Initialize comes before any look-up, and the store processor starts last in it. The
// destructor takes this object out of the catalogue slot again.
IAPPackController::~IAPPackController() {
    PackCatalog::Slot().Withdraw(this);
}

void IAPPackController::Initialize() {
    if (ManagerContainer* container = ManagerContainer::Instance())
        PackCatalog::Slot().Register(this, container);
    // A repeated Initialize begins empty, so a text missing this time leaves nothing of the
    // earlier read.
    packTiers.clear();
    packTierDict.clear();
    packs = Packs{};

    if (auto text = FirebaseServiceController::ShippedText(TIERS_RESOURCE)) {
        std::string error;
        if (auto tiers = JsonHelper::ArrayFromJson<PackTier>(*text, &error)) {
            packTiers = std::move(*tiers);
        } else {
            engine::Log::Error(std::string(TIERS_RESOURCE) + " does not read as price tiers: " + error);
        }
    } else {
        engine::Log::Error(std::string("shipped resource ") + TIERS_RESOURCE +
                           " is missing; every pack costs 0");
    }
    // emplace keeps an existing key: of tiers (a, 1.99) and (a, 4.99), a stays at 1.99.
    for (const PackTier& tier : packTiers)
        packTierDict.emplace(tier.id, tier);

    if (auto text = FirebaseServiceController::GetIAPConfigData()) {
        std::string error;
        if (auto read = engine::JsonRecord::FromJson<Packs>(*text, &error)) {
            packs = std::move(*read);
        } else {
            engine::Log::Error("The pack configuration does not read as a pack list: " + error);
        }
    } else {
        engine::Log::Error("The pack configuration is missing; no pack exists");
    }
    // Last, because a delivery without a noted start is matched to a pack through the list read
    // above.
    if (engine::Engine::HasCurrent()) processor.Start();
}

const Pack* IAPPackController::GetPackByName(const std::string& packName) const {
    return packs.GetPackByName(packName);
}

// The pointer leads into the pack list, so it must not be kept across another Initialize.
const std::vector<int>* IAPPackController::GetPackAmounts(const std::string& packName) const {
    const Pack* pack = GetPackByName(packName);
    return pack != nullptr ? &pack->amounts : nullptr;
}

float IAPPackController::GetPackPriceByName(const std::string& packName) const {
    const Pack* pack = GetPackByName(packName);
    if (pack == nullptr) {
        engine::Log::Error("No pack names " + packName);
        return 0;
    }
    auto it = packTierDict.find(pack->id);
    if (it == packTierDict.end()) {
        engine::Log::Error("No pack tier id " + pack->id);
        return 0;
    }
    return it->second.price;
}

} // namespace game
