// The gem sale: started by a supply mineral, it sells the player segment's "sale_gem_t" pack.
#pragma once

#include "liveops/sales/BaseSalePopup.h"

namespace game {

class SaleGem : public BaseSalePopup {
public:
    static constexpr const char* PACK_IAP_TYPE_NAME_PREFIX = "sale_gem_t";
    // Set by the HUD once it has pushed this sale in this run.
    static inline bool hasShowPanel = false;

    const char* SaleKey() const override { return "SaleGem"; }
    // Starts the sale when it does not run; whether it started.
    bool CheckActivate();

protected:
    const char* MainItem() const override { return "ss_001"; }

private:
    void HandleNullActivePack();
};

} // namespace game
