// The client's sample hub: configuration, the app-update check, login with placeholder settings, and
// buttons to the other samples.
#pragma once

#include "engine/scene/Component.h"
#include "gameservices/samples/scenes/MainGameUI.h"

#include <cstdint>
#include <string>

namespace Vorn::Samples {

class MainSampleController : public engine::Component {
public:
    MainGameUI gameUI;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetVornEventHandler();
    void SetButtonClickEvent();
    void GetVornConfig();
    void CheckUpdate();
    void InitVorn();
    void OnLoginSuccess();

    static void BtnAdsInhouseClick();
    static void BtnLeaderboardClick();
    static void BtnTestNotificationClick();

private:
    void SetText(const engine::WeakRef<engine::Text>& text, const std::string& value);
    std::uint64_t loginToken_ = 0, apiErrorToken_ = 0, logToken_ = 0, exceptionToken_ = 0;
    bool subscribed_ = false;
};

} // namespace Vorn::Samples
