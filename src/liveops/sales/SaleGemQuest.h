// The quest gem sale: completing a quest named in the sale sheet opens it; its starter pack turns into the
// follow-up pack once, and any other pack restarts itself when found over.
#pragma once

#include "liveops/sales/SaleQuestTrigger.h"

namespace game {

class SaleGemQuest : public SaleQuestTrigger {
public:
    static constexpr const char* STARTER_PACK = "sale_gem_1";
    static constexpr const char* FOLLOW_UP_PACK = "sale_gem_1_50";
    // Set by the HUD once it has pushed this sale in this run.
    static inline bool hasShowPanel = false;

    const char* SaleKey() const override { return "SaleGemQuest"; }
    // Only announces the end: the keys stay until a purchase or the next start-up.
    void Hide() override { AnnounceDeactivateNextFrame(); }
    // The end after a purchase: the keys go too.
    void HideAfterBuy() {
        ClearSale();
        AnnounceDeactivateNextFrame();
    }

protected:
    const char* MainItem() const override { return "ss_001"; }
    void OnExpiredAtStart() override;
    bool ReloadsPackOnShow() const override { return false; }
};

} // namespace game
