// The message types of the game's bus; the values are part of the shared vocabulary.
#pragma once

#include "core/ids/EnumNames.h"

#include <cstdint>

namespace game {

enum class ZelMessageType : int32_t {
    None = -1,
    OnDataChange = 0,
    OnReceiveItem = 1,
    OnConsumeItem = 2,
    OnMiningResource = 3,
    OnBuildHouse = 4,
    OnStartBuilding = 5,
    OnStartCrafting = 6,
    OnCompleteQuest = 7,
    OnEnterMovingState = 8,
    OnStartHoldingBuilding = 9,
    OnSpawnNewQuest = 10,
    OnLevelUp = 12,
    OnDoneLoadMap = 13,
    OnCompleteTradeOrder = 14,
    OnCollectToolCraft = 15,
    OnOpenHarvestUI = 16,
    OnAlterCrafting = 17,
    OnStopHouseSfx = 19,
    OnCompleteTutorial = 20,
    OnDropFood = 21,
    OnBuyIAP = 23,
    OnCompleteDialog = 24,
    OnOpenTutorial = 25,
    OnExitMovingState = 26,
    OnCompletePassiveTutorial = 27,
    OnChangeLanguage = 28,
    OnClickMineral = 29,
    OnReachQuestZone = 30,
    OnSkipTutorial = 31,
    OnPlaceDecoration = 32,
    OnProgressDailyQuest = 33,
    OnCompleteDailyQuest = 34,
    OnBuyEnergy = 35,
    OnActivateBomb = 36,
    OnFinishTime = 37,
    OnExchangeExp = 38,
    OnWatchAds = 39,
    OnChangeAvatar = 40,
    OnProgressSideQuest = 41,
    OnRewardProgressSideQuest = 42,
    OnEarnDailyReward = 43,
    OnSaleActivate = 44,
    OnShowTab = 45,
    OnDecorToStorage = 46,
    OnSaleDeactivate = 47,
    OnSideQuestReachRequirementFirstTime = 48,
    OnPreOrderPack = 49,
    OnCompleteCaveQuest = 50,
    OnDoneCaveQuest = 51,
    OnLevelUpCave = 52,
    OnSaleQuestTimeOut = 53,
    OnAlterCooking = 54,
    OnOpenScene = 1000,
    OnCloseScene = 1001,
    OnChangeScene = 1002,
    OnReplaceData = 1003,
};

// The enumerator's name ("OnReceiveItem"), or its number as text for a value outside the table.
const char* ZelMessageTypeName(ZelMessageType type);
// Every enumerator with its name, for Utils::ConvertStringToEnum and ZelMessageTypeName.
EnumNameTable<ZelMessageType> EnumNames(ZelMessageType);

} // namespace game
