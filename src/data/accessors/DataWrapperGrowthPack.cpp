// The growth-fund accessor.
#include "data/accessors/DataWrapperGrowthPack.h"

#include "data/records/GameData.h"

#include <algorithm>

namespace game {

// Keeps claimed growth packs as a plain list of indexes in the game record, reached through the
// accessor initialised last. Once that accessor is destroyed, later calls land on the detached
// record of RecordOf.
DataWrapperGrowthPack::~DataWrapperGrowthPack() {
    if (_instance == this) _instance = nullptr;
}

void DataWrapperGrowthPack::Initialize(GameData& data) {
    BaseDataWrapper::Initialize(data);
    _instance = this;
}

GameData& DataWrapperGrowthPack::Data() {
    return RecordOf(_instance, "DataWrapperGrowthPack");
}

bool DataWrapperGrowthPack::HasClaimedPack(int packIndex) {
    const auto& list = Data().growthPackClaim;
    return std::find(list.begin(), list.end(), packIndex) != list.end();
}

int DataWrapperGrowthPack::TotalPackClaimed() {
    // Counts list entries, not distinct packs: claiming pack 2 twice adds 2 to the total.
    return static_cast<int>(Data().growthPackClaim.size());
}

void DataWrapperGrowthPack::ClaimPack(int packIndex) {
    Data().growthPackClaim.push_back(packIndex);
}

} // namespace game
