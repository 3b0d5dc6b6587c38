// The local notifications: channels and the start, the pause handler and the schedulers.
#include "platform/PushNotificationController.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/ToolState.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Application.h"
#include "engine/services/LocalNotifications.h"
#include "platform/FirebaseServiceController.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace game {

namespace {

// Keeps the pending local notifications in step with whether the game is in front: a pause
// schedules them from the player's state, a return cancels them. The start coroutine registers the
// channels, reports the opening notification and then sets canPush, without which a pause
// schedules nothing. Schedule works out the times and hands them to the Push methods, which end in
// SendNotification. Times stay zone-less local seconds until SendNotification derives the UTC
// instant. A stored timestamp links the energy and tool messages, so energy has to be scheduled
// first.
constexpr int64_t DAY = 86400;
// The seven-day reward's keys (written by the reward itself).
constexpr const char* REWARD_START = "start_daily_reward";
constexpr const char* REWARD_COMPLETE = "complete_daily_reward";

// Rounds down where plain division rounds towards zero, so a time before 1970 still falls in its
// own day: FloorDiv(-1, 86400) is -1, not 0. The divisor must be positive.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// "2026-01-02 19:55:00" for local seconds.
std::string LocalText(int64_t local) {
    const int64_t days = FloorDiv(local, DAY);
    const int64_t inDay = local - days * DAY;
    // Civil date from days since 1970-01-01.
    int64_t z = days + 719468;
    // Years are counted from 1 March, which puts the leap day last, in eras of 400 years or 146097
    // days. For 2026-01-02 days is 20455 and z is 739923, so era is 5, doe 9438, yoe 25 and doy
    // 307.
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp is the month counted from March, so January and February are 10 and 11 and belong to the
    // next calendar year. With doy 307 mp is 10, d is 2 and m is 1, and the year 2025 becomes
    // 2026.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    char text[128];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(inDay / 3600),
                  static_cast<long long>(inDay / 60 % 60), static_cast<long long>(inDay % 60));
    return text;
}

std::string T(const std::string& key) {
    return GameUtils::GetTranslateText(key);
}
std::string T(const std::string& key, const std::string& argument) {
    return GameUtils::GetTranslateText(key, std::vector<std::string>{argument});
}

} // namespace

std::string PushNotiTypeName(int id) {
    switch (id) {
    case 0:
        return "EnergyFull";
    case 1:
        return "CompleteTool";
    case 2:
        return "Daily_1_1";
    case 3:
        return "Daily_1_2";
    case 4:
        return "Daily_2";
    case 5:
        return "Day_3";
    case 6:
        return "Day_5";
    default:
        break;
    }
    if (id >= 101 && id <= 114) return "Daily_reward_push_" + std::to_string(id - 100);
    return "";
}

int64_t PushNotificationController::LocalNow() {
    return static_cast<int64_t>(engine::LocalNotifications::Current().LocalNow());
}

// Goes back to local midnight, then adds whole days and the time of day. An offset of 0 can give a
// time that has already passed, which InitLocalPush checks for.
int64_t PushNotificationController::LocalAt(int64_t localTime, int dayOffset, int hour, int minute) {
    return (FloorDiv(localTime, DAY) + dayOffset) * DAY + hour * 3600 + minute * 60;
}

// True means the notification must not go out: hours 23 and 0 to 4. 22:59 still has hour 22 and is
// allowed, as is 05:00.
bool PushNotificationController::IsQuietHour(int64_t localTime) {
    const int64_t hour = (localTime - FloorDiv(localTime, DAY) * DAY) / 3600;
    return hour > 22 || hour < 5;
}

void PushNotificationController::OnRegistration() {
    const engine::WeakRef<PushNotificationController> self(this);
    pauseToken_ = engine::Application::pauseNotice().Subscribe(
        [self](bool paused) {
            if (PushNotificationController* controller = self.Get()) controller->OnApplicationPause(paused);
        },
        Lifetime());
}

void PushNotificationController::OnDestroy() {
    if (engine::Engine::HasCurrent()) engine::Application::pauseNotice().Unsubscribe(pauseToken_);
}

void PushNotificationController::Start() {
    StartCoroutine(StartRoutine());
}

