// The ad counters: quotas and cooldowns by the segment's rules, the UTC-day restart, the merge with the
// segment's placements, the counter file and its fallbacks, and the new-day reset from the game clock.
#include "liveops/ads/AdsController.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/scenes/SceneController.h"
#include "data/save/SaveFile.h"
#include "engine/base/TimeUtil.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/HttpSettings.h"
#include "engine/net/Network.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/JsonRecord.h"
#include "engine/serial/Nrbf.h"
#include "liveops/ads/IAdsInterface.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/StepUntil.h"
#include "support/TempDataFolder.h"

#include <nlohmann/json.hpp>

using namespace game;

namespace {

// Ten hours into the UTC day, so 14 hours are left: steps of seconds, minutes or five hours stay
// within the day, and adding 14 * 3600 lands exactly on the next midnight.
constexpr int32_t kTenOClock = 1767261600; // 2026-01-01T10:00:00Z

// Fixture that pins the game clock and lends the controller its segment settings by pointer. A
// test moves time with SetNow and edits settings in place; the controller sees both without being
// rebuilt.
class AdsControllerTest : public testsupport::EngineFixture {
protected:
    // The time is set after ResetForNewRun, so the reset cannot overwrite it. The members already
    // exist when this body runs, so the prefs are reloaded with the temporary folder in place.
    AdsControllerTest() {
        TimeManager::ResetForNewRun();
        engine::PlayerPrefs::Reload();
        SetNow(kTenOClock);
        // Each rule is a name, a daily quota and a cooldown in seconds: energy allows 3 views 600
        // s apart. The "default" entry answers for names that the segment does not list.
        settings.adsSettings = {{"energy", 3, 600}, {"relax", 0, 0}, {"default", 2, 60}};
    }
    // The URL and the clock are static and would carry over into the next test. The new-day test
    // points the URL at its own loopback server, which is gone by the time this runs.
    ~AdsControllerTest() override {
        VornController::SetServerTimeUrl("");
        TimeManager::ResetForNewRun();
    }

    static void SetNow(int32_t now) {
        TimeManager::unixTimeNow = now;
        TimeManager::alterTime = 0;
    }

    // The settings callback must be in place before LoadAdsData, because loading merges the stored
    // counters with the segment's placements. The callback hands out the address of the fixture's
    // settings, so a later change to them takes effect at the next lookup.
    AdsController* Start() {
        ads = engine::GameObject::Create("AdsController")->AddComponent<AdsController>();
        ads->segmentSettings = [this] { return &settings; };
        ads->LoadAdsData();
        return ads;
    }

    // The counters in the file: the one-string stream holding the collection's JSON.
    static std::optional<AdsDataCollection> FileCounters() {
        // Reads the main file directly, with no fallback to the previous generation, so a test
        // sees what was last written there. An absent file or a stream that holds no string gives
        // nullopt.
        auto bytes = engine::DataFolder::ReadAll(AdsController::DATA_FILE);
        if (!bytes) return std::nullopt;
        auto text = engine::Nrbf::ReadString(*bytes);
        if (!text) return std::nullopt;
        return engine::JsonRecord::FromJson<AdsDataCollection>(*text);
    }
    // Writes the bare stream without the trailer that the controller's own writes carry, which is
    // the older form that loading must still accept. A failed ASSERT here ends this helper but not
    // the calling test.
    static void WriteFile(const AdsDataCollection& counters) {
        ASSERT_TRUE(engine::DataFolder::Write(
            AdsController::DATA_FILE, engine::Nrbf::WriteString(engine::JsonRecord::ToJson(counters))));
    }

