// The local notifications at a background pause and a return: the switch, the reminders' times, the quiet
// hours and the two-hour rule, the seven-day reward's days in one time base whatever the zone, the 14-day
// cap, and the opening notification's report.
#include "data/AccessorFixture.h"

#include "core/text/GameUtils.h"
#include "data/save/PlayerPrefController.h"
#include "engine/services/CloudAnalytics.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/StandIns.h"
#include "platform/PushNotificationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace game;

namespace {

// Pauses the engine under a fixed clock, reads what the controller scheduled, then resumes and
// checks that it was cancelled. The clock, energy, tools and reward are set before the pause,
// because the schedule is worked out from them. Expected times are seconds of the local wall
// clock, counted from kJan2. Ids tell the kinds apart: 0 is energy, 1 a tool, 2 to 6 the
// reminders, and those above 100 the reward days. State carries over between rows, so each loop
// resumes first and sets its own values again.
constexpr int64_t kDay = 86400;
constexpr int64_t kJan2 = 1767312000; // 2026-01-02T00:00:00Z

class PushNotificationTest : public testsupport::AccessorFixture {
protected:
    void SetUp() override {
        Boot();
        // With energy at its cap there's no refill to announce, so id 0 appears only where a test
        // lowers the energy.
        ResetEnergyToCap();
        auto* go = engine::GameObject::Create("PushNotificationController");
        controller = go->AddComponent<PushNotificationController>();
        engine.RunSeconds(1.1); // the start's wait
        ASSERT_TRUE(controller->canPush);
    }

    static engine::LocalNotifications& Notifications() { return engine::LocalNotifications::Current(); }

