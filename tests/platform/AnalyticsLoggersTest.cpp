// Analytics and attribution loggers: the tester guard, the remove-ads sequence, the interstitial milestones.
#include "data/accessors/player/DataWrapperInfo.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/services/CloudAnalytics.h"
#include "platform/AdjustController.h"
#include "platform/FirebaseServiceController.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

using namespace game;

namespace {

class LoggersTest : public testsupport::EngineFixture {
protected:
    LoggersTest() {
        // Members are built before this body runs, so the temporary folder is already in place
        // when the preferences are read again.
        engine::PlayerPrefs::Reload();
        FirebaseServiceController::isTester = false;
    }
    // The flag is static and outlives the fixture; left at true it would silence guarded loggers
    // in later tests.
    ~LoggersTest() override { FirebaseServiceController::isTester = false; }
    std::vector<engine::AnalyticsEvent> Named(const std::string& name) {
        return engine::CloudAnalytics::Current().EventsNamed(name);
    }
    testsupport::TempDataFolder folder;
};

TEST_F(LoggersTest, TesterDevicesSendOnlyTheUnguardedEvents) {
    FirebaseServiceController::isTester = true;
    FirebaseServiceController::LogAdsClick("shop");
    FirebaseServiceController::LogSupply("show");
    FirebaseServiceController::LogRandom("loot", "boom");
    FirebaseServiceController::LogFirstAdsFull("x");
    FirebaseServiceController::LogAdRemoveAdFull("3");
    FirebaseServiceController::TrackLoginVorn(502, "Connection Error");
    FirebaseServiceController::LogEvent("finish_map_1", "level_name", 7);
    std::vector<std::string> names;
    for (const auto& e : engine::CloudAnalytics::Current().Events())
        names.push_back(e.name);
    // Seven calls, four events, in call order: LogAdsClick, LogSupply and LogEvent stay silent on
    // a tester's device, while the other four send regardless of the flag.
    EXPECT_EQ(names, (std::vector<std::string>{"random_error_dev", "track_first_adfull",
                                               "ad_removeadfull_viewed", "track_vorn_api_login"}));
    // Code and message are joined with an underscore into one text.
    EXPECT_EQ(Named("track_vorn_api_login")[0].Text("source"), "502_Connection Error");
}

TEST_F(LoggersTest, AnEventWithOneNamedIntegerCarriesItAsAnInteger) {
    FirebaseServiceController::LogEvent("finish_map_2", "level_name", 14);
    const auto events = Named("finish_map_2");
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].parameters.size(), 1u);
    EXPECT_EQ(events[0].parameters[0].first, "level_name");
    // std::get throws when the variant holds another type, so this line checks the type as well as
    // the value.
    EXPECT_EQ(std::get<int64_t>(events[0].parameters[0].second), 14);
}

TEST_F(LoggersTest, MissingTextsSendNothing) {
    FirebaseServiceController::LogAdsClick("");
    // Either text being empty is enough to drop the event, so both positions are tried.
    FirebaseServiceController::LogBomb("", "placed");
    FirebaseServiceController::LogBomb("bomb_01", "");
    EXPECT_TRUE(engine::CloudAnalytics::Current().Events().empty());
    FirebaseServiceController::LogBomb("bomb_01", "placed");
    // The second argument leads in the joined text: "bomb_01" and "placed" become
    // "placed_bomb_01".
    EXPECT_EQ(Named("track_boom")[0].Text("item_name"), "placed_bomb_01");
}

TEST_F(LoggersTest, RemoveAdsSequence) {
    // Until the first "click_buy" the sources carry the prefix "first_". The click is itself still
    // sent with the prefix and then sets the preference to 1, so the next "show_popup" goes out
    // plain.
    FirebaseServiceController::LogRemoveAdsFull("show_popup", false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("log_remove_show_first"), 0);
    FirebaseServiceController::LogRemoveAdsFull("click_buy", false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("log_remove_show_first"), 1);
    FirebaseServiceController::LogRemoveAdsFull("show_popup", false);
    // With true as second argument nothing is sent, which is why four calls leave three sources.
    FirebaseServiceController::LogRemoveAdsFull("show_popup", true);
    std::vector<std::string> sources;
    for (const auto& e : Named("track_remove_adsfull"))
        sources.push_back(e.Text("source"));
    EXPECT_EQ(sources, (std::vector<std::string>{"first_show_popup", "first_click_buy", "show_popup"}));
}

TEST_F(LoggersTest, QuestLevelIsAnIntegerAndOnlyOneFlagIsSent) {
    FirebaseServiceController::LogQuest("q1_01", true);
    // at(0) throws when no event was sent, where an index would read past the end.
    const auto e = Named("track_quest").at(0);
    EXPECT_TRUE(std::holds_alternative<int64_t>(e.parameters[0].second));
    EXPECT_TRUE(e.Has("questStart"));
    EXPECT_FALSE(e.Has("questDone"));
}

TEST_F(LoggersTest, InterstitialMilestonesAndLevelStarts) {
    // Eleven calls pass the marks at 5 and 10 and go one beyond, showing that the counter runs on
    // to 11 without sending a third token.
    for (int i = 0; i < 11; ++i)
        AdjustController::LogShowAdFull();
    auto attribution = [] {
        std::vector<std::string> tokens;
        for (const auto& e : engine::CloudAnalytics::Current().Events()) {
            // Other services record into the same list, so only the attribution entries are kept.
            if (e.service == "attribution") tokens.push_back(e.name);
        }
        return tokens;
    };
    EXPECT_EQ(attribution(),
              (std::vector<std::string>{AdjustController::SHOW_ADFULL_5, AdjustController::SHOW_ADFULL_10}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("count_ads_full"), 11);
    // The lambda reads the whole current list each time; without this clear the two interstitial
    // tokens would appear before the level tokens.
    engine::CloudAnalytics::Current().Clear();
    // Levels 6 and 9 are there to send nothing: tokens exist for 5, 7 and 8 only.
    for (int level : {5, 6, 7, 8, 9}) {
        DataWrapperInfo::SetLevel(level);
        AdjustController::LogUserStartLevel();
    }
    EXPECT_EQ(attribution(), (std::vector<std::string>{AdjustController::USER_START_LEVEL_5,
                                                       AdjustController::USER_START_LEVEL_7,
                                                       AdjustController::USER_START_LEVEL_8}));
    // The constructor resets the preferences and the tester flag but not the level, so the test
    // puts it back itself.
    DataWrapperInfo::SetLevel(1);
}

} // namespace
