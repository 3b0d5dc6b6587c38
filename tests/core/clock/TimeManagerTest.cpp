// The game clock: synchronisation, the second counter, the new day, the away reset and the prompts.
#include "core/clock/TimeManager.h"
#include "core/scenes/SceneController.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "engine/base/TimeUtil.h"
#include "engine/net/HttpSettings.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/CloudRemoteConfig.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/canvas/Text.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/StepUntil.h"

using namespace game;

namespace {

// These tests drive a game clock that takes its start time from a server and then counts seconds
// by itself. The fixture builds the clock with its prompt objects, and a test either lets it fetch
// from a loopback server through the bridge or hands it a time with UpdateTime. Each accepted time
// is followed at once by the counter's first step, so the clock reads one second more than it was
// given. Much of the state is static and outlives the clock object, so the fixture resets it
// before and after each test.
constexpr int32_t kNewYear = 1767225600; // 2026-01-01T00:00:00Z

class ClockTest : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    ClockTest() {
        TimeManager::ResetForNewRun();
        // The loopback server is reached over plain HTTP.
        engine::HttpSettings::SetAllowPlainHttp(true);
        engine.RegisterScene("Reset", [] {});
        engine.RegisterScene("MAP_1", [] {});
        auto* root = engine::GameObject::Create("Services");
        // The away test loads scenes while it uses the clock, so the services must outlive a scene
        // load.
        engine::GameObject::DontDestroyOnLoad(root);
        firebase = engine::GameObject::Create("Firebase", root)->AddComponent<FirebaseServiceController>();
        scenes = engine::GameObject::Create("SceneController", root)->AddComponent<SceneController>();
        auto* clockObject = engine::GameObject::Create("TimeManager", root);
        auto* prompt = engine::GameObject::Create("Prompt", clockObject);
        clock = clockObject->AddComponent<TimeManager>();
        // The prompt parts are wired before the first frame, because that is when the clock starts
        // and may need them.
        clock->popupReconnect = prompt;
        clock->circleLoading = engine::GameObject::Create("Spinner", clockObject);
        clock->textTitle = engine::GameObject::Create("Title", prompt)->AddComponent<engine::Text>();
        clock->textError = engine::GameObject::Create("Error", prompt)->AddComponent<engine::Text>();
        clock->buttonRetry = engine::GameObject::Create("Retry", prompt);
        clock->buttonUpdate = engine::GameObject::Create("Update", prompt);
        Frames(1); // the clock starts on its first frame
    }
    ~ClockTest() override {
        VornController::SetServerTimeUrl("");
        TimeManager::ResetForNewRun();
    }

    // The bridge appears later, as the boot scene brings it.
    void AddBridge(const std::string& url = "") {
        // The address is set before the component exists, so that it is in place whenever the
        // bridge or the clock asks for it.
        VornController::SetServerTimeUrl(url);
        engine::GameObject::Create("VornController")->AddComponent<VornController>();
    }
    void ServeTime(int32_t utc) {
        // The reply carries the time as ISO 8601 text, for example
        // {"success":true,"data":"2026-01-01T00:00:00Z"} for kNewYear, with whatever fraction or
        // suffix FormatIso8601 writes.
        server.On("GET", "/getUTCTime",
                  testsupport::LoopbackReply::Json(R"({"success":true,"data":")" +
                                                   engine::TimeUtil::FormatIso8601(utc) + R"("})"));
    }
    void SyncTo(int32_t utc) {
        ServeTime(utc);
        AddBridge(server.Url("/getUTCTime"));
        // A fatal assertion leaves only this helper. The calling test goes on after a failed sync,
        // and its later expectations fail as well.
        ASSERT_TRUE(testsupport::StepUntil(engine, [] { return TimeManager::HasInit(); }));
    }

    testsupport::LoopbackServer server;
    FirebaseServiceController* firebase = nullptr;
    SceneController* scenes = nullptr;
    TimeManager* clock = nullptr;
};

