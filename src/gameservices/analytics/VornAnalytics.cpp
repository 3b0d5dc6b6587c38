// The client's analytics facade: typed events built into one record each and handed to the event queues.
#include "gameservices/analytics/VornAnalytics.h"

#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "gameservices/analytics/EventItem.h"
#include "gameservices/core/AppInfoUtils.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/core/VornCoreBase.h"
#include "gameservices/duration/VornLevelDuration.h"
#include "gameservices/duration/VornLevelMiniGameDuration.h"
#include "gameservices/duration/VornSessionTime.h"
#include "gameservices/duration/VornTaskQuestDuration.h"

#include <cmath>
#include <unordered_map>

namespace Vorn {

namespace {

// Turns typed calls into ordered lists of name and text pairs and gives them to LogEvent, which
// stamps each event and moves it into one of two queues on the client component. The level,
// mini-game and task operations come in two forms: the one without a duration drives a timer and
// then calls the one that takes a duration, which touches no timer. SessionTimeLog goes around
// LogEvent and sends its own GET request. The class keeps no state itself, so start and end calls
// meet only through the duration classes.
bool IsBlank(const std::string& text) {
    return Utilities::Utils::Trim(text).empty();
}

// Widens to 64 bits first, so 32-bit durations, priorities and enumeration numbers share one path
// with 64-bit amounts and ticks. Negative values keep their sign.
std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// Start sends 0 and starts the timer; any other status ends the timer and sends its seconds.
template <class StartFn, class EndFn>
std::int32_t LevelDuration(LevelTrackingStatus status, StartFn start, EndFn end) {
    // Exactly one of the two callables runs, which lets the level timer and the mini-game timer
    // share this rule.
    if (status == LevelTrackingStatus::start) {
        start();
        return 0;
    }
    // win, lose and quit all end here, as does a number outside the enumeration. The result is
    // passed on unchecked.
    return end();
}

} // namespace

// The keys have to match the names passed to LogEvent letter for letter. A misspelt key raises no
// error: the event just takes the batch path, as "time_play_realtime_log" does because it has no
// entry here. The SendBatch entries therefore act in LogEvent just like missing ones.
std::map<std::string, EventType> VornAnalytics::InitEventType() {
    return {{"level_log", EventType::SendBatch},        {"level_log_for_mini_game", EventType::SendBatch},
            {"task_quest_log", EventType::SendBatch},   {"ad_impression_log", EventType::SendBatch},
            {"ads_log", EventType::SendBatch},          {"resource_log", EventType::SendBatch},
            {"session_time_log", EventType::SendBatch}, {"funnel_log", EventType::SendNow},
            {"counter_log", EventType::SendNow},        {"notification_local_click", EventType::SendNow}};
}

void VornAnalytics::LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters) {
    VornCoreBase* core = VornCoreBase::GetInstance();
    // Comes before the name check, so without a client component even a blank name leaves no error
    // line.
    if (!core) return;
    // These checks always reach the engine log: a nameless event is a bug in the caller.
    if (IsBlank(eventName)) {
        engine::Log::Error("eventName is null or empty!!");
        return;
    }
    EventItem item(eventName);
    // The 2 makes room for the two stamps added next: the six parameters of LevelLog ask for eight
    // places.
    item.parameters->reserve(parameters.size() + 2);
    item.AddParameter(Parameter("utcTime", ToDotNetTicks(core->GetServerUtcTime())));
    item.AddParameter(Parameter("sdkVersion", VornCoreBase::GetSDKVersion()));
    for (const Parameter& parameter : parameters) {
        // Tests for empty only, so a name made of blanks is kept, unlike a blank event name. A bad
        // parameter costs only itself; the rest of the event still goes out.
        if (parameter.name.empty()) {
            engine::Log::Error("Parameter name is null or empty!!");
            continue;
        }
        item.AddParameter(parameter);
    }
    // Looked up for each event in the client's own table, so a changed entry counts from the next
    // event on. The item is moved into the chosen queue and must not be used after that.
    const auto type = core->EventTypes.find(eventName);
    if (type != core->EventTypes.end() && type->second == EventType::SendNow)
        core->AddLogRequestNowToQueue(std::move(item));
    else
        core->AddLogRequestToQueue(std::move(item));
}