    testsupport::TempDataFolder folder;
    AdsSettings settings;
    AdsController* ads = nullptr;
};

// Three energy views at 0, 600 and 1200 s use up the quota, then the clock jumps within the day
// and over midnight to separate the cooldown's refusals from the quota's.
TEST_F(AdsControllerTest, QuotaAndCooldownOfAPlacementWithinADayAndTheNextDay) {
    Start();
    // Quota 3, cooldown 600 s.
    EXPECT_TRUE(ads->CanShowAds("energy"));
    // The view both raises the count and stamps the time, so the 600 s run from here.
    ads->OnWatchAdsCompleted("energy");
    struct Step {
        int32_t at;
        bool allowed;
    } const afterFirst[] = {{kTenOClock + 1, false}, {kTenOClock + 599, false}, {kTenOClock + 600, true}};
    // The end of the cooldown is inclusive: 599 s after the view is still refused, 600 s is
    // allowed.
    for (const Step& s : afterFirst) {
        SetNow(s.at);
        EXPECT_EQ(ads->CanShowAds("energy"), s.allowed) << s.at - kTenOClock;
    }
    // The loop left the clock at +600 s, the first moment a second view is allowed. The third
    // follows at +1200 s, again right at the cooldown's end.
    ads->OnWatchAdsCompleted("energy");
    SetNow(kTenOClock + 1200);
    ads->OnWatchAdsCompleted("energy");
    EXPECT_EQ(ads->GetAdsCount("energy"), 3);
    // At 15:00 the last view is more than four hours old, so the cooldown has long passed and the
    // refusal can come from the quota alone.
    SetNow(kTenOClock + 5 * 3600);
    EXPECT_FALSE(ads->CanShowAds("energy")) << "the quota holds for the rest of the UTC day";
    SetNow(kTenOClock + 14 * 3600); // 00:00 the next day
    EXPECT_TRUE(ads->CanShowAds("energy"));
    EXPECT_EQ(ads->GetAdsCount("energy"), 0) << "a counter of an earlier day starts over";

    EXPECT_FALSE(ads->CanShowAds("relax")) << "a quota of 0 never allows a view";
    // The total over all placements is kept apart from their counters: it still reads 3 although
    // energy's own counter already answers 0 for the new day.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsController::WATCHED_TODAY), 3);
}

TEST_F(AdsControllerTest, CooldownsInSecondsAndMinutes) {
    Start();
    ads->OnWatchAdsCompleted("energy");
    SetNow(kTenOClock + 90);
    // 600 - 90 leaves 510 s. In minutes that is 8.5, and the fraction is dropped, giving 8.
    EXPECT_EQ(ads->GetAdsCooldownSecond("energy"), 510);
    EXPECT_EQ(ads->GetAdsCooldown("energy"), 8);
    SetNow(kTenOClock + 700);
    // At +700 s the cooldown ended 100 s ago; the result stops at 0 instead of going to -100.
    EXPECT_EQ(ads->GetAdsCooldownSecond("energy"), 0);
    EXPECT_EQ(ads->GetAdsCooldown("energy"), 1) << "at least one minute, also once the cooldown passed";
    // Stamps the current time as if a view had just ended, so the full 600 s run again from +700
    // s.
    ads->SetCoolDownAds("energy");
    EXPECT_EQ(ads->GetAdsCooldownSecond("energy"), 600);
    EXPECT_EQ(ads->GetAdsCount("energy"), 1) << "stamping does not count";
    ads->ResetAdsCount("energy");
    EXPECT_EQ(ads->GetAdsCount("energy"), 0);
}

TEST_F(AdsControllerTest, AnUnstoredPlacementUsesTheDefaultRuleAndIsNeverCountedButStillReported) {
    // Reports reach the bus through the manager container.
    auto bus = std::make_shared<MessageManager>();
    // The lambda copies the shared pointer, so the bus stays alive for as long as the engine keeps
    // the scene builder.
    engine.RegisterScene("Splash", [bus] {
        engine::GameObject::Create("ManagerContainer")->AddComponent<ManagerContainer>()->managerGroups = {
            {{bus}}};
    });
    engine.LoadScene("Splash");
    // The instance is tested before HasInit because it can still be null in the first frames. The
    // wait is bounded to 10 frames, so a container that never initialises fails the ASSERT below
    // instead of hanging the test.
    for (int i = 0; i < 10 && !(ManagerContainer::Instance() && ManagerContainer::Instance()->HasInit()); ++i)
        Frames(1);
    ASSERT_TRUE(ManagerContainer::Instance() && ManagerContainer::Instance()->HasInit());
    Start();
    struct Recorder : IMessageHandle {
        void Handle(const Message&) override { ++seen; }
        int seen = 0;
    } recorder;
    // The bus gets the recorder's address, so the recorder has to stay in scope while views are
    // reported. It is subscribed to one message type, which makes its count the number of view
    // reports.
    bus->AddSubscriber(ZelMessageType::OnWatchAds, &recorder);

    // The "default" rule of the segment: quota 2, cooldown 60 s; the record is a fresh one at every call.
    for (int i = 0; i < 4; ++i) {
        // The clock stands still here. With a stored record the second pass would fail on the 60-s
        // cooldown and the third on the quota of 2, so four passes show that nothing is
        // remembered.
        EXPECT_TRUE(ads->CanShowAds("ad_mineral_7")) << i;
        ads->OnWatchAdsCompleted("ad_mineral_7");
    }
    EXPECT_EQ(ads->GetAdsCount("ad_mineral_7"), 0);
    EXPECT_EQ(recorder.seen, 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsController::WATCHED_TODAY), 4);
    auto file = FileCounters();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->adsCollection.size(), 3u) << "the file was rewritten with the segment's placements only";

    // A segment without placements: every placement is allowed by the default rule.
    settings.adsSettings.clear();
    // The controller still holds a counter for energy, but rules are looked up in the current
    // settings. With neither energy nor "default" listed there, the lookup falls back to a
    // default-constructed rule.
    EXPECT_EQ(ads->GetAdsSettingByName("energy"), AdsSetting{});
    EXPECT_TRUE(ads->CanShowAds("ad_mineral_7"));
}

