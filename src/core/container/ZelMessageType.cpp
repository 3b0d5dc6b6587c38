// Names of the bus's message types, for logs and tools.
#include "core/container/ZelMessageType.h"

#include <string>

namespace game {

namespace {

using T = ZelMessageType;
// Pairs each message type with its name and serves both functions below: EnumNames hands out the
// whole table, and ZelMessageTypeName searches it by value. Order does not affect that search, but
// a type left out would be shown as a number in logs. The table has static storage, so pointers to
// its names stay valid after a call returns.
constexpr EnumMember<T> kNames[] = {
    {T::None, "None"},
    {T::OnDataChange, "OnDataChange"},
    {T::OnReceiveItem, "OnReceiveItem"},
    {T::OnConsumeItem, "OnConsumeItem"},
    {T::OnMiningResource, "OnMiningResource"},
    {T::OnBuildHouse, "OnBuildHouse"},
    {T::OnStartBuilding, "OnStartBuilding"},
    {T::OnStartCrafting, "OnStartCrafting"},
    {T::OnCompleteQuest, "OnCompleteQuest"},
    {T::OnEnterMovingState, "OnEnterMovingState"},
    {T::OnStartHoldingBuilding, "OnStartHoldingBuilding"},
    {T::OnSpawnNewQuest, "OnSpawnNewQuest"},
    {T::OnLevelUp, "OnLevelUp"},
    {T::OnDoneLoadMap, "OnDoneLoadMap"},
    {T::OnCompleteTradeOrder, "OnCompleteTradeOrder"},
    {T::OnCollectToolCraft, "OnCollectToolCraft"},
    {T::OnOpenHarvestUI, "OnOpenHarvestUI"},
    {T::OnAlterCrafting, "OnAlterCrafting"},
    {T::OnStopHouseSfx, "OnStopHouseSfx"},
    {T::OnCompleteTutorial, "OnCompleteTutorial"},
    {T::OnDropFood, "OnDropFood"},
    {T::OnBuyIAP, "OnBuyIAP"},
    {T::OnCompleteDialog, "OnCompleteDialog"},
    {T::OnOpenTutorial, "OnOpenTutorial"},
    {T::OnExitMovingState, "OnExitMovingState"},
    {T::OnCompletePassiveTutorial, "OnCompletePassiveTutorial"},
    {T::OnChangeLanguage, "OnChangeLanguage"},
    {T::OnClickMineral, "OnClickMineral"},
    {T::OnReachQuestZone, "OnReachQuestZone"},
    {T::OnSkipTutorial, "OnSkipTutorial"},
    {T::OnPlaceDecoration, "OnPlaceDecoration"},
    {T::OnProgressDailyQuest, "OnProgressDailyQuest"},
    {T::OnCompleteDailyQuest, "OnCompleteDailyQuest"},
    {T::OnBuyEnergy, "OnBuyEnergy"},
    {T::OnActivateBomb, "OnActivateBomb"},
    {T::OnFinishTime, "OnFinishTime"},
    {T::OnExchangeExp, "OnExchangeExp"},
    {T::OnWatchAds, "OnWatchAds"},
    {T::OnChangeAvatar, "OnChangeAvatar"},
    {T::OnProgressSideQuest, "OnProgressSideQuest"},
    {T::OnRewardProgressSideQuest, "OnRewardProgressSideQuest"},
    {T::OnEarnDailyReward, "OnEarnDailyReward"},
    {T::OnSaleActivate, "OnSaleActivate"},
    {T::OnShowTab, "OnShowTab"},
    {T::OnDecorToStorage, "OnDecorToStorage"},
    {T::OnSaleDeactivate, "OnSaleDeactivate"},
    {T::OnSideQuestReachRequirementFirstTime, "OnSideQuestReachRequirementFirstTime"},
    {T::OnPreOrderPack, "OnPreOrderPack"},
    {T::OnCompleteCaveQuest, "OnCompleteCaveQuest"},
    {T::OnDoneCaveQuest, "OnDoneCaveQuest"},
    {T::OnLevelUpCave, "OnLevelUpCave"},
    {T::OnSaleQuestTimeOut, "OnSaleQuestTimeOut"},
    {T::OnAlterCooking, "OnAlterCooking"},
    {T::OnOpenScene, "OnOpenScene"},
    {T::OnCloseScene, "OnCloseScene"},
    {T::OnChangeScene, "OnChangeScene"},
    {T::OnReplaceData, "OnReplaceData"},
};

} // namespace

// The unnamed parameter only selects this overload by enum type; its value is ignored.
EnumNameTable<ZelMessageType> EnumNames(ZelMessageType) {
    return {"ZelMessageType", kNames};
}

// Searches by value because the numbers have gaps and cannot serve as indexes: None is -1, 10 is
// followed by 12, and 54 by 1000. For OnLevelUp the scan stops at the entry whose value is 12.
const char* ZelMessageTypeName(ZelMessageType type) {
    // The names are literals, so each view is a whole C string.
    for (const EnumMember<T>& member : kNames)
        if (member.value == type) return member.name.data();
    // The buffer must outlive the call because a bare pointer into it is returned, and each thread
    // has its own so that threads do not overwrite each other's text.
    static thread_local std::string number;
    // An enum can hold a value with no enumerator, for example after a cast from an integer: 11
    // matches no entry and becomes "11".
    number = std::to_string(static_cast<int32_t>(type));
    // This pointer holds only until the next unlisted value is looked up on the same thread, so a
    // caller that keeps the text must copy it.
    return number.c_str();
}

} // namespace game
