// The ad router's sample.
#include "gameservices/samples/scenes/TestAdsController.h"

#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "gameservices/ads/CustomAdsController.h"
#include "gameservices/core/VornCoreBase.h"
#include "gameservices/duration/VornTotalTimePlay.h"

namespace Vorn::Samples {

// Keeps a label at the total play time through a routine started here, and shows ads on request.
// Both show methods pause the play timers, ask the router and resume the timers; the resume stands
// outside the router test, so the pair stays balanced when there is no router.
void TestAdsController::Start() {
    StartCoroutine(ShowTime());
}

engine::Routine TestAdsController::ShowTime() {
    for (;;) {
        // Looked up again on each pass, since the text may be gone after a wait.
        if (engine::Text* text = textTime.Get())
            text->text = std::to_string(VornTotalTimePlay::GetTotalTimePlay());
        // The loop has no exit, so this wait is what hands control back to the engine.
        co_await engine::WaitSecondsRealtime{1};
    }
}

void TestAdsController::ShowInterstitial() {
    VornCoreBase::PausePlayTimers();
    if (Ads::CustomAdsController* router = Ads::CustomAdsController::Instance()) {
        router->ShowInterstitial([] { engine::Log::Info("Ad Interstitial completed"); },
                                 [] { engine::Log::Info("Ad Interstitial closed"); });
    }
    VornCoreBase::ResumePlayTimers();
    engine::Log::Info(
        engine::DotNetFormat::Format("CurrentTime: {0}", VornTotalTimePlay::GetTotalTimePlay()));
}

void TestAdsController::ShowVideoAds() {
    VornCoreBase::PausePlayTimers();
    if (Ads::CustomAdsController* router = Ads::CustomAdsController::Instance()) {
        router->ShowVideoAds([] { engine::Log::Info("User nhan thuong"); },
                             [] { engine::Log::Info("Video Ad closed"); });
    }
    VornCoreBase::ResumePlayTimers();
}

} // namespace Vorn::Samples
