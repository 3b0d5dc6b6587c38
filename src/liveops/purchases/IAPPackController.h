// The persistent manager of the purchase packs and their price tiers, read once at start-up.
#pragma once

#include "core/container/GameManager.h"
#include "data/accessors/offers/PackCatalog.h"
#include "liveops/purchases/PackTier.h"
#include "liveops/purchases/Packs.h"
#include "liveops/purchases/PurchaseProcessor.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// Once started, and while its container lives, it is the purchase accessors' pack catalogue.
class IAPPackController : public GameManager, public PackCatalog {
public:
    ~IAPPackController() override;

    static constexpr const char* TIERS_RESOURCE = "iap_tiers";

    // The tiers from the shipped "iap_tiers" (the first tier of an id wins), then the packs from the pack
    // configuration. A text that is missing or does not read is logged and leaves its list empty.
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(IAPPackController); }

    // The first pack of the name; none when there is none.
    const Pack* GetPackByName(const std::string& packName) const;
    // The price of the pack's tier; 0 (logged) when the pack or its tier is missing.
    float GetPackPriceByName(const std::string& packName) const override;
    const std::vector<int>* GetPackAmounts(const std::string& packName) const override;

    Packs packs;
    std::vector<PackTier> packTiers;
    std::unordered_map<std::string, PackTier> packTierDict;
    // Grants every completed store purchase (started once the packs are read).
    PurchaseProcessor processor;
};

} // namespace game
