// The saved state of the player ("data.dat"); islands live in their own records (MapState).
#pragma once

#include "data/records/saved/CaveQuestState.h"
#include "data/records/saved/CountObject.h"
#include "data/records/saved/DailyQuestState.h"
#include "data/records/saved/EventState.h"
#include "data/records/saved/MapStateList.h"
#include "data/records/saved/PiggyBankState.h"
#include "data/records/saved/SideQuestState.h"
#include "data/records/saved/WishingTreeState.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct GameData {
    int level = 1;
    int exp = 0;
    int expCave = 0;
    int levelCave = 0;
    int energyAddTimeStamp = 0;
    // By CharacterName number: every story character but Franklin (2) at start.
    std::vector<int> unlockCharacter{0, 1, 3, 4, 5};
    MapStateList maps;
    std::vector<CountObject> inventory{CountObject("ss_000", 70)};
    std::vector<CountObject> storage;
    std::vector<std::string> foods;
    std::vector<std::string> tutorials;
    std::vector<std::string> iapPackBought;
    std::vector<std::string> dialogs;
    std::vector<std::string> questsCompleted;
    std::vector<int> passiveTutorialCompleted;
    bool isPlayingTutorial = false;
    PiggyBankState piggyBankState;
    WishingTreeState wishingTreeState;
    int totalPlayTime = 0;
    std::vector<int> dayPlayed;
    int firstDayTimeStamp = 0;
    int mapDataCount = 1;
    CountObject randomQuest{"t_01", 1};
    DailyQuestState dailyQuestState;
    std::vector<CountObject> dailyQuestCompleted;
    std::vector<int> hasReplaceCloudZone;
    std::vector<int> growthPackClaim;
    std::vector<CaveQuestState> caveQuestStates;
    std::vector<std::string> caveQuestsCompleted;
    std::vector<SideQuestState> sideQuestStates;
    std::vector<int> mapInitTimeStamps;
    std::vector<int> mapEventTimeEnd;
    std::vector<EventState> activeEvents;
    std::vector<std::string> finishedEventTriggerPoints;
    // The store transactions already granted, so a transaction delivered again grants nothing twice.
    std::vector<std::string> iapTransactions;

    // A copy whose lists are its own but whose islands are the same island records.
    GameData GetClone() const { return *this; }

    ENGINE_FIELDS(GameData, level, exp, expCave, levelCave, energyAddTimeStamp, unlockCharacter, maps,
                  inventory, storage, foods, tutorials, iapPackBought, dialogs, questsCompleted,
                  passiveTutorialCompleted, isPlayingTutorial, piggyBankState, wishingTreeState,
                  totalPlayTime, dayPlayed, firstDayTimeStamp, mapDataCount, randomQuest, dailyQuestState,
                  dailyQuestCompleted, hasReplaceCloudZone, growthPackClaim, caveQuestStates,
                  caveQuestsCompleted, sideQuestStates, mapInitTimeStamps, mapEventTimeEnd, activeEvents,
                  finishedEventTriggerPoints, iapTransactions)
};

} // namespace game
