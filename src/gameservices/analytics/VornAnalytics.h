// The client's analytics facade: typed events built into one record each and handed to the event queues.
#pragma once

#include "gameservices/analytics/AdActionType.h"
#include "gameservices/analytics/AdPlatform.h"
#include "gameservices/analytics/AdType.h"
#include "gameservices/analytics/CounterItem.h"
#include "gameservices/analytics/FlowType.h"
#include "gameservices/analytics/LevelTrackingStatus.h"
#include "gameservices/analytics/Parameter.h"
#include "gameservices/analytics/TaskQuestStatus.h"
#include "gameservices/core/EventType.h"
#include "gameservices/utils/DateTime.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vorn {

// Every operation runs on the main thread and does nothing while no client component exists (the event
// is lost). Texts are sent as given. Note that the operations take group, userType, subGroup while the
// events carry group, subGroup, userType, and that FunnelLog takes the priority before the action name
// but sends it after.
class VornAnalytics {
public:
    // The default routing of event names; names it does not list go to the batch queue.
    static std::map<std::string, EventType> InitEventType();

    // Stamps the event with "utcTime" (server-corrected ticks) and "sdkVersion", appends the parameters
    // in order (a nameless one is dropped with an error line) and queues it by its type.
    static void LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters);

    // Status start starts the level's timer and sends 0; any other status ends it and sends its seconds.
    static void LevelLog(const std::string& currentLevel, LevelTrackingStatus levelStatus,
                         const std::string& group, const std::string& userType, const std::string& subGroup);
    static void LevelLog(const std::string& currentLevel, LevelTrackingStatus levelStatus,
                         std::int32_t duration, const std::string& group, const std::string& userType,
                         const std::string& subGroup);

    // The same with the mini-game timer, keyed miniGameName + "_" + levelName.
    static void LevelLogForMiniGame(const std::string& miniGameName, const std::string& levelName,
                                    LevelTrackingStatus levelStatus, const std::string& group,
                                    const std::string& userType, const std::string& subGroup,
                                    const std::string& mainLevel);
    static void LevelLogForMiniGame(const std::string& miniGameName, const std::string& levelName,
                                    LevelTrackingStatus levelStatus, std::int32_t duration,
                                    const std::string& group, const std::string& userType,
                                    const std::string& subGroup, const std::string& mainLevel);

    // A blank task name is refused with an error line. start starts the task's timer (0), candone sends
    // its seconds and keeps it running, done sends them and removes it.
    static void TaskQuestLog(const std::string& targetLevel, const std::string& taskName,
                             std::int32_t taskPriority, TaskQuestStatus status, const std::string& group,
                             const std::string& userType, const std::string& subGroup);
    static void TaskQuestLog(const std::string& targetLevel, const std::string& taskName,
                             std::int32_t taskPriority, TaskQuestStatus status, std::int32_t duration,
                             const std::string& group, const std::string& userType,
                             const std::string& subGroup);

    // Platform and type by member name when given as enumerations.
    static void AdImpressionLog(const std::string& targetLevel, const std::string& adPlatform,
                                const std::string& adSource, const std::string& adType, double value,
                                const std::string& group, const std::string& userType,
                                const std::string& subGroup);
    static void AdImpressionLog(const std::string& targetLevel, AdPlatform adPlatform,
                                const std::string& adSource, const std::string& adType, double value,
                                const std::string& group, const std::string& userType,
                                const std::string& subGroup);
    static void AdImpressionLog(const std::string& targetLevel, AdPlatform adPlatform,
                                const std::string& adSource, AdType adType, double value,
                                const std::string& group, const std::string& userType,
                                const std::string& subGroup);

    // The ad type and the action go as numbers.
    static void AdsLog(const std::string& targetLevel, AdType adType, const std::string& adWhere,
                       const std::string& group, const std::string& userType, AdActionType actionType,
                       const std::string& subGroup);
    static void AdsLog(const std::string& targetLevel, std::int32_t adType, const std::string& adWhere,
                       const std::string& group, const std::string& userType, AdActionType actionType,
                       const std::string& subGroup);

    static void ResourceLog(const std::string& targetLevel, FlowType flowType, const std::string& currency,
                            const std::string& source, const std::string& sourceDetail, std::int64_t amount,
                            const std::string& group, const std::string& userType,
                            const std::string& subGroup);

    static void FunnelLog(const std::string& funnelName, std::int32_t priority, const std::string& actionName,
                          const std::string& group, const std::string& subGroup, const std::string& userType);

    // Counters that share a name are summed; one parameter per distinct name, in order of first appearance.
    static void CounterLog(const std::vector<CounterItem>& counters, const std::string& counterType,
                           const std::string& group, const std::string& subGroup, const std::string& userType,
                           const std::string& mainLevel);

    // "pushTime": the delivery time in ticks, "" without one; "clickTime": the device's UTC now in ticks.
    static void NotificationLocalClickLog(const std::string& channelId, const std::string& notificationId,
                                          const std::string& data, const std::string& title,
                                          std::optional<DateTime> deliverTime);

    // Whole seconds of play; nothing below one second.
    static void TimePlayRealTimeLog(float timePlay);

    // The session-time report: the session's seconds (with counted pauses) and whether this is the first
    // report ever made on this device for a new user. Sent by its own request, bearer token required.
    static void SessionTimeLog(bool isNewUser);

    static constexpr const char* SESSION_TIME_PATH =
        "/api/analytic/log/sessiontime?duration={0}&isFirstSessionTime={1}";
};

} // namespace Vorn
