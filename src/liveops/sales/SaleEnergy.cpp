// The energy sale.
#include "liveops/sales/SaleEnergy.h"

namespace game {

void SaleEnergy::OnStarted() {
    gameObject()->SetActive(true);
}

} // namespace game
