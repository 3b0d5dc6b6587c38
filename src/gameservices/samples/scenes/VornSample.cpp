// The sample that exercises every client call.
#include "gameservices/samples/scenes/VornSample.h"

#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/base/TimeUtil.h"
#include "engine/input/Input.h"
#include "engine/scene/WeakRef.h"
#include "gameservices/analytics/VornAnalytics.h"
#include "gameservices/core/VornCore.h"
#include "gameservices/core/VornTime.h"
#include "gameservices/duration/DurationWatcher.h"
#include "gameservices/events/VornEventProgress.h"
#include "gameservices/events/VornEventTimeline.h"
#include "gameservices/events/VornLeaderboadSeason.h"
#include "gameservices/events/VornLeaderboard.h"
#include "gameservices/mail/VornMailBox.h"
#include "gameservices/user/VornUser.h"
#include "gameservices/validator/ValidatorGiftCode.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Samples {

namespace {

using ordered = nlohmann::ordered_json;
using Events::VornEventProgress;
using Events::VornEventTimeline;
using Events::VornLeaderboadSeason;
using Events::VornLeaderboard;

// The failure of a call, as one error line.
ErrorCallback LogFailure(std::string what) {
    // The closure owns its label, because the callback can run long after LogFailure has returned.
    // Status 404 with the text "not found" for VornUser.GetProperties gives
    // "VornUser.GetProperties error: 404 - not found".
    return [what = std::move(what)](std::int64_t status, const std::string& error) {
        engine::Log::Error(engine::DotNetFormat::Format("{0} error: {1} - {2}", what, status, error));
    };
}

// The converted records as JSON, members in declared order.
ordered Json(const Events::RankingEventRecords::RewardTopData& band) {
    // Each inner pair begins with a string, which makes nlohmann build an object and not an array.
    // The ordered type matters too: plain nlohmann::json sorts its keys and would put reward
    // before toTop.
    return ordered{{"fromTop", band.fromTop}, {"toTop", band.toTop}, {"reward", band.reward}};
}

// The Json overload for the band type has to be declared above this template. The band types live
// in another namespace, so argument-dependent lookup would not find an overload added further
// down.
template <class Band> ordered Bands(const std::vector<Band>& bands) {
    // Starting from an explicit array makes an empty list print as [], where a default-constructed
    // value would print as null.
    ordered list = ordered::array();
    for (const auto& band : bands)
        list.push_back(Json(band));
    return list;
}

// The Json overloads are chosen by the record type, so callers write Json(event) for each kind of
// event. Of the three active-event records, this is the one converted with a triggerPoint.
ordered Json(const VornEventProgress::EventData& event) {
    return ordered{{"id", event.id},
                   {"scoreType", event.scoreType},
                   {"triggerPoint", event.triggerPoint},
                   {"eventType", event.eventType},
                   {"endTime", event.endTime},
                   {"endClaimTime", event.endClaimTime},
                   {"milestones", event.milestones},
                   {"rewards", Bands(event.rewards)}};
}

// Same layout as the progress event without triggerPoint; a member added to one record's output
// has to be added to the others by hand.
ordered Json(const VornEventTimeline::EventData& event) {
    return ordered{{"id", event.id},
                   {"scoreType", event.scoreType},
                   {"eventType", event.eventType},
                   {"endTime", event.endTime},
                   {"endClaimTime", event.endClaimTime},
                   {"milestones", event.milestones},
                   {"rewards", Bands(event.rewards)}};
}

// Season events are written without milestones; their rewards come from the ranking bands alone.
ordered Json(const VornLeaderboadSeason::EventData& event) {
    return ordered{
        {"id", event.id},           {"scoreType", event.scoreType},       {"eventType", event.eventType},
        {"endTime", event.endTime}, {"endClaimTime", event.endClaimTime}, {"rewards", Bands(event.rewards)}};
}

// Serves two callers: the top players inside a finished event, and the board that the timeline's
// score update returns.
ordered Players(const std::vector<Events::RankingEventRecords::UserData>& players) {
    // As in Bands, an event without players prints [] and not null.
    ordered list = ordered::array();
    for (const auto& player : players) {
        list.push_back(ordered{{"userId", player.userId},
                               {"userName", player.userName},
                               {"avatar", player.avatar},
                               {"score", player.score},
                               {"isSelf", player.isSelf}});
    }
    return list;
}

// Progress and timeline both pass their finished events here, so the two kinds print with the same
// members.
ordered Json(const Events::RankingEventRecords::EventFinishedData& event) {
    return ordered{{"id", event.id},
                   {"top", event.top},
                   {"reward", event.reward},
                   {"milestones", event.milestones},
                   {"topPlayerDatas", Players(event.topPlayerDatas)}};
}

// The `name` member of a property reply, or why it has none.
std::string NameOf(const std::string& reply) {
    // With exceptions switched off, malformed text yields a discarded value. That value is no
    // object either, so broken JSON, an array and a bare number all end in the same error below.
    const nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
    if (!parsed.is_object()) throw std::runtime_error("the reply is no JSON object");
    const auto it = parsed.find("name");
    if (it == parsed.end()) throw std::runtime_error("the reply has no name");
    // A string comes back without its quotes, anything else as JSON text: {"name":"An"} gives An,
    // {"name":7} gives 7 and {"name":null} gives null.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Shared by the success and failure callbacks of both claim methods.
void LogClaim(bool succeeded) {
    engine::Log::Info(succeeded ? "Claim reward succeeded" : "Claim reward failed");
}

// Makes two requests, one preset and then five, without waiting for the first reply before sending
// the second. Both log the raw reply under the same label.
void SampleUserProperties() {
    VornUser::GetProperties(
        std::vector<PropertyPreset>{PropertyPreset::name},
        [](const std::string& reply) {
            engine::Log::Info("User Properties: " + reply);
            // NameOf throws when there is no name to return. Catching it here turns that into a
            // warning and keeps the exception from leaving the callback; the raw reply is already
            // logged by then.
            try {
                engine::Log::Info("name: " + NameOf(reply));
            } catch (const std::exception& e) {
                engine::Log::Warning(std::string("User Properties without a name: ") + e.what());
            }
        },
        LogFailure("VornUser.GetProperties"));
    VornUser::GetProperties(
        std::vector<PropertyPreset>{PropertyPreset::name, PropertyPreset::avatar, PropertyPreset::facebookId,
                                    PropertyPreset::email, PropertyPreset::scene},
        [](const std::string& reply) { engine::Log::Info("User Properties: " + reply); },
        LogFailure("VornUser.GetProperties"));
}

// Sends 12 level logs, a start and an outcome for each of six levels, and then 60 mini-game logs,
// ten levels with six statuses each.
void SampleLevelLogs() {
    for (const char* level : {"1_1_1", "1_2_1", "1_3_1", "1_4_1", "2_1_1"}) {
        VornAnalytics::LevelLog(level, LevelTrackingStatus::start, "A", "2", "");
        VornAnalytics::LevelLog(level, LevelTrackingStatus::win, "A", "2", "");
    }
    VornAnalytics::LevelLog("2_2_1", LevelTrackingStatus::start, "A", "2", "");
    VornAnalytics::LevelLog("2_2_1", LevelTrackingStatus::lose, "A", "2", "");

    // Three plays in sequence, each opened by its own start: one won, one lost, one quit. Keep the
    // pairs together when adding an outcome.
    constexpr LevelTrackingStatus plays[] = {LevelTrackingStatus::start, LevelTrackingStatus::win,
                                             LevelTrackingStatus::start, LevelTrackingStatus::lose,
                                             LevelTrackingStatus::start, LevelTrackingStatus::quit};
    for (const char* level :
         {"1_1_1", "1_2_1", "1_3_1", "1_4_1", "1_5_1", "1_5_2", "1_5_3", "2_1_1", "2_2_1", "2_2_2"}) {
        for (LevelTrackingStatus status : plays)
            VornAnalytics::LevelLogForMiniGame("miniGame1", level, status, "", "", "", "n/a");
    }
}

// Walks two tasks of the same quest through start, candone and done, which makes six logs told
// apart by priority and status.
void SampleTaskLogs() {
    const struct {
        std::int32_t priority;
        std::int32_t duration;
    } tasks[] = {{1, 240}, {2, 500}};
    for (const auto& task : tasks) {
        VornAnalytics::TaskQuestLog("3", "q_1", task.priority, TaskQuestStatus::start, "A", "2", "");
        VornAnalytics::TaskQuestLog("3", "q_1", task.priority, TaskQuestStatus::candone, "A", "2", "");
        // The done step uses the overload that takes a duration, 240 for the first task and 500
        // for the second; the earlier steps have none to report.
        VornAnalytics::TaskQuestLog("3", "q_1", task.priority, TaskQuestStatus::done, task.duration, "A", "2",
                                    "");
    }
}

// Covers a spend and an earn for each of three currencies. Amounts are positive both ways and
// FlowType alone carries the direction: spending 5 gems and earning 5 gems both pass 5.
void SampleResourceLogs() {
    const struct {
        const char* level;
        FlowType flow;
        const char* currency;
        const char* detail;
        std::int64_t amount;
    } resources[] = {{"1_1_1", FlowType::spend, "gem", "buy_item_t_01", 5},
                     {"1_2_1", FlowType::earn, "gem", "ads_relax", 5},
                     {"1_3_1", FlowType::spend, "energy", "r_04", 6},
                     {"1_4_1", FlowType::earn, "energy", "r_46", 50},
                     {"1_5_1", FlowType::spend, "coin", "decoration_d_03", 200},
                     {"1_6_1", FlowType::earn, "coin", "b_2", 20}};
    for (const auto& r : resources)
        VornAnalytics::ResourceLog(r.level, r.flow, r.currency, "map_1", r.detail, r.amount, "A", "2", "");
}

// Logs one impression, then the same rewarded placement once per action: show, click and view,
// each under a different level.
void SampleAdLogs() {
    VornAnalytics::AdImpressionLog("1_1_1", AdPlatform::Ironsource, "facebook", "rewarded_video", 0.018829,
                                   "A", "2", "");
    VornAnalytics::AdsLog("1_1_1", AdType::videoReward, "pearl_gem", "A", "2", AdActionType::show, "");
    VornAnalytics::AdsLog("1_2_1", AdType::videoReward, "pearl_gem", "A", "2", AdActionType::click, "");
    VornAnalytics::AdsLog("1_3_1", AdType::videoReward, "pearl_gem", "A", "2", AdActionType::view, "");
}

// Steps count from 1 to 6 inclusive, and the label is built from the number, so step 3 is logged
// as "step 3".
void SampleFunnel() {
    for (std::int32_t step = 1; step <= 6; ++step)
        VornAnalytics::FunnelLog("tutorial_funnel", step, "step " + std::to_string(step), "A", "", "");
}

// The two requests are independent: the gift code is sent without waiting for the time.
void SampleServerTimeAndGiftCode() {
    VornTime::GetUTCTime(
        [](DateTime time) {
            // The time passes through .NET ticks, which count from year 1, then Unix time, which
            // counts from 1970, and only then becomes text. The start of 1970 would thus come out
            // as Unix time 0.
            engine::Log::Info("Time: " + engine::TimeUtil::FormatIso8601(
                                             engine::TimeUtil::TicksToUnix(ToDotNetTicks(time))));
        },
        [](const std::string& error) { engine::Log::Error("VornTime.GetUTCTime error: " + error); });
    // The error callback receives only text, so it is wrapped in an exception for the log call
    // that expects one.
    Validator::ValidatorGiftCode::RedeemGiftCode(
        "aroo3", [](const std::string& reply) { engine::Log::Info("Gift code result: \n" + reply); },
        [](const std::string& error) { engine::Log::Exception("Gift code", std::runtime_error(error)); });
}

// Issues the trigger point, both counts and the mail list one after another; none waits for the
// trigger point's reply. Only the reads and submissions depend on an earlier answer, as they need
// the listed mails.
void SampleMailbox() {
    VornMailBox::ActivatedTriggerPoint(
        VornSample::TRIGGER_POINT, [] { engine::Log::Info("Active TriggerPoint level7 success"); },
        [](std::int64_t, const std::string&) { engine::Log::Info("Active TriggerPoint level7 false"); });
    VornMailBox::GetMailCount(
        [](std::int64_t count) { engine::Log::Info(engine::DotNetFormat::Format("Mail Count: {0}", count)); },
        LogFailure("VornMailBox.GetMailCount"));
    VornMailBox::GetMailNumber(
        [](const std::optional<VornMailBox::MailNumnberInfo>& numbers) {
            // A reply without numbers is passed over without a log line.
            if (numbers) engine::Log::Info(engine::DotNetFormat::Format("Mail Reward: {0}", numbers->Reward));
        },
        LogFailure("VornMailBox.GetMailNumber"));
    VornMailBox::GetMails(
        [](const std::optional<std::vector<MailBoxItem>>& mails) {
            // No list and an empty list are different values here, but both end with nothing read
            // or submitted.
            if (!mails) return;
            for (const MailBoxItem& mail : *mails) {
                engine::Log::Info(mail.ToJsonBody());
                // The callbacks capture this copy, because the mail reference belongs to the
                // reply's list and may be gone when they run.
                const std::string title = mail.title;
                VornMailBox::ReadMail(
                    mail.id, [title] { engine::Log::Info("Read mail '" + title + "' success"); },
                    [title](std::int64_t, const std::string&) {
                        engine::Log::Warning("Read mail '" + title + "' error");
                    });
                // Only mails that ask for input and have not been used get the test address; a
                // used one is still logged and marked read.
                if (mail.type == MailContentType::Input && !mail.used) {
                    VornMailBox::SubmitInput(
                        mail.id, VornSample::TEST_EMAIL, [] { engine::Log::Info("Submit Email success"); },
                        LogFailure("VornMailBox.SubmitInput"));
                }
            }
        },
        "vi", LogFailure("VornMailBox.GetMails"));
}

// Runs the invite count, the global score and the boards side by side, then a chain for the
// season, whose event id is known only from the first reply.
void SampleInvitesAndBoards() {
    VornUser::GetInviteCount([](std::int32_t count) {
        engine::Log::Info(engine::DotNetFormat::Format("Inivte Count: {0}", count));
    });
    VornLeaderboard::UpdateScore(
        1000, [] { engine::Log::Info("Update Score Leaderboard Success"); },
        LogFailure("VornLeaderboard.UpdateScore"));
    // Both board calls discard their result and pass no failure handler, so they exercise the
    // request without leaving a log line of their own.
    VornLeaderboard::GetLeaderBoardGlobal([](const Models::LeaderboardInfo&) {}, nullptr);
    VornLeaderboard::GetLeaderBoardInCountry([](const Models::LeaderboardInfo&) {}, nullptr);
    VornLeaderboadSeason::GetActiveEventsData(
        [](const std::vector<VornLeaderboadSeason::EventData>& events) {
            // Calling front on an empty vector is undefined, so this test has to stay ahead of it.
            if (events.empty()) return;
            const VornLeaderboadSeason::EventData& first = events.front();
            engine::Log::Info("Event Leaderboard Season: " + Json(first).dump());
            // The score and the board are requested back to back. The board does not wait for the
            // score's success callback, so its contents are no proof that the 1000 has been
            // counted.
            VornLeaderboadSeason::UpdateScore(
                first.id, 1000, [] { engine::Log::Info("Update Score Leaderboard Season Success"); },
                LogFailure("VornLeaderboadSeason.UpdateScore"));
            VornLeaderboadSeason::GetLeaderBoard(
                first.id, [](const Models::LeaderboardInfo&) {}, nullptr);
        },
        LogFailure("VornLeaderboadSeason.GetActiveEventsData"));
}

// A vector keeps the order and the repeated "2.ClickBuy"; a map would merge the two into one. Nine
// items go out in one call, with counts adding up to 15.
void SampleCounters() {
    const std::vector<CounterItem> counters = {{"0.Show", 1},
                                               {"1.Quit", 1},
                                               {"2.ClickBuy", 1},
                                               {"3.Success", 1},
                                               {"4.Failed", 1},
                                               {"4.0PurchasingUnavailable", 5},
                                               {"4.1ExistingPurchasePending", 2},
                                               {"4.2ProductUnavailable", 2},
                                               {"2.ClickBuy", 1}};
    VornAnalytics::CounterLog(counters, "inapp_tracking", "auto", "pigy_bank", "3", "7");
}

} // namespace

// The token is the only handle for removing this handler again, and the flag records that it holds
// a real subscription.
void VornSample::Awake() {
    maintainToken_ = VornCoreBase::OnMaintain.Subscribe(
        [](const std::string& message) { engine::Log::Info("Main tain: " + message); });
    subscribed_ = true;
}

// OnMaintain does not belong to this component, so the handler would stay subscribed after it. The
// flag makes a call without a prior Awake, or a second call, do nothing.
void VornSample::OnDestroy() {
    if (!subscribed_) return;
    VornCoreBase::OnMaintain.Unsubscribe(maintainToken_);
    subscribed_ = false;
}

// Initialisation hangs on the config reply: until the success callback runs, the client has
// neither its environment nor its Init call from here.
void VornSample::Start() {
    VornCore* client = VornCore::Instance();
    client->GetConfig([](const ConfigResponse& config) {
        // The instance is fetched again when the reply arrives, so no pointer is carried across
        // the wait.
        VornCore* core = VornCore::Instance();
        // Comes before Init, so that Init starts with the environment from the config already set.
        core->SetEnvironment(config.environment);
        core->Init();
    });
}

// The chain handles at most one key per frame, in the order written: with Escape and S pressed in
// the same frame, only Escape acts and no watch is started.
void VornSample::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        OnEscape();
    } else if (engine::Input::GetKeyDown(engine::KeyCode::Backspace)) {
        OnBackspace();
    } else if (engine::Input::GetKeyDown(engine::KeyCode::Return)) {
        OnReturn();
    } else if (engine::Input::GetKeyDown(engine::KeyCode::S)) {
        // Start and stop must use the same key, or E would ask for a different watch than the one
        // S began.
        DurationWatcher::StartWatch(WATCH_KEY);
    } else if (engine::Input::GetKeyDown(engine::KeyCode::E)) {
        engine::Log::Info(
            engine::DotNetFormat::Format("Duration: {0}", DurationWatcher::StopWatch(WATCH_KEY)));
    }
}

