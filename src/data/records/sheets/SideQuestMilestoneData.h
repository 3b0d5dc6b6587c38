// A milestone of a side-quest line: the points it needs and its normal and premium rewards.
#pragma once

#include "data/records/sheets/SideQuestRewardData.h"
#include "engine/serial/RecordFields.h"

namespace game {

struct SideQuestMilestoneData {
    int point = 0;
    SideQuestRewardData rewardNormal;
    SideQuestRewardData rewardPremium;

    bool operator==(const SideQuestMilestoneData&) const = default;
    ENGINE_FIELDS(SideQuestMilestoneData, point, rewardNormal, rewardPremium)
};

} // namespace game
