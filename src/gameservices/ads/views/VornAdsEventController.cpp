// The house-ad notice logger.
#include "gameservices/ads/views/VornAdsEventController.h"

#include "engine/base/Log.h"
#include "engine/serial/JsonRecord.h"
#include "gameservices/ads/AdInhouseController.h"

using Vorn::AdInhouseController;
using Vorn::Models::VornAdsData;

// Connects the static house-ad events of AdInhouseController to log writers for the lifetime of a
// component. Start subscribes and keeps one token per event, and OnDestroy hands the same tokens
// back, so the order of the array must match in both. The handlers are static and need no
// instance; the flag and the tokens are the only state.
void VornAdsEventController::Start() {
    // A second Start would overwrite the tokens, and the first subscriptions could no longer be
    // removed.
    if (subscribed_) return;
    tokens_[0] = AdInhouseController::OnAdClickEvent.Subscribe(&ClickAd);
    tokens_[1] = AdInhouseController::OnAdOpenedEvent.Subscribe(&OpenAd);
    tokens_[2] = AdInhouseController::OnAdCloseEvent.Subscribe(&CloseAd);
    tokens_[3] = AdInhouseController::OnAdLoadFailEvent.Subscribe(&LoadAdFail);
    tokens_[4] = AdInhouseController::OnAdOpenFailEvent.Subscribe(&OpenAdFail);
    subscribed_ = true;
}

// A logger that went with its scene must not log twice once the scene is loaded again.
void VornAdsEventController::OnDestroy() {
    // Without a completed Start the tokens are still zero and belong to no subscription.
    if (!subscribed_) return;
    AdInhouseController::OnAdClickEvent.Unsubscribe(tokens_[0]);
    AdInhouseController::OnAdOpenedEvent.Unsubscribe(tokens_[1]);
    AdInhouseController::OnAdCloseEvent.Unsubscribe(tokens_[2]);
    AdInhouseController::OnAdLoadFailEvent.Unsubscribe(tokens_[3]);
    AdInhouseController::OnAdOpenFailEvent.Unsubscribe(tokens_[4]);
    subscribed_ = false;
}

// The whole creative is written as JSON, so the entry shows its fields.
void VornAdsEventController::OpenAd(const VornAdsData& adsData) {
    engine::Log::Info("Opened Ad: " + engine::JsonRecord::ToJson(adsData));
}

void VornAdsEventController::CloseAd(const VornAdsData& adsData) {
    engine::Log::Info("Close Ad: " + engine::JsonRecord::ToJson(adsData));
}

void VornAdsEventController::ClickAd(const VornAdsData& adsData) {
    engine::Log::Info("Click Ad: " + engine::JsonRecord::ToJson(adsData));
}

// A failed load brings no creative, only the exception.
void VornAdsEventController::LoadAdFail(const std::exception& exception) {
    engine::Log::Exception("House ad", exception);
}

void VornAdsEventController::OpenAdFail(const VornAdsData& adsData, const std::exception& exception) {
    engine::Log::Error("Open Ad " + adsData.fileName + " fail: " + exception.what());
}
