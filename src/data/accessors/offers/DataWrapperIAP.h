// Bought purchase packs in saved state, by pack name (a pack bought again is listed again).
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>

namespace game {

class DataWrapperIAP : public DataWrapperInstance<DataWrapperIAP> {
public:
    std::string Name() const override { return "DataWrapperIAP"; }

    static bool HasBoughtPack(const std::string& packId);
    static bool HasBoughtIAP();
    static void BuyIAP(const std::string& packName);
    // Store transactions granted already (each is granted once).
    static bool HasGrantedTransaction(const std::string& transactionId);
    static void RecordTransaction(const std::string& transactionId);
    // The tier prices of every purchase; a name without a price counts 0 (the pack manager logs it), and so
    // does everything while no pack manager runs.
    static float GetTotalIAPBought();

private:
    static GameData& Data();
};

} // namespace game