// Covers both sides of the size comparison: three listed placements against two stored ones merge,
// two against two do not.
TEST_F(AdsControllerTest, StoredCountersMergeWithTheSegmentsPlacementsOnlyWhenItListsMore) {
    AdsDataCollection stored;
    stored.adsCollection = {AdsData("energy"), AdsData("relax")};
    stored.adsCollection[0].adsCount = 2;
    // A stamp 30 s old lies in the same UTC day. An older one would make the count of 2 read as 0
    // and hide whether the merge kept it.
    stored.adsCollection[0].adsTimeStamp = kTenOClock - 30;
    WriteFile(stored);

    settings.adsSettings = {{"energy", 3, 600}, {"relax", 1, 0}, {"reduce_time", 2, 0}};
    Start();
    ASSERT_EQ(ads->adsDataCollection.adsCollection.size(), 3u);
    EXPECT_EQ(ads->GetAdsCount("energy"), 2) << "a listed placement keeps its counter";
    // The added placement comes after the two stored ones and starts with a zero counter.
    EXPECT_EQ(ads->adsDataCollection.adsCollection[2].adsName, "reduce_time");
    EXPECT_EQ(ads->GetAdsCount("reduce_time"), 0);
    EXPECT_EQ(FileCounters()->adsCollection.size(), 2u) << "the merge is written with the next view";

    // A segment that lists as many placements keeps the stored list; its new placement is unstored.
    WriteFile(stored);
    settings.adsSettings = {{"energy", 3, 600}, {"pirate_wheel", 1, 0}};
    // The numbers of placements are compared, not their names: two listed against two stored
    // leaves the list alone, so relax stays although the segment dropped it and pirate_wheel is
    // not added.
    ads->LoadAdsData();
    ASSERT_EQ(ads->adsDataCollection.adsCollection.size(), 2u);
    EXPECT_EQ(ads->adsDataCollection.adsCollection[1].adsName, "relax");
    ads->OnWatchAdsCompleted("pirate_wheel");
    EXPECT_EQ(ads->GetAdsCount("pirate_wheel"), 0);
}

TEST_F(AdsControllerTest, TheFileHoldsTheCollectionAsOneStringAndAShorterWriteReadsBackWhole) {
    settings.adsSettings = {{"energy", 3, 600}, {"free_buy_energy", 3, 600}, {"reduce_time", 3, 600}};
    Start();
    ads->OnWatchAdsCompleted("energy");
    auto bytes = engine::DataFolder::ReadAll(AdsController::DATA_FILE);
    ASSERT_TRUE(bytes);
    auto text = engine::Nrbf::ReadString(*bytes);
    ASSERT_TRUE(text) << "the one-string stream, without the save scramble";
    // The ordered variant keeps the keys in the order of the text. The plain json type sorts them,
    // which would put adsCount before adsName and break the first-key check below.
    const auto json = nlohmann::ordered_json::parse(*text);
    ASSERT_EQ(json.size(), 1u);
    const auto& first = json["adsCollection"][0];
    EXPECT_EQ(first.begin().key(), "adsName");
    EXPECT_EQ(first["adsName"], "energy");
    EXPECT_EQ(first["adsCount"], 1);
    // A double holds this stamp exactly. Single precision has steps of 128 at this size, so a
    // stamp that had passed through a float would fail here.
    EXPECT_EQ(first["adsTimeStamp"].get<double>(), kTenOClock);

    // Fewer placements later: the file holds exactly the later collection.
    ads->adsDataCollection.adsCollection.resize(1);
    // The text for one placement is shorter than the one for three already on disk. A write that
    // did not cut the file would leave the old tail behind the new text.
    ads->SaveAdsData();
    ASSERT_TRUE(FileCounters());
    EXPECT_EQ(FileCounters()->adsCollection.size(), 1u);
}

