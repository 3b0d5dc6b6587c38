// The piggy bank in saved state; its target comes once from the "piggy_bank" pack.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>

namespace game {

class DataWrapperPiggy : public DataWrapperInstance<DataWrapperPiggy> {
public:
    static constexpr const char* PACK_NAME = "piggy_bank";

    std::string Name() const override { return "DataWrapperPiggy"; }

    // A target of 0 becomes the pack's first amount; the state (the island included) is marked for saving
    // on every call. Without the pack (logged) the target stays 0.
    static void InitPiggyBank();
    static int GetPiggyTarget();
    static int PiggyProgress();
    static void SetPiggyProgress(int value);
    static bool HasShowTut();
    static void SetHasShowTut(bool value);
    // When the bank became full (0: not full).
    static int GetPiggyFullTimeStamp();
    static void SetPiggyFullTimeStamp(int time);
    // When the bank was last emptied and hidden (0: shown).
    static int GetPiggyHideTimeStamp();
    static void SetPiggyHideTimeStamp(int time);
    // progress >= target, without initialising: true while the target is still 0.
    static bool HasPiggyMax();

private:
    static GameData& Data();
};

} // namespace game
