// From launch to island 1 with the shipped scenes: boot, "Splash" requested once, the container, the clock
// and the bundle check before "MAP_1", the overlay, the curtain, and the "Reset" scene's way back.
#include "IslandFixture.h"
#include "content/Content.h"
#include "core/audio/AudioManager.h"
#include "core/bundles/AddressableController.h"
#include "core/bundles/SpriteController.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/player/PlayerClassifyController.h"
#include "core/scenes/CloudOpenScene.h"
#include "core/scenes/SceneController.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigController.h"
#include "engine/base/TimeUtil.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/HttpSettings.h"
#include "engine/scene/Scene.h"
#include "engine/services/CloudRemoteConfig.h"
#include "liveops/ads/AdsController.h"
#include "liveops/events/LeaderboardController.h"
#include "liveops/purchases/IAPPackController.h"
#include "platform/VornController.h"
#include "progression/daily/DailyQuestController.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/StepUntil.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <map>

using namespace game;

namespace {

using testsupport::DoneListener;

// Runs the real launch from FIRST_SCENE to island 1 and checks which gates hold it and how often
// each scene loads. A test first sets the remote config, the server clock or stored values, then
// loads the first scene and steps frames with RunToIsland. `loads` counts each loaded scene by
// name through a subscription made before the launch, which is how a second load of Splash would
// be noticed. The managers are looked up in the container that the launch itself creates, so they
// can be read only once it has come that far.
class LaunchTest : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    // Static state left by an earlier launch in the same process is cleared before the content is
    // registered; a clock that was still valid would open its gate at once.
    LaunchTest() {
        TimeManager::ResetForNewRun();
        DataWrapperInfo::ResetStatics();
        DataWrapperQuest::ResetQueuedCalls();
        engine::PlayerPrefs::Reload();
        engine.sceneLoaded().Subscribe([this](const std::string& name) { ++loads[name]; });
        RegisterContent();
    }
    ~LaunchTest() override {
        // The temporary folder is a member and goes after this body, so writes still under way
        // must end first. The manager is null if the launch never reached it.
        if (auto* data = Manager<DataController>()) data->WaitForPendingWrites();
        TimeManager::ResetForNewRun();
        DataWrapperInfo::ResetStatics();
    }

    template <class T> static T* Manager() { return ManagerContainer::FindManager<T>(); }
    std::string Active() const { return engine.activeScene() ? engine.activeScene()->name() : ""; }
    // Steps until island 1 is the active scene; false after 10 s.
    bool RunToIsland(const std::function<void()>& everyFrame = {}) {
        // 600 frames are 10 s at 60 frames a second. The callback runs before each step, so it
        // sees the state between two frames, and the check after the loop covers the last step.
        for (int i = 0; i < 600; ++i) {
            if (Active() == "MAP_1") return true;
            if (everyFrame) everyFrame();
            Frames(1);
        }
        return Active() == "MAP_1";
    }

    testsupport::TempDataFolder folder;
    // Reading a name that never loaded gives 0, so tests can compare any scene without looking it
    // up first.
    std::map<std::string, int> loads;
};

