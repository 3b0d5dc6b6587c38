// The quest gem sale's start-up rule: the starter pack turns into its follow-up, any other pack restarts.
#include "liveops/sales/SaleGemQuest.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "engine/io/PlayerPrefs.h"
#include "liveops/purchases/IAPPackController.h"

namespace game {

void SaleGemQuest::OnExpiredAtStart() {
    if (activePack_ && activePack_->name == STARTER_PACK) {
        auto* packs = ManagerContainer::FindManager<IAPPackController>();
        if (const Pack* next = packs ? packs->GetPackByName(FOLLOW_UP_PACK) : nullptr) {
            StartSale(*next);
            return;
        }
    }
    // Offered again for a full lifetime.
    engine::PlayerPrefs::SetInt(TimeStampKey(), TimeManager::UnixTimeNow());
    engine::PlayerPrefs::SetInt(ShowTimeStampKey(), 0);
}

} // namespace game
