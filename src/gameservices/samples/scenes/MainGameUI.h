// The elements of the client's sample hub.
#pragma once

#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"

namespace Vorn::Samples {

struct MainGameUI {
    engine::WeakRef<engine::Text> txtLoginStatus, txtUpdateMessage, txtDeviceId, txtOS, txtVersion,
        txtPackageName, txtSdkVersion, txtIAPRevenue, txtLog;
    engine::WeakRef<engine::Button> btnAdsInhouse, btnLeaderboard, btnNotification;
};

} // namespace Vorn::Samples