    // The device's local clock at `local` (seconds of the local wall clock) in a zone `offset` east of UTC.
    static void LocalClock(int64_t local, int offset = 0) {
        // UTC is local time minus the offset: 15:00 in a zone seven hours east is 08:00 UTC. The
        // wall clock and the game's time get the same instant, so the two can't disagree.
        Notifications().SetZoneOffset(offset);
        engine::WallClock::UseFixed(static_cast<double>(local - offset));
        SetNow(static_cast<int32_t>(local - offset));
    }
    static void ResetEnergyToCap() {
        const int missing = DataWrapperInfo::MaxEnergy() - DataWrapperItem::GetItem("ss_000");
        if (missing > 0) DataWrapperItem::AddItem("ss_000", missing, false);
    }
    void Pause() {
        engine.SetPaused(true);
        Frames(1);
    }
    void Resume() {
        engine.SetPaused(false);
        Frames(1);
    }
    // The scheduled notifications by id: (local time, title, body).
    static std::map<int, engine::LocalNotifications::Notification> ById() {
        std::map<int, engine::LocalNotifications::Notification> all;
        for (const auto& n : Notifications().Scheduled())
            all[n.id] = n;
        return all;
    }
    // Sorted because the expected lists are in ascending order. An id scheduled twice stays twice
    // here, whereas ById would keep only the last.
    static std::vector<int> Ids() {
        std::vector<int> ids;
        for (const auto& n : Notifications().Scheduled())
            ids.push_back(n.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The seven-day reward running with its window ending at the UTC instant `end`.
    static void RewardEndsAt(int64_t end) {
        const auto setting = FirebaseServiceController::GetDailyRewardConfig();
        ASSERT_TRUE(setting);
        // The window's end isn't stored, so the start is set back from it by the configured active
        // time.
        engine::PlayerPrefs::SetInt("start_daily_reward", static_cast<int32_t>(end - setting->activeTime));
        engine::PlayerPrefs::SetInt("complete_daily_reward", 0);
    }

    PushNotificationController* controller = nullptr;
};

TEST_F(PushNotificationTest, WithTheSwitchOffAPauseSchedulesNothingAndAResumeCancelsNothing) {
    PlayerPrefController::SetNotification(false);
    // Low energy gives the pause something it could announce, so an empty schedule is due to the
    // switch.
    DataWrapperItem::SetEnergy(1);
    // Start-up may already have cancelled something, so the count is compared with this one and
    // not with zero.
    const std::size_t cancellations = Notifications().Cancellations().size();
    Pause();
    EXPECT_TRUE(Notifications().Scheduled().empty());
    Resume();
    EXPECT_EQ(Notifications().Cancellations().size(), cancellations);
}

TEST_F(PushNotificationTest, APauseAt2030SetsTheRemindersForTomorrowAndAResumeCancelsThem) {
    LocalClock(kJan2 + 20 * 3600 + 30 * 60);
    Pause();
    const auto all = ById();
    ASSERT_EQ(Ids(), (std::vector<int>{2, 4, 5, 6})) << "energy is full, nothing crafts, no reward runs";
    // At 20:30 both 19:55 and 11:55 have passed, so ids 2 and 4 move to 3 January. Ids 5 and 6
    // follow at 19:55 on 5 and 7 January.
    EXPECT_EQ(*all.at(2).localTime, kJan2 + kDay + 19 * 3600 + 55 * 60);
    EXPECT_EQ(*all.at(4).localTime, kJan2 + kDay + 11 * 3600 + 55 * 60);
    EXPECT_EQ(*all.at(5).localTime, kJan2 + 3 * kDay + 19 * 3600 + 55 * 60);
    EXPECT_EQ(*all.at(6).localTime, kJan2 + 5 * kDay + 19 * 3600 + 55 * 60);
    EXPECT_EQ(all.at(5).badge, 5);
    EXPECT_EQ(all.at(2).group, "game_channel0");
    EXPECT_EQ(all.at(2).smallIcon, "icon_small");
    EXPECT_EQ(all.at(2).intentData, "Daily_1_1");
    Resume();
    EXPECT_TRUE(Notifications().Scheduled().empty());
    // The resume's last cancellation is recorded as -1, not as the id of a single reminder.
    EXPECT_EQ(Notifications().Cancellations().back(), -1);
}

TEST_F(PushNotificationTest, EnergyAndToolsKeepTheQuietHoursAndTheTwoHourRule) {
    struct Case {
        const char* what;
        int64_t now;         // local
        int energyMissing;   // units below the cap
        int toolMinutesLeft; // 0: nothing crafts
        std::vector<int> sent;
        int64_t stamp; // "PushNotiTimestamp" afterwards
    };
    const int64_t at1500 = kJan2 + 15 * 3600;
    // Energy refills one unit in 120 seconds, so 5 missing at 14:50 is full at 15:00. A tool ready
    // at 16:30 is within two hours of that and is dropped; at 17:30 it is kept and the stamp moves
    // to its time. Both 23:10 and 04:30 fall in the quiet hours, so nothing is sent. The last row
    // expects stamp 0 although the row before left 17:30, so an old stamp must not survive.
    const std::vector<Case> cases = {
        {"energy full at 23:10", kJan2 + 23 * 3600 + 10 * 60 - 10 * 120, 10, 0, {}, 0},
        {"energy at 15:00, a tool at 16:30", at1500 - 5 * 120, 5, 5 * 2 + 90, {0}, at1500},
        {"energy at 15:00, a tool at 17:30", at1500 - 5 * 120, 5, 5 * 2 + 150, {0, 1}, at1500 + 150 * 60},
        {"a tool at 04:30 alone", kJan2 + 3 * 3600, 0, 90, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Resume();
        ResetEnergyToCap();
        DataWrapperInfo::CurrentMap()->toolStates.clear();
        LocalClock(c.now);
        if (c.energyMissing > 0) DataWrapperItem::SetEnergy(DataWrapperInfo::MaxEnergy() - c.energyMissing);
        // The start is placed so that the ten minutes of crafting end when the row says. With 100
        // minutes left at 14:50 it lies 90 minutes ahead, and the tool is ready at 16:30.
        if (c.toolMinutesLeft > 0)
            // t_02 crafts for 10 minutes.
            DataWrapperInfo::CurrentMap()->toolStates.emplace_back(
                "t_02", TimeManager::UnixTimeNow() - 10 * 60 + c.toolMinutesLeft * 60);
        Pause();
        std::vector<int> sent;
        // The daily reminders are scheduled too, but this test looks only at energy and tools.
        for (int id : Ids())
            if (id < 2) sent.push_back(id);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(PlayerPrefController::PushNotiTimestamp(), c.stamp);
    }
}

TEST_F(PushNotificationTest, TheFirstReminderSpeaksToTheLevel) {
    // The two levels on either side of the change: 3 still gets id 2 with the early text, and 4
    // gets id 3 with the other.
    for (int level : {3, 4}) {
        Resume();
        DataWrapperInfo::SetLevel(level);
        LocalClock(kJan2 + 9 * 3600);
        Pause();
        const auto all = ById();
        const bool early = level < 4;
        const int id = early ? 2 : 3;
        ASSERT_TRUE(all.count(id)) << "level " << level;
        EXPECT_EQ(all.at(id).title, GameUtils::GetTranslateText(early ? "noti_daily_1_1" : "noti_daily_1_2"));
        EXPECT_EQ(all.at(id).text,
                  GameUtils::GetTranslateText(early ? "noti_des_daily_1_1" : "noti_des_daily_1_2",
                                              {std::to_string(level)}));
        EXPECT_EQ(*all.at(id).localTime, kJan2 + 19 * 3600 + 55 * 60) << "today, before 19:55";
        EXPECT_EQ(*all.at(4).localTime, kJan2 + 11 * 3600 + 55 * 60) << "today, before 11:55";
    }
}

TEST_F(PushNotificationTest, TheRewardDaysCountDownToTheWindowsEndInOneTimeBase) {
    struct Case {
        const char* what;
        int offset;   // the zone, east of UTC
        double after; // days from tomorrow 10:00 local to the window's end
        std::vector<int> rewardIds;
        bool reminders;
    };
    // The number of reward ids is the number of whole days left from tomorrow at 10:00, up to 14:
    // 1.9 days give one and 20.2 give fourteen. With less than a day left there is no reward
    // notification, and the ordinary reminders are left out as well.
    const std::vector<Case> cases = {
        {"2.5 days, UTC", 0, 2.5, {101, 102}, true},
        {"2.5 days, UTC+7", 7 * 3600, 2.5, {101, 102}, true},
        {"2.5 days, UTC-8", -8 * 3600, 2.5, {101, 102}, true},
        // Far from UTC the days left are the days left: the zone's hours never add or drop one.
        {"1.1 days, UTC+7", 7 * 3600, 1.1, {101}, true},
        {"1.9 days, UTC-8", -8 * 3600, 1.9, {101}, true},
        {"under a day", 0, 0.6, {}, false},
        {"under a day, UTC+7", 7 * 3600, 0.6, {}, false},
        {"20 days", 0, 20.2, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Resume();
        const int64_t now = kJan2 + 15 * 3600;
        LocalClock(now, c.offset);
        const int64_t tomorrowTen = kJan2 + kDay + 10 * 3600; // local
        // The offset turns tomorrow's local 10:00 into UTC before the days are added. In UTC+7
        // that is 03:00 UTC on 3 January, and 2.5 days later the window ends at 15:00 UTC on 5
        // January.
        const int64_t endUtc = tomorrowTen - c.offset + static_cast<int64_t>(c.after * kDay);
        RewardEndsAt(endUtc);
        Pause();
        std::vector<int> rewards;
        bool reminder = false;
        for (int id : Ids()) {
            if (id > 100) rewards.push_back(id);
            if (id >= 2 && id <= 6) reminder = true;
        }
        EXPECT_EQ(rewards, c.rewardIds);
        EXPECT_EQ(reminder, c.reminders);
        // Ids run down as the dates go up: 102 comes tomorrow at 10:00 with the number 1 in its
        // text, and 101 a day later with the number 2.
        if (c.rewardIds.size() == 2) {
            const auto all = ById();
            EXPECT_EQ(*all.at(102).localTime, tomorrowTen);
            EXPECT_EQ(*all.at(101).localTime, tomorrowTen + kDay);
            EXPECT_EQ(all.at(102).text, GameUtils::GetTranslateText("noti_des_daily_reward", {"1"}));
            EXPECT_EQ(all.at(101).text, GameUtils::GetTranslateText("noti_des_daily_reward", {"2"}));
            EXPECT_EQ(all.at(102).intentData, "Daily_reward_push_2");
            EXPECT_EQ(all.at(102).badge, 3);
        }
    }
}

TEST_F(PushNotificationTest, TheNotificationThatOpenedTheGameIsReportedOneSecondAfterStart) {
    // Set before the second controller exists, so that its start finds it. The controller from
    // SetUp is already past its own wait.
    ASSERT_EQ(engine::StandIns::Apply("notifications", "open", "CompleteTool"), std::nullopt);
    auto* go = engine::GameObject::Create("Second");
    go->AddComponent<PushNotificationController>();
    auto clicks = [] {
        int n = 0;
        for (const auto& event : engine::CloudAnalytics::Current().Events())
            if (event.name == "push_local_click" && event.Text("source") == "CompleteTool") ++n;
        return n;
    };
    // 0.9 seconds is just short of the wait and 1.2 in total just past it. A count of exactly one
    // also shows that the first controller didn't report the click too.
    engine.RunSeconds(0.9);
    EXPECT_EQ(clicks(), 0);
    engine.RunSeconds(0.3);
    EXPECT_EQ(clicks(), 1);
}

} // namespace