TEST_F(LaunchTest, IslandOneComesOnlyAfterTheContainerTheClockAndTheBundleCheck) {
    engine.LoadScene(FIRST_SCENE);
    EXPECT_EQ(Active(), "Boot");
    bool splashSeenBeforeReady = false;
    ASSERT_TRUE(RunToIsland([&] {
        // The island can be found by name before it becomes the active scene, so these checks
        // catch the frames of the swap itself.
        if (engine.GetSceneByName("MAP_1")) {
            // Loaded, so every gate had been passed when the swap started.
            EXPECT_TRUE(ManagerContainer::Instance()->HasInit());
            EXPECT_TRUE(TimeManager::Instance()->IsValid());
            EXPECT_TRUE(AddressableController::Instance()->isCompleted);
        }
        // Records that the splash was up while the container was still starting: it must not wait
        // for the managers.
        if (loads["Splash"] == 1 && !ManagerContainer::Instance()->HasInit()) splashSeenBeforeReady = true;
    }));
    EXPECT_TRUE(splashSeenBeforeReady);
    EXPECT_EQ(engine.GetSceneByName("Boot"), nullptr);
    EXPECT_EQ(engine.GetSceneByName("Splash"), nullptr) << "the overlay swap unloaded it";
    EXPECT_EQ(SceneController::Instance()->currentScene(), "MAP_1");
    // Also well under the 5-s fallback, so the splash came by the normal way.
    EXPECT_LT(engine.unscaledTime(), 2.5) << "the launch is the overlay's and the polls' own waits";

    // Every manager of the container, the bus first.
    EXPECT_NE(Manager<MessageManager>(), nullptr);
    EXPECT_NE(Manager<AudioManager>(), nullptr);
    EXPECT_NE(Manager<SpriteController>(), nullptr);
    EXPECT_NE(Manager<ConfigController>(), nullptr);
    EXPECT_NE(Manager<DataController>(), nullptr);
    EXPECT_NE(Manager<PlayerClassifyController>(), nullptr);
    EXPECT_NE(Manager<IAPPackController>(), nullptr);
    EXPECT_NE(Manager<LeaderboardController>(), nullptr);
    ASSERT_NE(AdsController::Instance(), nullptr);
    EXPECT_TRUE(AdsController::Instance()->segmentSettings) << "the segment handed over its settings";
    ASSERT_NE(Manager<DailyQuestController>(), nullptr);
    EXPECT_TRUE(Manager<DailyQuestController>()->hasClock());
    ASSERT_NE(DataWrapperInfo::CurrentMap(), nullptr);
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->id, 1);

    DoneListener listener;
    // Subscribing now is early enough, because the island is announced only half a second after it
    // starts.
    Manager<MessageManager>()->AddSubscriber(ZelMessageType::OnDoneLoadMap, &listener);
    ASSERT_NE(CloudOpenScene::Instance(), nullptr);
    engine::GameObject* curtain = CloudOpenScene::Instance()->gameObject();
    // The curtain still covers the island when it becomes active, and goes within the seconds that
    // follow.
    EXPECT_TRUE(curtain->activeSelf());
    engine.RunSeconds(3);
    ASSERT_EQ(listener.times.size(), 1u) << "an island with nothing to create opens after 0.5 s";
    EXPECT_FALSE(curtain->activeSelf());
    EXPECT_EQ(engine.GetSceneByName("LOADING"), nullptr);
    // The listener is a local and the bus was given its address, so it must be taken off before
    // the test ends.
    Manager<MessageManager>()->RemoveSubscriber(ZelMessageType::OnDoneLoadMap, &listener);

    // Together with the time already run this passes the 5-s fallback, which must find the splash
    // already loaded.
    engine.RunSeconds(8);
    EXPECT_EQ(loads["Splash"], 1) << "the 5-s fallback does not load it again";
    EXPECT_EQ(loads["MAP_1"], 1);
}

TEST_F(LaunchTest, AnUnreachableServerClockHoldsTheSplashBehindItsPromptUntilRetried) {
    testsupport::LoopbackServer server;
    engine::HttpSettings::SetAllowPlainHttp(true);
    // The server does answer, but with an error and no time, which has to count like no clock at
    // all.
    server.On("GET", "/getUTCTime", testsupport::LoopbackReply::Json("{}", 503));
    VornController::SetServerTimeUrl(server.Url("/getUTCTime"));
    // These settings are static. A destructor puts them back even when an ASSERT leaves the test
    // early, and, being declared after the server, it runs before the server goes.
    struct Restore {
        ~Restore() {
            VornController::SetServerTimeUrl("");
            engine::HttpSettings::SetAllowPlainHttp(false);
        }
    } restore;

    engine.LoadScene(FIRST_SCENE);
    // False while the clock or its prompt does not exist yet, so it can be polled from the first
    // frame.
    auto prompted = [] {
        TimeManager* clock = TimeManager::Instance();
        engine::GameObject* prompt = clock ? clock->popupReconnect.Get() : nullptr;
        return prompt && prompt->activeSelf();
    };
    for (int i = 0; i < 600 && TimeManager::Instance() == nullptr; ++i)
        Frames(1); // the boot scene's own waits need no network
    ASSERT_TRUE(testsupport::StepUntil(engine, prompted));
    // Time enough for the other two gates to pass, as the next checks confirm, so that only the
    // clock can be holding the island.
    engine.RunSeconds(6);
    EXPECT_TRUE(ManagerContainer::Instance()->HasInit());
    EXPECT_TRUE(AddressableController::Instance()->isCompleted);
    EXPECT_EQ(Active(), "Splash") << "the clock's gate holds the first island";
    EXPECT_EQ(loads["MAP_1"], 0);
    EXPECT_EQ(loads["LOADING"], 0);

    // The good reply must be in place before Reconnect, whose request would otherwise meet the
    // error again.
    server.On("GET", "/getUTCTime",
              testsupport::LoopbackReply::Json(R"({"success":true,"data":")" +
                                               engine::TimeUtil::FormatIso8601(1767225600) + R"("})"));
    TimeManager::Instance()->Reconnect();
    // Waits for the server's answer separately, so it does not use up the 600 frames that
    // RunToIsland allows.
    ASSERT_TRUE(testsupport::StepUntil(engine, [] { return TimeManager::Instance()->IsValid(); }));
    ASSERT_TRUE(RunToIsland());
    EXPECT_FALSE(prompted());
    EXPECT_EQ(loads["Splash"], 1);
}

