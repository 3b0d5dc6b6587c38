// The growth fund in saved state: the pack indexes claimed.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>

namespace game {

class DataWrapperGrowthPack : public DataWrapperInstance<DataWrapperGrowthPack> {
public:
    std::string Name() const override { return "DataWrapperGrowthPack"; }

    static bool HasClaimedPack(int packIndex);
    static int TotalPackClaimed();
    // No duplicate check.
    static void ClaimPack(int packIndex);

private:
    static GameData& Data();
};

} // namespace game
