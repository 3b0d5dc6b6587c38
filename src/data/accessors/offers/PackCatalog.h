// What the purchase accessors read of the purchase packs: a pack's price and its amounts. The pack manager
// registers itself once it has started, for as long as its container lives; without it the accessors
// count no price and find no pack.
#pragma once

#include "core/utils/SeamSlot.h"

#include <string>
#include <vector>

namespace game {

class PackCatalog {
public:
    virtual ~PackCatalog() = default;
    // The price of the pack's tier; 0 (logged) when the pack or its tier is missing.
    virtual float GetPackPriceByName(const std::string& packName) const = 0;
    // The amounts of the first pack of the name; none when there is no such pack.
    virtual const std::vector<int>* GetPackAmounts(const std::string& packName) const = 0;

    static SeamSlot<const PackCatalog>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<const PackCatalog> slot_{};
};

} // namespace game