// The timer is driven before LogEvent looks for the client component, so a level's timer call is
// made even when the event itself is then lost.
void VornAnalytics::LevelLog(const std::string& currentLevel, LevelTrackingStatus levelStatus,
                             const std::string& group, const std::string& userType,
                             const std::string& subGroup) {
    // Both callables pass currentLevel on, so the ending call has to bring the same text as the
    // start call to mean the same level. If EndLevel returns 42, the event carries "42".
    const std::int32_t duration = LevelDuration(
        levelStatus, [&] { VornLevelDuration::StartLevel(currentLevel); },
        [&] { return VornLevelDuration::EndLevel(currentLevel); });
    // The whole number in third place selects the overload that takes a duration, so this is no
    // call to itself.
    LevelLog(currentLevel, levelStatus, duration, group, userType, subGroup);
}

// For callers that measure the time themselves: the duration goes out as given, with no range
// check, and a start status is not forced to 0.
void VornAnalytics::LevelLog(const std::string& currentLevel, LevelTrackingStatus levelStatus,
                             std::int32_t duration, const std::string& group, const std::string& userType,
                             const std::string& subGroup) {
    LogEvent("level_log", {{"currentLevel", currentLevel},
                           {"levelStatus", ToString(levelStatus)},
                           {"duration", Number(duration)},
                           {"group", group},
                           {"subGroup", subGroup},
                           {"userType", userType}});
}

void VornAnalytics::LevelLogForMiniGame(const std::string& miniGameName, const std::string& levelName,
                                        LevelTrackingStatus levelStatus, const std::string& group,
                                        const std::string& userType, const std::string& subGroup,
                                        const std::string& mainLevel) {
    // The game and level names together pick the timer. mainLevel takes no part in it and is only
    // sent along.
    const std::int32_t duration = LevelDuration(
        levelStatus, [&] { VornLevelMiniGameDuration::StartLevel(miniGameName, levelName); },
        [&] { return VornLevelMiniGameDuration::EndLevel(miniGameName, levelName); });
    LevelLogForMiniGame(miniGameName, levelName, levelStatus, duration, group, userType, subGroup, mainLevel);
}

void VornAnalytics::LevelLogForMiniGame(const std::string& miniGameName, const std::string& levelName,
                                        LevelTrackingStatus levelStatus, std::int32_t duration,
                                        const std::string& group, const std::string& userType,
                                        const std::string& subGroup, const std::string& mainLevel) {
    LogEvent("level_log_for_mini_game", {{"gameName", miniGameName},
                                         {"mainLevel", mainLevel},
                                         {"levelName", levelName},
                                         {"levelStatus", ToString(levelStatus)},
                                         {"duration", Number(duration)},
                                         {"group", group},
                                         {"subGroup", subGroup},
                                         {"userType", userType}});
}

void VornAnalytics::TaskQuestLog(const std::string& targetLevel, const std::string& taskName,
                                 std::int32_t taskPriority, TaskQuestStatus status, const std::string& group,
                                 const std::string& userType, const std::string& subGroup) {
    // Checked here, before the switch, so that a blank name never reaches the task timers.
    if (IsBlank(taskName)) {
        engine::Log::Error("taskName is null or empty!!");
        return;
    }
    // This 0 is what start sends. The switch has no default, so a status outside the enumeration
    // also keeps it and touches no timer.
    std::int32_t duration = 0;
    switch (status) {
    case TaskQuestStatus::start:
        VornTaskQuestDuration::StartTask(taskName);
        break;
    case TaskQuestStatus::candone:
        // Reads without ending, so the later done can still report. If the timer reads 30 at
        // candone and 50 at done, the three events of the task carry "0", "30" and "50".
        duration = VornTaskQuestDuration::GetTaskDuration(taskName);
        break;
    case TaskQuestStatus::done:
        duration = VornTaskQuestDuration::EndTask(taskName);
        break;
    }
    TaskQuestLog(targetLevel, taskName, taskPriority, status, duration, group, userType, subGroup);
}

