// Writes every house-ad notice to the engine's log.
#pragma once

#include "engine/scene/Component.h"
#include "gameservices/ads/VornAdsData.h"

#include <cstdint>
#include <exception>

// Ties log writers for house-ad events to a component's life: subscribed at start, released on
// destruction, with static handlers that use no instance state.
class VornAdsEventController : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    static void OpenAd(const Vorn::Models::VornAdsData& adsData);
    static void CloseAd(const Vorn::Models::VornAdsData& adsData);
    static void ClickAd(const Vorn::Models::VornAdsData& adsData);
    static void LoadAdFail(const std::exception& exception);
    static void OpenAdFail(const Vorn::Models::VornAdsData& adsData, const std::exception& exception);

private:
    bool subscribed_ = false;
    // One token per event, valid only while subscribed_ is true.
    std::uint64_t tokens_[5] = {};
};
