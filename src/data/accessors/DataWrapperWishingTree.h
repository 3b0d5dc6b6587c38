// The wishing tree in saved state.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>

namespace game {

class DataWrapperWishingTree : public BaseDataWrapper {
public:
    ~DataWrapperWishingTree() override;
    void Initialize(GameData& data) override;
    std::string Name() const override { return "DataWrapperWishingTree"; }

    static DataWrapperWishingTree* Instance() { return _instance; }

    // The record always holds a tree state (a save without one reads as a new one); marks the state, the
    // island included, for saving.
    static void InitWishingTree();
    static bool HasShowTut();
    static void SetHasShowTut(bool value);
    static bool HasWatchAds();
    static void SetHasWatchAds(bool value);

private:
    static GameData& Data();
    static inline DataWrapperWishingTree* _instance = nullptr;
};

} // namespace game