TEST_F(ClockTest, WaitsForTheBridgeThenCountsWholeRealSeconds) {
    // Without a bridge there is nothing to ask, so half a minute of waiting frames would change
    // nothing: the clock stays invalid and reads 0.
    Frames(30);
    EXPECT_FALSE(clock->IsValid());
    EXPECT_EQ(TimeManager::UnixTimeNow(), 0);
    SyncTo(kNewYear);
    EXPECT_TRUE(clock->IsValid());
    EXPECT_EQ(TimeManager::UnixTimeNow(), kNewYear + 1) << "the counter's first step runs at once";
    engine.SetTimeScale(0);
    engine.RunSeconds(3);
    EXPECT_EQ(TimeManager::UnixTimeNow(), kNewYear + 4)
        << "real time: the time scale does not stop the clock";
    // The offset is added when the time is read: kNewYear + 4 + 100, with no tick in between.
    TimeManager::alterTime = 100;
    EXPECT_EQ(TimeManager::UnixTimeNow(), kNewYear + 104);
}

TEST_F(ClockTest, NewDayFiresOnTheFirstTickAfterUtcMidnight) {
    int days = 0;
    TimeManager::SubscribeNewDayEvent([&] { ++days; });
    {
        // The owner dies at the end of this block, before the first tick. The subscription must
        // therefore not keep it alive, or the listener would run and fail the test.
        auto owner = std::make_shared<int>(0);
        TimeManager::SubscribeNewDayEvent(
            [&] { ADD_FAILURE() << "a listener whose owner is gone is skipped"; }, owner);
    }
    // The first step makes this kNewYear - 9, so nine more seconds reach midnight exactly. The
    // date is compared before the counter moves on, which is why the event comes one tick later.
    SyncTo(kNewYear - 10);
    engine.RunSeconds(9);
    EXPECT_EQ(days, 0) << "the counter reaches midnight on this tick";
    EXPECT_EQ(TimeManager::UnixTimeNow(), kNewYear);
    engine.RunSeconds(1);
    EXPECT_EQ(days, 1) << "the next tick finds the new date";
    engine.RunSeconds(5);
    EXPECT_EQ(days, 1);
}

TEST_F(ClockTest, AwayCheckResetsAnIslandOnlyAfterMoreThan18000Seconds) {
    struct Case {
        const char* scene;
        int32_t away;
        bool coldStart;
        const char* expected;
    };
    const Case cases[] = {{"MAP_1", 18000, false, "MAP_1"},
                          {"MAP_1", 18001, false, "Reset"},
                          {"MAP_1", 18001, true, "MAP_1"},
                          {"Reset", 18001, false, "Reset"}};
    for (const auto& c : cases) {
        engine.LoadScene(c.scene);
        // From the second row on this turns the clock back, as the row before left it about five
        // hours ahead.
        clock->UpdateTime(kNewYear);
        engine.SetPaused(true); // stamps the login time
        // A login time of 0 means that no earlier stay is known, so a long absence must not count.
        if (c.coldStart) TimeManager::loginTime = 0;
        // The 1 taken off makes up for the counter's first step. With login time L and 18001
        // seconds away, L + 18000 is handed in and the clock reads L + 18001, one second over the
        // limit; the 18000 row lands on the limit and stays in MAP_1.
        const int32_t resumeTime = (c.coldStart ? kNewYear + 1 : TimeManager::loginTime) + c.away - 1;
        clock->UpdateTime(resumeTime); // what the resume's fetch answers; the counter adds one at once
        Frames(2);
        EXPECT_EQ(engine.activeScene()->name(), c.expected) << c.scene << " away " << c.away;
        // The check also moves the login time up to now, so the same absence is not counted twice.
        EXPECT_EQ(TimeManager::loginTime, TimeManager::UnixTimeNow());
    }
}