// Runs the groups in a fixed order, but no group waits for the callbacks of the one before. The
// log lines of replies can therefore mix between groups.
void VornSample::Sample() {
    SampleUserProperties();
    SampleLevelLogs();
    SampleTaskLogs();
    SampleResourceLogs();
    SampleAdLogs();
    SampleFunnel();
    SampleServerTimeAndGiftCode();
    SampleMailbox();
    SampleInvitesAndBoards();
    SampleCounters();
}

// Sends the current score and raises it afterwards, so successive presses report rising values: 5,
// then 6, then 7.
void VornSample::OnEscape() {
    VornEventProgress::UpdateScore(TEST_EVENT_ID, score);
    ++score;
}

// Asks for the progress event of one trigger point and, independently, for the active timeline
// events; a failure of one does not stop the other.
void VornSample::OnBackspace() {
    VornEventProgress::GetEventData(
        TRIGGER_POINT,
        [](const VornEventProgress::EventData& event) {
            engine::Log::Info("Event Progress " + Json(event).dump());
        },
        LogFailure("VornEventProgress.GetEventData"));
    VornEventTimeline::GetActiveEventsData(
        20,
        [](const std::vector<VornEventTimeline::EventData>& events) {
            // Each active event gets its own score update, so three events cause three further
            // requests. An empty list causes none.
            for (const auto& event : events) {
                engine::Log::Info(Json(event).dump());
                VornEventTimeline::UpdateScoreAndGetLeaderBoard(
                    event.id, 250,
                    [](const std::vector<VornEventTimeline::UserData>& players) {
                        engine::Log::Info(Players(players).dump());
                    },
                    LogFailure("VornEventTimeline.UpdateScoreAndGetLeaderBoard"));
            }
        },
        LogFailure("VornEventTimeline.GetActiveEventsData"));
}

