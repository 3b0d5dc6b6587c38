// The growth-fund accessor.
#include "data/accessors/offers/DataWrapperGrowthPack.h"

#include "data/records/saved/GameData.h"

#include <algorithm>

namespace game {

// Keeps the claimed pack indexes as a plain list in the saved record: a claim appends, and the two
// queries search or size that same list.
GameData& DataWrapperGrowthPack::Data() {
    return RecordOf(Instance(), "DataWrapperGrowthPack");
}

bool DataWrapperGrowthPack::HasClaimedPack(int packIndex) {
    const auto& list = Data().growthPackClaim;
    return std::find(list.begin(), list.end(), packIndex) != list.end();
}

int DataWrapperGrowthPack::TotalPackClaimed() {
    // Entries are counted, not distinct indexes, so an index claimed twice counts as 2.
    return static_cast<int>(Data().growthPackClaim.size());
}

void DataWrapperGrowthPack::ClaimPack(int packIndex) {
    Data().growthPackClaim.push_back(packIndex);
}

} // namespace game
