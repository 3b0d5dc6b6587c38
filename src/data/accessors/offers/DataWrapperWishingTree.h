// The wishing tree in saved state.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>

namespace game {

class DataWrapperWishingTree : public DataWrapperInstance<DataWrapperWishingTree> {
public:
    std::string Name() const override { return "DataWrapperWishingTree"; }

    // The record always holds a tree state (a save without one reads as a new one); marks the state, the
    // island included, for saving.
    static void InitWishingTree();
    static bool HasShowTut();
    static void SetHasShowTut(bool value);
    static bool HasWatchAds();
    static void SetHasWatchAds(bool value);

private:
    static GameData& Data();
};

} // namespace game