void VornAnalytics::TaskQuestLog(const std::string& targetLevel, const std::string& taskName,
                                 std::int32_t taskPriority, TaskQuestStatus status, std::int32_t duration,
                                 const std::string& group, const std::string& userType,
                                 const std::string& subGroup) {
    // Repeated because callers can reach this overload directly. A blank name given to the timer
    // form has already returned there, so one call logs the error only once.
    if (IsBlank(taskName)) {
        engine::Log::Error("taskName is null or empty!!");
        return;
    }
    LogEvent("task_quest_log", {{"targetLevel", targetLevel},
                                {"taskName", taskName},
                                {"taskPriority", Number(taskPriority)},
                                {"status", ToString(status)},
                                {"duration", Number(duration)},
                                {"group", group},
                                {"subGroup", subGroup},
                                {"userType", userType}});
}

// The other two overloads end here, so the event's names and order are set in one place. value
// goes through the floating-point constructor of Parameter, so 0.25 travels as "0.25" without
// rounding to a fixed number of digits.
void VornAnalytics::AdImpressionLog(const std::string& targetLevel, const std::string& adPlatform,
                                    const std::string& adSource, const std::string& adType, double value,
                                    const std::string& group, const std::string& userType,
                                    const std::string& subGroup) {
    LogEvent("ad_impression_log", {{"targetLevel", targetLevel},
                                   {"adPlatform", adPlatform},
                                   {"adSource", adSource},
                                   {"adType", adType},
                                   Parameter("value", value),
                                   {"group", group},
                                   {"subGroup", subGroup},
                                   {"userType", userType}});
}

void VornAnalytics::AdImpressionLog(const std::string& targetLevel, AdPlatform adPlatform,
                                    const std::string& adSource, const std::string& adType, double value,
                                    const std::string& group, const std::string& userType,
                                    const std::string& subGroup) {
    AdImpressionLog(targetLevel, ToString(adPlatform), adSource, adType, value, group, userType, subGroup);
}

void VornAnalytics::AdImpressionLog(const std::string& targetLevel, AdPlatform adPlatform,
                                    const std::string& adSource, AdType adType, double value,
                                    const std::string& group, const std::string& userType,
                                    const std::string& subGroup) {
    AdImpressionLog(targetLevel, ToString(adPlatform), adSource, ToString(adType), value, group, userType,
                    subGroup);
}

// Sends the number of the ad type where AdImpressionLog sends its name, so renumbering AdType
// would change this event and renaming a member would change the other.
void VornAnalytics::AdsLog(const std::string& targetLevel, AdType adType, const std::string& adWhere,
                           const std::string& group, const std::string& userType, AdActionType actionType,
                           const std::string& subGroup) {
    AdsLog(targetLevel, static_cast<std::int32_t>(adType), adWhere, group, userType, actionType, subGroup);
}

// Taking a plain number also lets through ad types that AdType does not name.
void VornAnalytics::AdsLog(const std::string& targetLevel, std::int32_t adType, const std::string& adWhere,
                           const std::string& group, const std::string& userType, AdActionType actionType,
                           const std::string& subGroup) {
    LogEvent("ads_log", {{"targetLevel", targetLevel},
                         {"adType", Number(adType)},
                         {"adWhere", adWhere},
                         {"group", group},
                         {"subGroup", subGroup},
                         {"userType", userType},
                         {"actionType", Number(static_cast<std::int32_t>(actionType))}});
}

// The direction lies in flowType and the amount is sent with the sign it came with: spending 50 as
// a positive amount gives flowType "2" and amount "50".
void VornAnalytics::ResourceLog(const std::string& targetLevel, FlowType flowType,
                                const std::string& currency, const std::string& source,
                                const std::string& sourceDetail, std::int64_t amount,
                                const std::string& group, const std::string& userType,
                                const std::string& subGroup) {
    LogEvent("resource_log", {{"targetLevel", targetLevel},
                              {"flowType", Number(static_cast<std::int32_t>(flowType))},
                              {"currency", currency},
                              {"source", source},
                              {"sourceDetail", sourceDetail},
                              {"amount", Number(amount)},
                              {"group", group},
                              {"subGroup", subGroup},
                              {"userType", userType}});
}

// The default table lists "funnel_log" as SendNow, so with that routing it goes to the immediate
// queue and not to the batch.
void VornAnalytics::FunnelLog(const std::string& funnelName, std::int32_t priority,
                              const std::string& actionName, const std::string& group,
                              const std::string& subGroup, const std::string& userType) {
    LogEvent("funnel_log", {{"funnelName", funnelName},
                            {"actionName", actionName},
                            {"priority", Number(priority)},
                            {"group", group},
                            {"subGroup", subGroup},
                            {"userType", userType}});
}

