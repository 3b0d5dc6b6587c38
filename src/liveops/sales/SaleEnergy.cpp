// The energy sale.
#include "liveops/sales/SaleEnergy.h"

#include "engine/base/Log.h"

namespace game {

void SaleEnergy::OnQuestRow(const SaleConfig& row) {
    engine::Log::Info("questId: " + row.questId);
}

// Handle calls this after StartSale and before the spawn callback, which therefore finds the panel
// active.
void SaleEnergy::OnStarted() {
    gameObject()->SetActive(true);
}

} // namespace game
