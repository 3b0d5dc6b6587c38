// The attribution bridge: a few milestone events, each with the player level as its "level" parameter.
#pragma once

#include "BuildSettings.h"
#include "core/container/SceneService.h"
#include "data/save/AttributionMilestones.h"

#include <string>

namespace game {

// It is the saved data's attribution milestones while it lives.
class AdjustController : public SceneService<AdjustController>, public AttributionMilestones {
public:
    static constexpr const char* USER_START_LEVEL_5 = buildsettings::TOKEN_USER_START_LEVEL_5;
    static constexpr const char* USER_START_LEVEL_7 = buildsettings::TOKEN_USER_START_LEVEL_7;
    static constexpr const char* USER_START_LEVEL_8 = buildsettings::TOKEN_USER_START_LEVEL_8;
    static constexpr const char* EXPLORE_PACK = buildsettings::TOKEN_EXPLORE_PACK;
    static constexpr const char* FIRST_IAP = buildsettings::TOKEN_FIRST_IAP;
    static constexpr const char* SHOW_ADFULL_5 = buildsettings::TOKEN_SHOW_ADFULL_5;
    static constexpr const char* SHOW_ADFULL_10 = buildsettings::TOKEN_SHOW_ADFULL_10;
    static constexpr const char* USER_D3 = buildsettings::TOKEN_USER_D3;
    static constexpr const char* USER_D7 = buildsettings::TOKEN_USER_D7;

    // The attribution service's device id: "" until its component has started.
    static std::string GetAdid();
    static void LogEvent(const std::string& eventToken, const std::string& value);
    static void LogShowExplorePack();
    static void LogFirstIAP();
    // One more interstitial; the 5th and the 10th send their events.
    static void LogShowAdFull();
    static void LogUserStartLevel();
    static void LogRetention();
    static void LogMapComplete(int mapId);
    static void LogBuyPiggySuccess();
    static void LogCompleteQuest(const std::string& questId);

    // The attribution component starts one frame after this object starts.
    bool attributionStarted = false;
    void Start() override;
    void OnDestroy() override;

    void UserStartLevel() override { LogUserStartLevel(); }

protected:
    void OnRegistration() override;
};

} // namespace game
