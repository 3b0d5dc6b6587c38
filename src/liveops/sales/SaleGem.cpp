// The gem sale's start from a supply mineral.
#include "liveops/sales/SaleGem.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/player/PlayerClassifyController.h"
#include "engine/io/PlayerPrefs.h"
#include "liveops/purchases/IAPPackController.h"

namespace game {

void SaleGem::HandleNullActivePack() {
    // A pack already held is kept; the player's segment is looked up when there is none.
    if (activePack_) return;
    int segment = 0;
    if (auto* players = ManagerContainer::FindManager<PlayerClassifyController>())
        segment = players->GetPlayerClassifyLevel();
    auto* packs = ManagerContainer::FindManager<IAPPackController>();
    // The segment number completes the pack name: segment 2 asks for "sale_gem_t2", and without a
    // classify controller segment 0 is used. A failed lookup passes null, which CheckActivate
    // tests for next.
    SetActivePack(packs ? packs->GetPackByName(PACK_IAP_TYPE_NAME_PREFIX + std::to_string(segment))
                        : nullptr);
}

bool SaleGem::CheckActivate() {
    if (IsActive()) return false;
    HandleNullActivePack();
    if (!activePack_) return false; // no pack for the segment: nothing to offer
    StartSale(*activePack_);
    engine::PlayerPrefs::SetInt(ShowTimeStampKey(), 0);
    gameObject()->SetActive(true);
    // Sent last, so that listeners find the sale started and its panel active.
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnSaleActivate>());
    return true;
}

} // namespace game