engine::Routine PushNotificationController::StartRoutine() {
    engine::LocalNotifications& notifications = engine::LocalNotifications::Current();
    // The channels in this order, each popping up with a badge, without lights, a short vibration, not
    // high priority and public on the lock screen.
    const struct {
        const char* id;
        const char* name;
        const char* description;
    } channels[] = {{ChannelId, "Default Game Channel", "Generic notifications"},
                    {NewsChannelId, "News Channel", "News feed notifications"},
                    {ReminderChannelId, "Reminder Channel", "Reminder notifications"}};
    for (const auto& c : channels) {
        engine::LocalNotifications::Channel channel;
        channel.id = c.id;
        channel.name = c.name;
        channel.description = c.description;
        channel.popUp = true;
        channel.canShowBadge = true;
        channel.enableLights = false;
        channel.enableVibration = true;
        channel.vibrationPattern = {0, 100};
        channel.highPriority = false;
        channel.lockScreenPublic = true;
        notifications.RegisterChannel(std::move(channel));
    }
    // A pause during the wait finds canPush false and schedules nothing, so the CancelAll below
    // cannot wipe notifications meant for that pause.
    canPush = false;
    co_await engine::WaitSecondsRealtime{START_WAIT};
    // An exception leaving this block would end the routine with canPush still false, and no later
    // pause would schedule anything.
    try {
        if (auto opened = engine::LocalNotifications::Current().GetLastNotificationIntent())
            FirebaseServiceController::LogPushLocalClick(opened->intentData);
    } catch (const std::exception& failure) {
        // The report is lost; the start goes on.
        engine::Log::Error(std::string("local notifications: the opening notification is unknown: ") +
                           failure.what());
    }
    // Notifications left from the last time in the background go, and the timestamp with them, so
    // that PushCompleteTool does not measure its gap from a cancelled message.
    engine::LocalNotifications::Current().CancelAll();
    PlayerPrefController::SetPushNotiTimestamp(0);
    canPush = true;
}

void PushNotificationController::OnApplicationPause(bool pause) {
    if (!PlayerPrefController::Notification()) return;
    if (!pause) {
        PlayerPrefController::SetPushNotiTimestamp(0);
        engine::LocalNotifications::Current().CancelAll();
        engine::Log::Info("Game: Cancel noti");
        return;
    }
    const ManagerContainer* container = ManagerContainer::Instance();
    // Schedule reads player and configuration data, so a pause before the managers are ready or
    // the start routine is through is ignored.
    if (container == nullptr || !container->HasInit() || !canPush) return;
    Schedule();
}

void PushNotificationController::Schedule() {
    const int64_t now = LocalNow();
    const int energy = DataWrapperItem::GetItem("ss_000");
    const int cap = DataWrapperInfo::MaxEnergy();
    // Counts whole units from now: at 70 of 100 the 30 missing units take 3600 seconds. At or
    // above the cap there is nothing to tell.
    if (energy < cap) PushEnergyFullNoti(now + static_cast<int64_t>(cap - energy) * ENERGY_SECONDS);

    if (DataWrapperInfo::CurrentMap() != nullptr) {
        const std::vector<ToolState*> crafting = DataWrapperTool::GetAllCraftingTools();
        if (!crafting.empty() && crafting.front() != nullptr) {
            const ToolState& first = *crafting.front();
            const ToolData* tool = ConfigWrapperItem::GetToolData(first.id);
            const int64_t minutes = tool != nullptr ? tool->craftTime : 0;
            // The elapsed time is a difference of two Unix times, so the zone drops out and the
            // result stays on the local base of now. A 30-minute craft begun 600 seconds ago
            // finishes at now + 1800 - 600, or now + 1200.
            PushCompleteTool(now + minutes * 60 + first.timeStampCreate - TimeManager::UnixTimeNow(),
                             T("name_" + first.id));
        }
    }

    if (engine::PlayerPrefs::GetInt(REWARD_COMPLETE, 0) == 0 && engine::PlayerPrefs::HasKey(REWARD_START)) {
        const auto setting = FirebaseServiceController::GetDailyRewardConfig();
        timeEnd = (setting ? setting->activeTime : 0) + engine::PlayerPrefs::GetInt(REWARD_START, 0);
        const int64_t first = LocalAt(now, 1, 10, 0);
        // One time base: the local 10:00 becomes its UTC instant before the window's end is compared.
        const int64_t firstUtc = first - engine::LocalNotifications::Current().ZoneOffsetSeconds();
        // Whole days between tomorrow's 10:00 and the end of the window; a part day is dropped. An
        // end 5.5 days after that first 10:00 gives 5.
        const int64_t count = (static_cast<int64_t>(timeEnd) - firstUtc) / DAY;
        if (count < 1) return;
        // Ids end at 114: the next 14 days are told.
        const int days = static_cast<int>(std::min<int64_t>(count, REWARD_DAYS_MAX));
        // The count in the text rises while the id falls: with 3 days the texts get 1, 2 and 3 and
        // the ids are 103, 102 and 101.
        for (int i = 0; i < days; ++i)
            PushDailyReward(first + static_cast<int64_t>(i) * DAY, i + 1, days - i);
    }
    InitLocalPush();
}

