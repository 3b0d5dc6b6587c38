// A rewarded video through the dispatcher and the mediation provider: the music fades out from the show and
// comes back after the close, also when the video fails to display (which closes without a reward); an
// interstitial leaves the sound alone.
#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/services/AdMediation.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/MaxAdsController.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <string>
#include <vector>

using namespace game;

namespace {

// Drives the ads dispatcher and its mediation provider through simulated frames and checks what a
// shown ad does to the background music. The fixture boots a splash scene that starts the audio
// manager, hangs the provider under the dispatcher's object, and runs a second so both are up
// before a test begins. Each rewarded show is then followed from the call, through the caller's
// callbacks, to the sound's return. Clock and preferences are static state, so the fixture resets
// them around each test.
constexpr int32_t kNow = 1767261600; // 2026-01-01T10:00:00Z

class AdsVideoAudioTest : public testsupport::EngineFixture {
protected:
    AdsVideoAudioTest() {
        // Members are constructed before this body runs, so the temporary folder already exists
        // when the preferences are read again.
        engine::PlayerPrefs::Reload();
        TimeManager::ResetForNewRun();
        TimeManager::unixTimeNow = kNow;
        TimeManager::alterTime = 0;
        audio = std::make_shared<AudioManager>();
        audio->defaultMusic = engine::AudioClipLibrary::Current().Register("Audio/theme.wav", 30);
        engine.RegisterScene("Splash", [a = audio] {
            engine::GameObject::Create("ManagerContainer")->AddComponent<ManagerContainer>()->managerGroups =
                {{{a}}};
        });
        engine.LoadScene("Splash");
        auto* root = engine::GameObject::Create("AdsController");
        auto* provider =
            engine::GameObject::Create("MaxAdsController", root)->AddComponent<MaxAdsController>();
        provider->InterstitalAdIdAndroid = "inter-unit";
        provider->RewardedAdIdAndroid = "rewarded-unit";
        ads = root->AddComponent<AdsController>();
        engine.RunSeconds(1);
    }
    ~AdsVideoAudioTest() override { TimeManager::ResetForNewRun(); }

    // Reports false while no music source exists yet, so a test fails on its expectation instead
    // of dereferencing null.
    bool MusicPlaying() const { return audio->musicSource() != nullptr && audio->musicSource()->isPlaying(); }

    testsupport::TempDataFolder folder;
    std::shared_ptr<AudioManager> audio;
    AdsController* ads = nullptr;
};

TEST_F(AdsVideoAudioTest, TheMusicFadesOutForAVideoAndComesBackAfterItsCloseEvenWhenItFailsToDisplay) {
    ASSERT_TRUE(MusicPlaying());
    struct Case {
        engine::AdMediation::ShowOrder order;
        int earned;
    };
    const Case cases[] = {
        {engine::AdMediation::ShowOrder::RewardThenClose, 1},
        {engine::AdMediation::ShowOrder::CloseOnly, 0},
        {engine::AdMediation::ShowOrder::DisplayFail, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.order));
        engine::AdMediation::Current().showOrder = c.order;
        engine.RunSeconds(31); // the poll has reloaded the used-up unit
        ASSERT_TRUE(ads->IsRewardVideoAdsReady());
        int earned = 0;
        int closed = 0;
        std::vector<std::string> order;
        // Moves the clock on for each case, so the timestamp and login time checked below must
        // come from this show and not the previous one.
        TimeManager::unixTimeNow += 100;
        ASSERT_TRUE(ads->ShowVideoReward([&] { ++earned; },
                                         [&] {
                                             ++closed;
                                             // The caller's close comes first, then the sound.
                                             order.push_back(ads->IsMutedForVideo() ? "muted" : "restored");
                                         }));
        // No frame has run since the call, so the timestamp, the login time and the muted flag
        // must all be set inside ShowVideoReward itself.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsController::ADS_FULL_TIMESTAMP), TimeManager::unixTimeNow);
        EXPECT_EQ(TimeManager::loginTime, TimeManager::unixTimeNow);
        EXPECT_TRUE(ads->IsMutedForVideo());
        // The stand-in answers within a few frames; the fade takes a second.
        engine.RunSeconds(0.05);
        // The sound may be unmuted at this point only if the close has already been reported.
        EXPECT_TRUE(ads->IsMutedForVideo() || closed == 1);
        engine.RunSeconds(0.1);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(earned, c.earned);
        EXPECT_EQ(order, std::vector<std::string>{"muted"});
        EXPECT_FALSE(ads->IsMutedForVideo());
        engine.RunSeconds(1.2);
        EXPECT_TRUE(MusicPlaying()) << "the sound is back";
        // The close interrupts the fade-out early, so this checks that the volume climbs back to
        // its original level and does not stay at a half-faded value.
        EXPECT_FLOAT_EQ(audio->musicSource()->volume(), audio->originVol);
    }
    // The failed display counts as a show too: three cases, three shows.
    EXPECT_EQ(ads->RewardedShown(), 3);
}

TEST_F(AdsVideoAudioTest, TheMusicIsOffWhileTheVideoPlaysAndAnInterstitialLeavesItAlone) {
    engine::AdMediation::Current().viewSeconds = 3; // an ad that plays long enough for the fade to end
    ASSERT_TRUE(ads->ShowVideoReward(nullptr, nullptr));
    // 1.5 seconds falls after the one-second fade and before the three-second ad ends.
    engine.RunSeconds(1.5);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_TRUE(ads->IsMutedForVideo());
    // 4.5 seconds in total: the ad closes at about 3, which leaves about 1.5 for the music to
    // return.
    engine.RunSeconds(3);
    EXPECT_TRUE(MusicPlaying());

    ASSERT_TRUE(ads->IsInterstitialAdsReady());
    int succeeded = 0;
    ads->ShowInterstitial([&] { ++succeeded; }, nullptr);
    // The success callback has to fire within the call, since no frame runs in between.
    EXPECT_EQ(succeeded, 1);
    EXPECT_FALSE(ads->IsMutedForVideo());
    engine.RunSeconds(1.5);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(ads->InterstitialsShown(), 1);
}

} // namespace
