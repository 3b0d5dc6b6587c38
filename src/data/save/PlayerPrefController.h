// Small per-device values under fixed keys, outside the save files (booleans stored as ints, true when 1).
#pragma once

#include <cstdint>
#include <string>

namespace game {

class PlayerPrefController {
public:
    static int32_t CurrentMap();
    static void SetCurrentMap(int32_t value);
    static std::string PlayerName();
    static void SetPlayerName(const std::string& value);
    static bool SkipTutorial();
    static void SetSkipTutorial(bool value);
    static int32_t PushNotiTimestamp();
    static void SetPushNotiTimestamp(int32_t value);
    static std::string CurrentLanguage();
    static void SetCurrentLanguage(const std::string& value);
    static bool Notification();
    static void SetNotification(bool value);
    static int32_t SessionSinceLastSupply();
    static void SetSessionSinceLastSupply(int32_t value);
    static int32_t SupplyPurchaseToday();
    static void SetSupplyPurchaseToday(int32_t value);
    static std::string DemandIAP();
    static void SetDemandIAP(const std::string& value);
    static int32_t AvatarIndex();
    static void SetAvatarIndex(int32_t value);
    static int32_t FirstIAPTimestamp();
    static void SetFirstIAPTimestamp(int32_t value);
    static int32_t LogLevelTimeStamp();
    static void SetLogLevelTimeStamp(int32_t value);
    static std::string FBUserID();
    static void SetFBUserID(const std::string& value);
    static std::string IsFirstOrderSources();
    static void SetIsFirstOrderSources(const std::string& value);
    static int32_t CountAdsFull();
    static void SetCountAdsFull(int32_t value);
    static int32_t isAcceptPrivacy();
    static void SetisAcceptPrivacy(int32_t value);
    static int32_t isLoginNotiActive();
    static void SetisLoginNotiActive(int32_t value);
    static int32_t isLogUserProperties();
    static void SetisLogUserProperties(int32_t value);
    static int32_t isPreorderUser();
    static void SetisPreorderUser(int32_t value);
    static int32_t TimesPlayedPerDay();
    static void SetTimesPlayedPerDay(int32_t value);
    static int32_t AdsTimesPlayedPerDay();
    static void SetAdsTimesPlayedPerDay(int32_t value);

    // At every start, before the saved record loads: the name drawn once and cleaned of "|", one more
    // session since the last supply, island 1, and the offer source reset.
    static void OnGameStart();
};

} // namespace game