TEST_F(LaunchTest, AFailedFetchStillLoadsTheSplashOnce) {
    // Set before the first scene loads, because the fetch belongs to the boot.
    engine::CloudRemoteConfig::Current().SetFetchOutcome(engine::CloudRemoteConfig::FetchStatus::Failure);
    engine.LoadScene(FIRST_SCENE);
    ASSERT_TRUE(RunToIsland());
    EXPECT_TRUE(log.Contains("cant fetch remote config"));
    EXPECT_FALSE(engine::CloudRemoteConfig::Current().GetValue("player_classify_data").has_value());
    // Long enough for the 5-s fallback to come due, which must not load the splash a second time
    // after the failed fetch.
    engine.RunSeconds(6);
    EXPECT_EQ(loads["Splash"], 1);
}

TEST_F(LaunchTest, ASilentFetchLoadsTheSplashFiveSecondsAfterStartAndItsLateAnswerNotAgain) {
    engine::CloudRemoteConfig::Current().HoldFetches(true);
    engine.LoadScene(FIRST_SCENE);
    const double start = engine.unscaledTime();
    // Up to 10 s, twice the fallback's delay, so a late splash fails on its time below and not on
    // the loop's end.
    for (int i = 0; i < 600 && loads["Splash"] == 0; ++i)
        Frames(1);
    ASSERT_EQ(loads["Splash"], 1);
    EXPECT_NEAR(engine.unscaledTime() - start, 5.0, 0.25);
    // The held fetch may answer now, after the fallback has already loaded the splash; both ways
    // lead to the same scene, and only the first may take it.
    engine::CloudRemoteConfig::Current().HoldFetches(false);
    ASSERT_TRUE(RunToIsland());
    engine.RunSeconds(2);
    EXPECT_EQ(loads["Splash"], 1) << "the fetch answered after the fallback";
    EXPECT_EQ(loads["MAP_1"], 1);
}

TEST_F(LaunchTest, TheSplashLoadsAfterTheFetchAndTheBuildChangeEmptiesTheDefaults) {
    // A version other than the running build's, so the launch sees a build change and must store
    // the new one.
    engine::PlayerPrefs::SetString("firebase_cache_ver", "0.0.1");
    engine::CloudRemoteConfig::Current().SetServerValue("greeting", "hello");
    engine.LoadScene(FIRST_SCENE);
    // At most 60 frames, one second, so the 5-s fallback cannot be what ends this loop.
    for (int i = 0; i < 60 && loads["Splash"] == 0; ++i)
        Frames(1);
    EXPECT_EQ(loads["Splash"], 1);
    EXPECT_GE(engine.unscaledTime(), 0.3) << "after the 300-ms wait and the fetch";
    EXPECT_LT(engine.unscaledTime(), 1.0) << "long before the 5-s fallback";
    EXPECT_EQ(engine::PlayerPrefs::GetString("firebase_cache_ver"), "0.1.0");
    Frames(2);
    EXPECT_EQ(engine::CloudRemoteConfig::Current().GetValue("greeting"), "hello") << "fetched and activated";
}

TEST_F(LaunchTest, ResetBringsIslandOneBackFromItsFile) {
    engine.LoadScene(FIRST_SCENE);
    ASSERT_TRUE(RunToIsland());
    engine.RunSeconds(2);
    DataController* data = Manager<DataController>();
    ASSERT_NE(data, nullptr);
    // One quest goes in before the save and one after it. Only the first is in the file, so the
    // two tell a real reload from state kept in memory.
    DataWrapperInfo::CurrentMap()->questsCompleted.push_back("q1_01");
    data->SaveData(true);
    data->CheckSaveData(true);
    data->WaitForPendingWrites();
    DataWrapperInfo::CurrentMap()->questsCompleted.push_back("never_saved");
    // A wrong island number, to show that the reset puts it back to 1.
    engine::PlayerPrefs::SetInt("CurrentMap", 3);

    SceneController::Instance()->LoadSceneInstantly("Reset");
    Frames(2);
    // RunToIsland returns at once if the island is active, so this makes sure it was really left
    // before the wait for its return.
    EXPECT_EQ(Active(), "Reset");
    ASSERT_TRUE(RunToIsland());
    // Fetched anew after the reset, since the reload may have replaced the island's data.
    const auto& quests = DataWrapperInfo::CurrentMap()->questsCompleted;
    EXPECT_NE(std::find(quests.begin(), quests.end(), "q1_01"), quests.end());
    EXPECT_EQ(std::find(quests.begin(), quests.end(), "never_saved"), quests.end()) << "read from the file";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentMap"), 1);
    // The second load of the island with still one splash shows that the way back from Reset does
    // not pass through Splash.
    EXPECT_EQ(loads["MAP_1"], 2);
    EXPECT_EQ(loads["Splash"], 1);
}

} // namespace
