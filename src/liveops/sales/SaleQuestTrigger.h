// A sale that completing a quest starts: the rows of the sale sheet ("ConfigSale") whose pack this panel
// sells, and the bus subscription that watches the completions until the map is torn down.
#pragma once

#include "core/container/IMessageHandle.h"
#include "data/records/sheets/SaleConfig.h"
#include "liveops/sales/BaseSalePopup.h"

#include <string>
#include <vector>

namespace game {

class SaleQuestTrigger : public BaseSalePopup, public IMessageHandle {
public:
    static constexpr const char* SALE_SHEET = "ConfigSale";

    // Scene data: the packs this panel sells.
    std::vector<std::string> packNames;
    // The sheet's rows for those packs, in sheet order.
    std::vector<SaleConfig> saleConfigs;

    void Initialize(SpawnCallback onNewSpawn) override;
    void Handle(const Message& message) override;
    void OnDestroy() override;

protected:
    // The row that matched a completed quest, before its sale starts.
    virtual void OnQuestRow(const SaleConfig& /*row*/) {}
    // After a quest started the sale.
    virtual void OnStarted() {}
    // The bus messages this panel hears besides the quest completions.
    virtual std::vector<ZelMessageType> MoreMessages() const { return {}; }

private:
    void Unsubscribe();
    bool subscribed_ = false;
};

} // namespace game
