// The purchase accessor.
#include "data/accessors/offers/DataWrapperIAP.h"

#include "data/accessors/offers/PackCatalog.h"
#include "data/records/saved/GameData.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace game {

// Keeps two separate lists in the saved record, the bought pack names and the granted store
// transactions. BuyIAP and RecordTransaction each touch only their own list, so a purchase that
// needs both entries takes both calls. The price total is not stored but worked out from the names
// through the pack catalog on each call.
GameData& DataWrapperIAP::Data() {
    return RecordOf(Instance(), "DataWrapperIAP");
}

bool DataWrapperIAP::HasBoughtPack(const std::string& packId) {
    const auto& list = Data().iapPackBought;
    return std::find(list.begin(), list.end(), packId) != list.end();
}

bool DataWrapperIAP::HasBoughtIAP() {
    return !Data().iapPackBought.empty();
}

void DataWrapperIAP::BuyIAP(const std::string& packName) {
    Data().iapPackBought.push_back(packName);
}

bool DataWrapperIAP::HasGrantedTransaction(const std::string& transactionId) {
    const auto& list = Data().iapTransactions;
    return std::find(list.begin(), list.end(), transactionId) != list.end();
}

void DataWrapperIAP::RecordTransaction(const std::string& transactionId) {
    // Recording an id a second time changes nothing, whereas BuyIAP appends on every call.
    if (!HasGrantedTransaction(transactionId)) Data().iapTransactions.push_back(transactionId);
}

float DataWrapperIAP::GetTotalIAPBought() {
    const auto& bought = Data().iapPackBought;
    // With nothing bought the total is 0 whether or not a catalog is registered, so no error is
    // logged.
    if (bought.empty()) return 0;
    const PackCatalog* packs = PackCatalog::Slot().Get();
    if (packs == nullptr) {
        engine::Log::Error("GetTotalIAPBought: no pack manager runs; the purchases count 0");
        return 0;
    }
    float total = 0;
    for (const std::string& name : bought)
        total += packs->GetPackPriceByName(name);
    return total;
}

} // namespace game
