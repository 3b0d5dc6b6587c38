// The game's local notifications: nothing is scheduled while the game runs; going to the background
// schedules, from the player's state, full energy, the first crafting entry to finish, one per remaining day
// of the seven-day reward and four reminders to come back; returning cancels them all. At start it reports
// the notification that opened the application. Everything waits while the player has switched
// notifications off. Scene service of the boot scene, surviving scene loads.
#pragma once

#include "core/container/SceneService.h"
#include "engine/base/Event.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// The number is the notification's id, the member's name its data text.
enum class PushNotiType {
    EnergyFull = 0,
    CompleteTool = 1,
    Daily_1_1 = 2,
    Daily_1_2 = 3,
    Daily_2 = 4,
    Day_3 = 5,
    Day_5 = 6,
    Daily_reward_push_1 = 101,
    Daily_reward_push_2 = 102,
    Daily_reward_push_3 = 103,
    Daily_reward_push_4 = 104,
    Daily_reward_push_5 = 105,
    Daily_reward_push_6 = 106,
    Daily_reward_push_7 = 107,
    Daily_reward_push_8 = 108,
    Daily_reward_push_9 = 109,
    Daily_reward_push_10 = 110,
    Daily_reward_push_11 = 111,
    Daily_reward_push_12 = 112,
    Daily_reward_push_13 = 113,
    Daily_reward_push_14 = 114,
};
// "EnergyFull" ... "Daily_reward_push_7" for 107 ...; "" for a number outside the list.
std::string PushNotiTypeName(int id);

class PushNotificationController : public SceneService<PushNotificationController> {
public:
    static constexpr const char* ChannelId = "game_channel0";
    static constexpr const char* ReminderChannelId = "reminder_channel1";
    static constexpr const char* NewsChannelId = "news_channel2";
    static constexpr const char* SMALL_ICON = "icon_small";
    static constexpr const char* LARGE_ICON = "icon_big";
    static constexpr double START_WAIT = 1;       // real seconds before scheduling is allowed
    static constexpr int ENERGY_SECONDS = 120;    // one energy unit comes back in this time
    static constexpr int TOOL_GAP_SECONDS = 7200; // a tool this soon after the last one is dropped
    static constexpr int REWARD_DAYS_MAX = 14;    // ids 101 to 114
    static constexpr int REMINDER_LEVEL = 4;      // the first reminder's texts change at this level

    bool canPush = false;
    int32_t timeEnd = 0;

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pause);

    // Times are device-local wall-clock seconds (from 1970-01-01 00:00 without a zone).
    void SendNotification(const std::string& title, const std::string& body, int64_t deliveryTime,
                          const std::string& data, std::optional<int> badgeNumber, bool reschedule, int id,
                          const std::string& channelId, const std::string& smallIcon,
                          const std::string& largeIcon);
    void CancelNotification(int id);
    void PushEnergyFullNoti(int64_t maxEnergyTime);
    void PushCompleteTool(int64_t timeComplete, const std::string& toolName);
    void PushDailyReward(int64_t deliveryTime, int count, int countdown);
    void InitLocalPush();

    // The local time now, and the start of a local day plus a time of day.
    static int64_t LocalNow();
    static int64_t LocalAt(int64_t localTime, int dayOffset, int hour, int minute);
    // Hours of the local day a notification may wake the player in (5 to 22).
    static bool IsQuietHour(int64_t localTime);

protected:
    void OnRegistration() override;

private:
    engine::Routine StartRoutine();
    void Schedule();

    engine::Event<bool>::Token pauseToken_ = 0;
};

} // namespace game