// Loading tries two kinds of bad content, first bytes that are no stream and then a proper stream
// around broken JSON. Both must end in a readable file without any view taking place.
TEST_F(AdsControllerTest, AnUnreadableFileIsKeptAsideAndFreshCountersAreWrittenAtOnce) {
    ASSERT_TRUE(engine::DataFolder::Write(AdsController::DATA_FILE, "not a record stream"));
    Start();
    EXPECT_GE(log.Count(engine::LogLevel::Error, "ads_data.dat cannot be read"), 1);
    // The bad bytes have to be copied aside before the fresh counters replace them, since the main
    // file is overwritten during the same load.
    auto kept = engine::DataFolder::ReadAll(AdsController::UNREADABLE_COPY);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, "not a record stream");
    auto file = FileCounters();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->adsCollection.size(), 3u);
    EXPECT_EQ(file->adsCollection[0].adsCount, 0);

    // A stream whose string is no collection is refused the same way.
    ASSERT_TRUE(engine::DataFolder::Write(AdsController::DATA_FILE, engine::Nrbf::WriteString("[1,2")));
    // The outer stream reads well this time; the failure comes one step later, when the cut-off
    // array inside is parsed.
    ads->LoadAdsData();
    EXPECT_EQ(FileCounters()->adsCollection.size(), 3u);
}

TEST_F(AdsControllerTest, EveryWriteCarriesTheTrailerAndKeepsThePreviousGenerationForADamagedFile) {
    Start(); // a file written before trailers is read by the merge test; this one writes fresh counters
    // Each write moves the current file to the previous generation. After these two views the main
    // file counts energy 1 and relax 1, while the previous one has energy 1 and relax still 0.
    ads->OnWatchAdsCompleted("energy");
    ads->OnWatchAdsCompleted("relax");
    const std::string bytes = *engine::DataFolder::ReadAll(AdsController::DATA_FILE);
    // Guards the subtraction below: sizes are unsigned, so a file shorter than the trailer would
    // wrap to a huge offset.
    ASSERT_GT(bytes.size(), SaveFile::kTrailerSize);
    EXPECT_EQ(bytes.substr(bytes.size() - SaveFile::kTrailerSize, 4), SaveFile::kTrailerMark);
    ASSERT_TRUE(engine::DataFolder::Exists("ads_data.dat.prev"));

    // One byte of the newest counters damaged: the previous generation (one view) answers.
    std::string damaged = bytes;
    // Flipping one bit leaves the length unchanged, so a size check would not notice it; the
    // content itself has to be verified.
    damaged[damaged.size() / 2] ^= 0x01;
    ASSERT_TRUE(engine::DataFolder::Write(AdsController::DATA_FILE, damaged));
    ads->LoadAdsData();
    EXPECT_GE(log.Count(engine::LogLevel::Error, "ads_data.dat cannot be read"), 1);
    // A count of 1 can come only from a stored generation, because fresh counters would answer 0.
    EXPECT_EQ(ads->GetAdsCount("energy"), 1);
    EXPECT_EQ(engine::DataFolder::ReadAll(AdsController::UNREADABLE_COPY), damaged) << "kept as it was";
    // The next write replaces the damaged file and leaves the good previous generation in place.
    const auto previous = engine::DataFolder::ReadAll("ads_data.dat.prev");
    // Moving the current file to the previous generation, as a normal write does, would here
    // replace the last good copy with the damaged one.
    ads->OnWatchAdsCompleted("relax");
    EXPECT_EQ(engine::DataFolder::ReadAll("ads_data.dat.prev"), previous);
    EXPECT_EQ(FileCounters()->adsCollection.size(), 3u);

    // With the file gone, the previous generation is read too.
    ASSERT_TRUE(engine::DataFolder::Delete(AdsController::DATA_FILE));
    ads->LoadAdsData();
    EXPECT_EQ(ads->GetAdsCount("energy"), 1);
}

