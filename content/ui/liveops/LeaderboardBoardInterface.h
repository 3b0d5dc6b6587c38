// The ranking board as scene data: the board popup with its list, pinned row, score bar and countdown, the
// row template and the milestone marker template.
#pragma once

#include "ui/framework/PopupHooks.h"

namespace game {

// Registers "LeaderboardPanel", "LeaderboardElement" and "LeaderboardRewardMilestone".
void RegisterLeaderboardBoardTemplates();
PopupTemplate LeaderboardBoardPopupTemplate();

} // namespace game
