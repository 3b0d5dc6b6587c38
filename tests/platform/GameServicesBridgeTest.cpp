// The bridge and the facade after start-up: the push token reported once, the active scene as a
// profile property, the remote records with their shipped fallbacks, and the second attribution table.
#include "CloudStartupFixture.h"

#include "engine/scene/Engine.h"
#include "engine/services/CloudRemoteConfig.h"
#include "engine/services/CloudSuite.h"
#include "support/FakeUserServices.h"

#include <algorithm>

using namespace game;
using namespace platformtest;

namespace {

// Starts the boot scene's services, drives the facade and checks what reached the fake back end,
// the preferences and the log. Tests that need the back end apply its hosts before Boot, because
// the facade's chain begins as it registers. Remote values and shipped texts are also put in place
// before Boot. Replies arrive over later frames, so the tests step the engine until a condition
// holds.
class GameServicesBridgeTest : public CloudStartupFixture {
protected:
    // A write counts once however often the text occurs in it, so the text may be a value, a
    // property name or a whole name and value pair.
    std::size_t WritesWith(const std::string& text) const {
        const auto writes = services.PropertyWrites();
        return static_cast<std::size_t>(
            std::count_if(writes.begin(), writes.end(),
                          [&](const std::string& w) { return w.find(text) != std::string::npos; }));
    }
    // The parent folder is made first, since a name such as Config/ConfigWishingTree has a
    // subfolder and a file stream creates none.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((content / name).parent_path());
        std::ofstream(content / name) << text;
    }
    testsupport::FakeUserServices services{backend};
};

TEST_F(GameServicesBridgeTest, APushTokenSeenTwiceIsReportedOnceAndLoggedOnlyMasked) {
    ASSERT_EQ(ServiceHosts::ApplyText(BackendHosts()), std::nullopt);
    Boot();
    const std::string token = engine::CloudSuite::PUSH_TOKEN;
    ASSERT_TRUE(StepUntil([&] { return WritesWith(token) == 1; }));
    EXPECT_EQ(engine::PlayerPrefs::GetString(VornController::FCM_TOKEN_KEY), token);
    // The suite reports the same token again: nothing more goes out.
    facade->OnTokenReceived(token);
    // A second gives a repeated write time to start, and the wait lets anything parked in the
    // client go out, so the count below would show it.
    engine.RunSeconds(1);
    ASSERT_TRUE(testsupport::AwaitUntil(engine, [&] { return !Vorn::VornUser::HasParked(); }));
    EXPECT_EQ(WritesWith("fcmToken"), 1u);
    EXPECT_TRUE(log.Contains("Game: Received a new token from: "));
    EXPECT_FALSE(log.Contains(token)) << "the token is logged only masked";
}

TEST_F(GameServicesBridgeTest, ThePushTokenStandInCanFailAndThenNothingIsStored) {
    StandIn("pushToken", "fail no token");
    Boot();
    facade->OnTokenReceived("from the suite");
    engine.RunSeconds(1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(VornController::FCM_TOKEN_KEY, ""), "");
    EXPECT_TRUE(log.Contains("push-messaging token could not be read"));
}

TEST_F(GameServicesBridgeTest, EverySceneLoadedGoesAsTheSceneProperty) {
    ASSERT_EQ(ServiceHosts::ApplyText(BackendHosts()), std::nullopt);
    engine.RegisterScene("Harbour", [] {});
    Boot();
    ASSERT_TRUE(StepUntil([&] { return client->IsLoggedIn(); }));
    engine.LoadScene("Harbour");
    // The client reports it too: one write from each.
    ASSERT_TRUE(StepUntil([&] { return WritesWith(R"("scene":"Harbour")") == 2; }))
        << ::testing::PrintToString(services.PropertyWrites());
}

TEST_F(GameServicesBridgeTest, RemoteRecordsAreUsedOnlyWhenReadyAndReadableElseTheShippedOnes) {
    // Each shipped record differs from the server's (level 3 against 9), so every expectation
    // shows which source answered.
    Write("ads_relax0", R"({"level":3,"config":[]})");
    Write("Config/ConfigWishingTree", R"({"time":60})");
    Write("rate_configs", R"({"shouldShowGoodRate":true,"quest_id":["q2_04","q5_01"]})");
    auto& remote = engine::CloudRemoteConfig::Current();
    remote.SetServerValue("ads_relax0", R"({"level":9,"config":[]})");
    remote.SetServerValue("wishing_tree", "not a record");
    remote.SetServerValue("rate_configs", R"({"shouldShowGoodRate":false,"quest_id":[]})");
    Boot();
    // No frame has run since Boot, so the server values are set but the facade isn't ready to use
    // them.
    EXPECT_EQ(FirebaseServiceController::GetAdsRelaxConfig()->level, 3) << "not ready: shipped";
    EXPECT_EQ(FirebaseServiceController::ConvertRateConfig(), (std::vector<std::string>{"q2_04", "q5_01"}));
    EXPECT_TRUE(FirebaseServiceController::ShouldShowGoodRate());
    ASSERT_TRUE(StepUntil([&] { return facade->hasCompleteInitFirebase; }));
    EXPECT_EQ(FirebaseServiceController::GetAdsRelaxConfig()->level, 9);
    EXPECT_EQ(FirebaseServiceController::GetWishingTreeData()->time, 60) << "an unreadable remote value";
    // A remote false and a remote empty list are valid answers and replace the shipped ones; only
    // an unreadable value falls back.
    EXPECT_FALSE(FirebaseServiceController::ShouldShowGoodRate());
    EXPECT_TRUE(FirebaseServiceController::ConvertRateConfig().empty());
    // A shipped text that is missing is a logged error and no record.
    EXPECT_FALSE(FirebaseServiceController::GetDailyRewardConfig().has_value());
    EXPECT_TRUE(log.Contains("Config/ConfigDailyReward is missing"));
}

TEST(EventTokenTest, EachEventHasItsTokenAndAnythingElseIsALoggedError) {
    engine::LogCapture log;
    using Event = FirebaseServiceController::EventAdjust;
    std::vector<std::string> tokens;
    for (int i = 0; i <= 8; ++i) {
        const std::string token = FirebaseServiceController::GetEventToken(static_cast<Event>(i));
        EXPECT_EQ(token.size(), 6u);
        EXPECT_EQ(token.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
        tokens.push_back(token);
    }
    // std::unique drops only neighbouring duplicates, hence the sort; it returns the end only if
    // it dropped none.
    std::sort(tokens.begin(), tokens.end());
    EXPECT_EQ(std::unique(tokens.begin(), tokens.end()), tokens.end()) << "nine different tokens";
    // One step past either end of the range, 9 and -1, gives an empty token.
    EXPECT_EQ(FirebaseServiceController::GetEventToken(static_cast<Event>(9)), "");
    EXPECT_EQ(FirebaseServiceController::GetEventToken(static_cast<Event>(-1)), "");
    EXPECT_TRUE(log.Contains("GetEventToken"));
}

} // namespace