// Runs the real clock over midnight, with a loopback server supplying the time, to check that the
// day change reaches the controller's counters without anyone asking for them.
TEST_F(AdsControllerTest, TheClocksNewDayZeroesEveryCounterInMemory) {
    engine::HttpSettings::SetAllowPlainHttp(true);
    engine.RegisterScene("Reset", [] {});
    auto* root = engine::GameObject::Create("Services");
    // The services sit under one root that survives scene loads, so a change of scene during the
    // test does not take the clock away.
    engine::GameObject::DontDestroyOnLoad(root);
    engine::GameObject::Create("Firebase", root)->AddComponent<FirebaseServiceController>();
    engine::GameObject::Create("SceneController", root)->AddComponent<SceneController>();
    auto* clockObject = engine::GameObject::Create("TimeManager", root);
    auto* clock = clockObject->AddComponent<TimeManager>();
    clock->popupReconnect = engine::GameObject::Create("Prompt", clockObject);
    clock->circleLoading = engine::GameObject::Create("Spinner", clockObject);
    Frames(1);
    // Clears the fixture's ten o'clock, so the time the clock runs on afterwards is the one from
    // the server's reply.
    SetNow(0);

    Start();
    // Set directly in memory with a stamp of the same UTC day, so the count stands until the day
    // changes.
    ads->adsDataCollection.adsCollection[0].adsCount = 2;
    ads->adsDataCollection.adsCollection[0].adsTimeStamp = kTenOClock;

    const int32_t beforeMidnight = 1767311990; // 2026-01-01T23:59:50Z
    testsupport::LoopbackServer server;
    server.On("GET", "/getUTCTime",
              testsupport::LoopbackReply::Json(R"({"success":true,"data":")" +
                                               engine::TimeUtil::FormatIso8601(beforeMidnight) + R"("})"));
    VornController::SetServerTimeUrl(server.Url("/getUTCTime"));
    engine::GameObject::Create("VornController")->AddComponent<VornController>();
    ASSERT_TRUE(testsupport::StepUntil(engine, [] { return TimeManager::HasInit(); }));
    // Eight seconds bring the clock to about 23:59:58, still the old day; the four after the next
    // check take it to about 00:00:02.
    engine.RunSeconds(8);
    EXPECT_EQ(ads->adsDataCollection.adsCollection[0].adsCount, 2);
    engine.RunSeconds(4);
    EXPECT_EQ(TimeManager::newDaysRaised, 1);
    // Read from the collection itself. GetAdsCount already answers 0 for a counter of an earlier
    // day, so it would pass even if the reset never ran.
    EXPECT_EQ(ads->adsDataCollection.adsCollection[0].adsCount, 0);
    EXPECT_EQ(ads->adsDataCollection.adsCollection[0].adsTimeStamp, 0);
}

} // namespace

namespace {

// Provider whose readiness the test sets separately for interstitials and videos. A video stays
// open until the test calls the kept callbacks itself, as often and in whatever order it likes.
class FakeProvider : public engine::Component, public IAdsInterface {
public:
    bool ready = false;
    int shown = 0;
    bool videoReady = false;
    int videos = 0;
    std::function<void()> earn;
    std::function<void()> close;
    bool IsVideoRewardAdsReady() override { return videoReady; }
    void LoadRewardedVideo() override {}
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override {
        ++videos;
        earn = std::move(onUserEarnedReward);
        close = std::move(onAdClosed);
    }
    bool IsInterstitialAdsReady() override { return ready; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override { ++shown; }
};

} // namespace

TEST_F(AdsControllerTest, AnInterstitialPlaysOnTheFirstReadyProviderAndStampsItsTime) {
    auto* root = engine::GameObject::Create("AdsController");
    auto* first = engine::GameObject::Create("First", root)->AddComponent<FakeProvider>();
    auto* second = engine::GameObject::Create("Second", root)->AddComponent<FakeProvider>();
    // The controller is added once both providers hang under its object, so it finds them in child
    // order. No settings or counters are loaded, as showing an ad needs neither.
    ads = root->AddComponent<AdsController>();
    int succeeded = 0;
    int failed = 0;
    const auto onSuccess = [&] { ++succeeded; };
    const auto onFail = [&] { ++failed; };

    ads->ShowInterstitial(onSuccess, onFail);
    EXPECT_EQ(failed, 1) << "none ready";
    EXPECT_EQ(succeeded, 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AdsController::ADS_FULL_TIMESTAMP));