void PushNotificationController::SendNotification(const std::string& title, const std::string& body,
                                                  int64_t deliveryTime, const std::string& data,
                                                  std::optional<int> badgeNumber, bool reschedule, int id,
                                                  const std::string& channelId, const std::string& smallIcon,
                                                  const std::string& largeIcon) {
    engine::LocalNotifications& notifications = engine::LocalNotifications::Current();
    engine::LocalNotifications::Notification notification;
    notification.id = id;
    notification.title = title;
    notification.text = body;
    notification.group = channelId.empty() ? std::string(ChannelId) : channelId;
    notification.channelId = notification.group;
    notification.localTime = static_cast<double>(deliveryTime);
    // Taking off the zone offset gives the UTC instant: at UTC+7 a local 19:55 becomes 12:55 UTC.
    notification.fireTime = static_cast<double>(deliveryTime - notifications.ZoneOffsetSeconds());
    // Comes back as the opened notification's intentData, which StartRoutine reports.
    notification.intentData = data;
    notification.smallIcon = smallIcon;
    notification.largeIcon = largeIcon;
    notification.badge = badgeNumber;
    notification.reschedule = reschedule;
    notifications.Schedule(std::move(notification));
    engine::Log::Info("Tarnwick Push noti " + data + " at " + LocalText(deliveryTime));
}

void PushNotificationController::CancelNotification(int id) {
    engine::LocalNotifications::Current().Cancel(id);
}

// Drops a time in the quiet hours rather than moving it. Only a message that was sent leaves its
// timestamp, from which PushCompleteTool then measures its gap.
void PushNotificationController::PushEnergyFullNoti(int64_t maxEnergyTime) {
    if (IsQuietHour(maxEnergyTime)) return;
    SendNotification(T("noti_energy_full"), T("noti_des_energy_full"), maxEnergyTime, "EnergyFull", 1, false,
                     static_cast<int>(PushNotiType::EnergyFull), ChannelId, SMALL_ICON, LARGE_ICON);
    PlayerPrefController::SetPushNotiTimestamp(static_cast<int32_t>(maxEnergyTime));
}

void PushNotificationController::PushCompleteTool(int64_t timeComplete, const std::string& toolName) {
    // With energy full at 14:00, a tool done at 15:30 is 5400 seconds later and is dropped, while
    // one at 16:00 is exactly 7200 later and goes out. A tool done before the energy gives a
    // negative gap and passes; a timestamp of 0 makes the gap far larger than the limit.
    const int64_t after = timeComplete - PlayerPrefController::PushNotiTimestamp();
    if (after > 0 && after < TOOL_GAP_SECONDS) return;
    if (IsQuietHour(timeComplete)) return;
    SendNotification(T("noti_complete_tool"), T("noti_des_complete_tool", toolName), timeComplete,
                     "CompleteTool", 1, false, static_cast<int>(PushNotiType::CompleteTool), ChannelId,
                     SMALL_ICON, LARGE_ICON);
    PlayerPrefController::SetPushNotiTimestamp(static_cast<int32_t>(timeComplete));
}

// countdown only picks the id and has to be 1 to 14 to match the reward names; count goes into the
// text. The quiet hours are not checked here, as Schedule passes 10:00.
void PushNotificationController::PushDailyReward(int64_t deliveryTime, int count, int countdown) {
    const int id = 100 + countdown;
    SendNotification(T("noti_daily_reward"), T("noti_des_daily_reward", std::to_string(count)), deliveryTime,
                     PushNotiTypeName(id), 3, false, id, ChannelId, SMALL_ICON, LARGE_ICON);
}

void PushNotificationController::InitLocalPush() {
    const int64_t now = LocalNow();
    const int level = DataWrapperInfo::Level();
    const bool early = level < REMINDER_LEVEL;
    const int64_t evening = LocalAt(now, 0, 19, 55);
    const int64_t first = now < evening ? evening : LocalAt(now, 1, 19, 55);
    SendNotification(T(early ? "noti_daily_1_1" : "noti_daily_1_2"),
                     T(early ? "noti_des_daily_1_1" : "noti_des_daily_1_2", std::to_string(level)), first,
                     early ? "Daily_1_1" : "Daily_1_2", 1, false,
                     static_cast<int>(early ? PushNotiType::Daily_1_1 : PushNotiType::Daily_1_2), ChannelId,
                     SMALL_ICON, LARGE_ICON);
    const int64_t noon = LocalAt(now, 0, 11, 55);
    SendNotification(T("noti_daily_2"), T("noti_des_daily_2"), now < noon ? noon : LocalAt(now, 1, 11, 55),
                     "Daily_2", 1, false, static_cast<int>(PushNotiType::Daily_2), ChannelId, SMALL_ICON,
                     LARGE_ICON);
    // Three and five days ahead lie in the future at whatever hour it is now, so these need no
    // check like the two above.
    SendNotification(T("noti_day_3"), T("noti_des_day_3"), LocalAt(now, 3, 19, 55), "Day_3", 5, false,
                     static_cast<int>(PushNotiType::Day_3), ChannelId, SMALL_ICON, LARGE_ICON);
    SendNotification(T("noti_day_5"), T("noti_des_day_5"), LocalAt(now, 5, 19, 55), "Day_5", 6, false,
                     static_cast<int>(PushNotiType::Day_5), ChannelId, SMALL_ICON, LARGE_ICON);
}

} // namespace game
