// The wishing tree's start-up on a map.
#include "liveops/wishing/WishingTreeController.h"

#include "core/clock/TimeManager.h"
#include "data/accessors/offers/DataWrapperWishingTree.h"
#include "engine/io/PlayerPrefs.h"
#include "liveops/wishing/WishingTreePanel.h"
#include "platform/FirebaseServiceController.h"

namespace game {

namespace {
// Prepares the wishing tree whenever its component is enabled: it loads the setting, compares
// hours of the day to decide on clearing the play counters, then has the tree record set up.
int64_t UtcHourOfDay(int64_t stamp) {
    // The second modulo keeps negative stamps in range: -1 becomes 86399, which is hour 23 and not
    // a negative hour.
    const int64_t inDay = ((stamp % 86400) + 86400) % 86400;
    return inDay / 3600;
}
} // namespace

bool WishingTreeController::StartupCheckClears(int64_t refreshTime, int64_t now, int timeReset) {
    return UtcHourOfDay(refreshTime + 3600) - UtcHourOfDay(now) > static_cast<int64_t>(timeReset) * 60;
}

void WishingTreeController::OnEnable() {
    data = FirebaseServiceController::GetWishingTreeData().value_or(WishingTreeData{});
    const int64_t refresh = engine::PlayerPrefs::GetInt(WishingTreePanel::REFRESH_KEY, 0);
    if (StartupCheckClears(refresh, TimeManager::UnixTimeNow(), data.timeReset))
        WishingTreePanel::ResetPeriod();
    DataWrapperWishingTree::InitWishingTree();
}

} // namespace game
