// The ad router's sample: shows through the router with the play-time timers paused around the call.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"

namespace Vorn::Samples {

class TestAdsController : public engine::Component {
public:
    engine::WeakRef<engine::Text> textTime;

    void Start() override;
    void ShowInterstitial();
    void ShowVideoAds();

private:
    engine::Routine ShowTime();
};

} // namespace Vorn::Samples