    second->ready = true;
    // Moving the clock by 30 s lets the stamps below be told from the time set by the fixture.
    SetNow(kTenOClock + 30);
    ads->ShowInterstitial(onSuccess, onFail);
    EXPECT_EQ(second->shown, 1);
    EXPECT_EQ(first->shown, 0);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsController::ADS_FULL_TIMESTAMP), kTenOClock + 30);
    EXPECT_EQ(TimeManager::loginTime, kTenOClock + 30);
    // Either callback may be none.
    ads->ShowInterstitial(nullptr, nullptr);
    EXPECT_EQ(second->shown, 2);
}

TEST_F(AdsControllerTest, ARewardedVideoPlaysOnTheFirstReadyProviderAndReportsEachOutcomeOnce) {
    auto* root = engine::GameObject::Create("AdsController");
    auto* first = engine::GameObject::Create("First", root)->AddComponent<FakeProvider>();
    auto* second = engine::GameObject::Create("Second", root)->AddComponent<FakeProvider>();
    ads = root->AddComponent<AdsController>();
    int earned = 0;
    int closed = 0;
    const auto onEarn = [&] { ++earned; };
    const auto onClose = [&] { ++closed; };

    EXPECT_FALSE(ads->ShowVideoReward(onEarn, onClose));
    EXPECT_EQ(first->videos + second->videos, 0) << "none ready: nothing is shown";

    second->videoReady = true;
    // True means that a provider took the video, not that it was watched; the outcome comes later
    // through the callbacks.
    EXPECT_TRUE(ads->ShowVideoReward(onEarn, onClose));
    EXPECT_EQ(second->videos, 1);
    EXPECT_EQ(first->videos, 0);
    EXPECT_EQ(earned + closed, 0) << "nothing is reported before the provider says so";
    // A provider that reports twice reaches the caller once per outcome.
    second->earn();
    // The fake keeps its callbacks after calling them, so the repeat does reach the controller,
    // which has to drop it.
    second->earn();
    second->close();
    second->close();
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 1);

    // A caller that has gone hears nothing.
    auto lifetime = std::make_shared<char>();
    // The token tells the controller whether the caller still exists. The reset below releases the
    // test's only reference, so a strong reference held by the controller would keep the token
    // alive and the callbacks would still run.
    EXPECT_TRUE(ads->ShowVideoReward(onEarn, onClose, lifetime));
    lifetime.reset();
    second->earn();
    second->close();
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 1);
}

namespace {

// A provider that ends its video inside the call: rewarded and closed before the dispatcher returns.
class InstantProvider : public engine::Component, public IAdsInterface {
public:
    bool IsVideoRewardAdsReady() override { return true; }
    void LoadRewardedVideo() override {}
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override {
        if (onUserEarnedReward) onUserEarnedReward();
        if (onAdClosed) onAdClosed();
    }
    bool IsInterstitialAdsReady() override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
};

} // namespace

// When the video closes inside ShowVideoAds, a mute applied after that call returns would never be
// lifted, as the close that lifts it has already happened.
TEST_F(AdsControllerTest, AVideoClosedInsideTheCallLeavesTheSoundOnAndTheNetworkCheckRunsOnlyWhenReachable) {
    auto* root = engine::GameObject::Create("AdsController");
    engine::GameObject::Create("Instant", root)->AddComponent<InstantProvider>();
    ads = root->AddComponent<AdsController>();
    int earned = 0;
    int closed = 0;
    ASSERT_TRUE(ads->ShowVideoReward([&] { ++earned; }, [&] { ++closed; }));
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads->IsMutedForVideo()) << "nothing is left to bring the sound back";
    EXPECT_EQ(ads->RewardedShown(), 1);
    // A rewarded video stamps the same key as an interstitial, so the two share one time of the
    // last full-screen ad.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsController::ADS_FULL_TIMESTAMP), kTenOClock);

    int ran = 0;
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable);
        // The override lasts for one pass of the loop, so the second pass sets its own state
        // afresh.
        engine::ScopedNetworkReachability network(
            reachable ? engine::NetworkReachability::ReachableViaCarrierDataNetwork
                      : engine::NetworkReachability::NotReachable);
        EXPECT_EQ(AdsController::CheckInternetDevice(), reachable);
        // This form calls back when the device is online and stays silent otherwise, so two passes
        // add up to one run.
        AdsController::CheckInternetDevice([&] { ++ran; });
    }
    EXPECT_EQ(ran, 1);
}
