// The growth fund in saved state: the pack indexes claimed.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>

namespace game {

class DataWrapperGrowthPack : public BaseDataWrapper {
public:
    ~DataWrapperGrowthPack() override;
    void Initialize(GameData& data) override;
    std::string Name() const override { return "DataWrapperGrowthPack"; }

    static DataWrapperGrowthPack* Instance() { return _instance; }

    static bool HasClaimedPack(int packIndex);
    static int TotalPackClaimed();
    // No duplicate check.
    static void ClaimPack(int packIndex);

private:
    static GameData& Data();
    static inline DataWrapperGrowthPack* _instance = nullptr;
};

} // namespace game
