// Sales that a quest completion starts.
#include "liveops/sales/SaleQuestTrigger.h"

#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/WeakRef.h"
#include "liveops/purchases/IAPPackController.h"
#include "platform/FirebaseServiceController.h"
#include "world/map/MapManager.h"

#include <algorithm>

namespace game {

void SaleQuestTrigger::Initialize(SpawnCallback onNewSpawn) {
    // The check below reads activePack_ as the base leaves it, so the base has to run first.
    BaseSalePopup::Initialize(std::move(onNewSpawn));
    // A stored pack the pack list lacks leaves the sale inert for the run.
    if (!engine::PlayerPrefs::GetString(SaleKey()).empty() && !activePack_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnCompleteQuest, this);
        // Unsubscribe walks this list again, so an override of MoreMessages has to return the same
        // types on both calls.
        for (const ZelMessageType type : MoreMessages())
            bus->AddSubscriber(type, this);
        subscribed_ = true;
    }
    if (MapManager* map = MapManager::Instance()) {
        // The map may outlive this panel, so its teardown callback holds a weak reference.
        const engine::WeakRef<SaleQuestTrigger> self(this);
        map->SubscribeOnDestroy([self] {
            if (SaleQuestTrigger* sale = self.Get()) sale->Unsubscribe();
        });
    }
    // Cleared before the sheet is read: a repeated call does not double the rows, and a sheet that
    // fails to load leaves none, so no quest starts the sale.
    saleConfigs.clear();
    const auto rows = FirebaseServiceController::GetConfigData<SaleConfig>(SALE_SHEET);
    if (!rows) return;
    for (const SaleConfig& row : *rows)
        if (std::find(packNames.begin(), packNames.end(), row.salePackName) != packNames.end())
            saleConfigs.push_back(row);
}

void SaleQuestTrigger::Handle(const Message& message) {
    // A completion that arrives while the sale runs is dropped, not queued for later.
    if (message.type != ZelMessageType::OnCompleteQuest || IsActive()) return;
    const std::string& questId = message.Payload<ZelMessageType::OnCompleteQuest>().id;
    // When several rows name the same quest, the first in sheet order decides. If its pack is
    // missing, the later rows are not tried.
    auto row = std::find_if(saleConfigs.begin(), saleConfigs.end(),
                            [&](const SaleConfig& config) { return config.questId == questId; });
    if (row == saleConfigs.end()) return;
    auto* packs = ManagerContainer::FindManager<IAPPackController>();
    const Pack* pack = packs ? packs->GetPackByName(row->salePackName) : nullptr;
    if (pack == nullptr) {
        engine::Log::Error("No pack name " + row->salePackName + " found");
        return;
    }
    // The hooks frame the start: OnQuestRow sees the row before StartSale, OnStarted runs after
    // it. The spawn callback and the bus message follow, so both find a started sale.
    OnQuestRow(*row);
    StartSale(*pack);
    OnStarted();
    if (onNewSpawn_) onNewSpawn_(this);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnSaleActivate>());
}

void SaleQuestTrigger::Unsubscribe() {
    // Both the map's teardown and OnDestroy lead here; the flag makes the second call do nothing.
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->RemoveSubscriber(ZelMessageType::OnCompleteQuest, this);
        for (const ZelMessageType type : MoreMessages())
            bus->RemoveSubscriber(type, this);
    }
    subscribed_ = false;
}

void SaleQuestTrigger::OnDestroy() {
    // The bus holds a plain pointer: a panel gone before the map's teardown leaves it too.
    Unsubscribe();
}

} // namespace game
