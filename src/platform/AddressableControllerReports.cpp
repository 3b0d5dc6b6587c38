// What the remote-bundle downloads read of the player and the remote settings, and where they report.
#include "core/bundles/AddressableController.h"

#include "data/accessors/player/DataWrapperInfo.h"
#include "platform/FirebaseServiceController.h"

namespace game {

std::string AddressableController::LevelBundleText() {
    return FirebaseServiceController::GetLevelBundleDatas();
}

int AddressableController::PlayerLevel() {
    return DataWrapperInfo::Level();
}

void AddressableController::LogAssetBundle(const std::string& state, const std::string& tag) {
    FirebaseServiceController::LogAssetBundle(ANALYTICS_SOURCE, state, tag);
}

} // namespace game