void VornAnalytics::CounterLog(const std::vector<CounterItem>& counters, const std::string& counterType,
                               const std::string& group, const std::string& subGroup,
                               const std::string& userType, const std::string& mainLevel) {
    std::vector<Parameter> parameters = {{"counterType", counterType},
                                         {"group", group},
                                         {"subGroup", subGroup},
                                         {"userType", userType},
                                         {"mainLevel", mainLevel}};
    // sums keeps the order of first appearance, which the unordered map alone would lose; slot
    // remembers the index of each name in sums.
    std::vector<std::pair<std::string, std::int64_t>> sums;
    std::unordered_map<std::string, std::size_t> slot;
    for (const CounterItem& counter : counters) {
        // try_emplace stores sums.size() only for a new name, and that is the index the following
        // emplace_back fills. For a=2, b=1, a=3 the slots are a:0 and b:1, and sums ends as a=5,
        // b=1.
        const auto [at, added] = slot.try_emplace(counter.paramterName, sums.size());
        if (added)
            sums.emplace_back(counter.paramterName, counter.value);
        else
            sums[at->second].second += counter.value;
    }
    // The sums follow the five fixed parameters. With no counters the event still goes out with
    // those five, and a sum with an empty name is dropped later by LogEvent.
    for (const auto& [name, sum] : sums)
        parameters.emplace_back(name, sum);
    LogEvent("counter_log", parameters);
}

// Without a delivery time "pushTime" stays in the event with an empty value, because LogEvent
// rejects empty names but not empty values. "clickTime" comes from UtcNow while the "utcTime"
// stamp comes from GetServerUtcTime, so the two can differ.
void VornAnalytics::NotificationLocalClickLog(const std::string& channelId, const std::string& notificationId,
                                              const std::string& data, const std::string& title,
                                              std::optional<DateTime> deliverTime) {
    // Our instants are UTC already, so the delivery time needs no conversion.
    LogEvent("notification_local_click",
             {{"channelId", channelId},
              {"notificationId", notificationId},
              {"data", data},
              {"title", title},
              {"pushTime", deliverTime ? Number(ToDotNetTicks(*deliverTime)) : std::string()},
              {"clickTime", Number(ToDotNetTicks(UtcNow()))}});
}

void VornAnalytics::TimePlayRealTimeLog(float timePlay) {
    if (!(timePlay >= 1.0f)) return; // also not-a-number
    // The cast drops the fraction, so 61.9 is sent as 61. Converting a float that does not fit
    // into 64 bits is undefined, so the limit sits just below the largest value (about 9.22e18),
    // and anything from there up, infinity included, becomes INT64_MAX.
    const std::int64_t seconds = timePlay >= 9.0e18f ? INT64_MAX : static_cast<std::int64_t>(timePlay);
    // The client is needed only for this log line; LogEvent makes its own check.
    if (VornCoreBase* core = VornCoreBase::GetInstance())
        core->Log(engine::DotNetFormat::Format("TimePlayRealTimeLog: {0}", seconds));
    LogEvent("time_play_realtime_log", {{"duration", Number(seconds)}});
}

void VornAnalytics::SessionTimeLog(bool isNewUser) {
    const std::int32_t seconds = VornSessionTime::GetDuration();
    VornCoreBase* core = VornCoreBase::GetInstance();
    // Returns before IsFirstSessionTime is asked, so a session without any seconds does not use up
    // the first-report mark.
    if (seconds <= 0 || !core) return;
    // Always asked, so the first report stores the mark even for a player who is not new.
    const bool first = VornSessionTime::IsFirstSessionTime();
    // Both conditions must hold for "True": a new user's first report after 95 seconds ends in
    // "duration=95&isFirstSessionTime=True", the next one in "False".
    const std::string url = DomainHelper::FormatUrl(
        DomainHelper::domainSessionTime(),
        engine::DotNetFormat::Format(SESSION_TIME_PATH, seconds, (first && isNewUser) ? "True" : "False"));
    // The request runs as a coroutine of the client component and passes through neither event
    // queue, so the event routing table has no effect on it.
    core->StartCoroutine(core->SendRequest<std::string>(RequestInfo(url, "GET"), {}, {}, true));
}

} // namespace Vorn
