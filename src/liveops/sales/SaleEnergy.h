// The energy sale: completing a quest named in the sale sheet opens it on that row's pack.
#pragma once

#include "core/container/IMessageHandle.h"
#include "liveops/sales/SaleQuestTrigger.h"

namespace game {

class SaleEnergy : public SaleQuestTrigger {
public:
    // Set by the HUD once it has pushed this sale in this run.
    static inline bool hasShowPanel = false;

    const char* SaleKey() const override { return "SaleEnergy"; }

protected:
    const char* MainItem() const override { return "ss_000"; }
    void OnQuestRow(const SaleConfig& row) override;
    void OnStarted() override;
    // The panel stays hidden for the run.
    void OnMissingPackAtStart() override { gameObject()->SetActive(false); }
};

} // namespace game