TEST_F(ClockTest, ForcedUpdateHoldsTheGateOnlyForANewerRemoteBuild) {
    struct Case {
        const char* remote;
        int force;
        bool prompt;
    };
    const Case cases[] = {
        {"1.10.0", 1, true}, {"0.1.0", 1, false}, {"9.0.0", 0, false}, {"0.1.0b99", 1, false}};
    for (const auto& c : cases) {
        firebase->hasCompleteInitFirebase = true;
        engine::CloudRemoteConfig::Current().SetServerValue(
            "build_version", std::string(R"({"forceUpdate":)") + std::to_string(c.force) + R"(,"version":")" +
                                 c.remote + "\"}");
        // The server value has to be fetched and then activated before UpdateTime can see it.
        engine::CloudRemoteConfig::Current().FetchAsync(0, nullptr);
        engine::CloudRemoteConfig::Current().ActivateAsync(nullptr);
        clock->UpdateTime(kNewYear);
        EXPECT_EQ(clock->IsValid(), !c.prompt) << c.remote;
        // The first row opens the prompt, so the later rows also show that UpdateTime closes it
        // again when no update is forced.
        EXPECT_EQ(clock->popupReconnect->activeSelf(), c.prompt) << c.remote;
        if (c.prompt) {
            EXPECT_FALSE(clock->buttonRetry->activeSelf());
            EXPECT_TRUE(clock->buttonUpdate->activeSelf());
            EXPECT_EQ(clock->textTitle->text, "New version");
            clock->OnClickUpdate();
            EXPECT_FALSE(engine::UrlOpener::Opened().empty());
        }
    }
    // The parts are compared as numbers: 10 is more than 9, although "10" sorts before "9" as
    // text.
    EXPECT_TRUE(TimeManager::HasNewerVersion("1.9.999", "1.10.0"));
    EXPECT_FALSE(TimeManager::HasNewerVersion("1.10.0", "1.9.999"));
    // The part after "b" does not count, so b9 is not newer than b1.
    EXPECT_FALSE(TimeManager::HasNewerVersion("1.2.3b1", "1.2.3b9"));
    // A version with two parts gives false even though 2 is more than 1, so an unreadable version
    // cannot lock the player out.
    EXPECT_FALSE(TimeManager::HasNewerVersion("1.2", "2.0.0"));
}

TEST_F(ClockTest, FailingServerShowsTheReconnectPromptAndRetrySucceeds) {
    server.On("GET", "/getUTCTime", testsupport::LoopbackReply::Json("{}", 503));
    AddBridge(server.Url("/getUTCTime"));
    // The reply comes over a real socket and on no fixed frame, so the test steps until the
    // condition holds.
    ASSERT_TRUE(testsupport::StepUntil(engine, [&] { return clock->popupReconnect->activeSelf(); }));
    EXPECT_FALSE(clock->IsValid());
    EXPECT_EQ(clock->textTitle->text, "Connection Error");
    EXPECT_TRUE(clock->buttonRetry->activeSelf());
    EXPECT_TRUE(log.Contains("Game: "));
    // This replaces the 503 answer on the same route; the retry then asks the same address again.
    ServeTime(kNewYear);
    clock->Reconnect();
    ASSERT_TRUE(testsupport::StepUntil(engine, [&] { return clock->IsValid(); }));
    EXPECT_FALSE(clock->popupReconnect->activeSelf());
}

TEST_F(ClockTest, TesterRetryUsesTheDeviceClock) {
    FirebaseServiceController::isTester = true;
    clock->Reconnect();
    // The flag is static, so it is put back before anything is checked and does not leak into
    // other tests.
    FirebaseServiceController::isTester = false;
    EXPECT_TRUE(clock->IsValid());
    // No bridge or server exists here. The fixture's device clock stands at kNewYear, and the
    // first step adds the one second.
    EXPECT_EQ(TimeManager::UnixTimeNow(), kNewYear + 1);
}

} // namespace