// Asks both event kinds for finished events and claims each one returned. The callbacks hold a
// weak reference, because the component may be destroyed before the replies arrive.
void VornSample::OnReturn() {
    engine::WeakRef<VornSample> self(this);
    VornEventProgress::GetFinishEvents(
        [self](const std::vector<VornEventProgress::EventFinishedData>& events) {
            for (const auto& event : events) {
                engine::Log::Info(Json(event).dump());
                // Claiming starts a coroutine on the component and so needs it alive. It is
                // checked for each event; without it the events are still logged but not claimed.
                if (VornSample* sample = self.Get()) sample->ClaimFinishedProgress(event.id);
            }
        },
        LogFailure("VornEventProgress.GetFinishEvents"));
    VornEventTimeline::GetFinishEvents(
        [self](const std::vector<VornEventTimeline::EventFinishedData>& events) {
            for (const auto& event : events) {
                engine::Log::Info(Json(event).dump());
                if (VornSample* sample = self.Get()) sample->ClaimFinishedTimeline(event.id);
            }
        },
        LogFailure("VornEventTimeline.GetFinishEvents"));
}

void VornSample::ClaimFinishedProgress(const std::string& eventId) {
    // Copies the id, since the caller's string sits in the reply's event list and the second run
    // comes seconds later.
    const auto claim = [eventId] {
        VornEventProgress::ClaimReward(
            eventId, [] { LogClaim(true); }, [](std::int64_t, const std::string&) { LogClaim(false); });
    };
    // One claim goes out now and an identical one three seconds later, whatever the first
    // returned. Each finished event thus gets two attempts, each with its own outcome.
    claim();
    StartCoroutine(After(3, claim));
}

void VornSample::ClaimFinishedTimeline(const std::string& eventId) {
    // Kept apart from the progress version because the claim goes to a different class; the copied
    // id and the two runs follow the same rules.
    const auto claim = [eventId] {
        VornEventTimeline::ClaimReward(
            eventId, [] { LogClaim(true); }, [](std::int64_t, const std::string&) { LogClaim(false); });
    };
    claim();
    StartCoroutine(After(3, claim));
}

// Both parameters are taken by value on purpose: the coroutine keeps its own copies across the
// wait, while a reference to the caller's lambda would dangle once the claim method returned.
engine::Routine VornSample::After(double seconds, std::function<void()> action) {
    co_await engine::WaitSeconds{seconds};
    action();
}

} // namespace Vorn::Samples
