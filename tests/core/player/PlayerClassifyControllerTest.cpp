// The player segment: the ladder by spend and level with its strict limits, the table read from JSON with
// its defaults, and the per-segment advertisement settings handed to the ad counters.
#include "core/player/PlayerClassifyController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/GameData.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/JsonRecord.h"
#include "liveops/ads/AdsController.h"
#include "liveops/purchases/IAPPackController.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

using namespace game;

namespace {

// Checks how spend and level are turned into a segment from 0 to 6, first on plain tables and then
// through a running container. Classify is a pure question on a table, so the first two tests need
// no engine. ClassifyManagerTest sets level and purchases through the data wrappers, and the
// controller reads them again on each call. The ad counters reach the same table through their
// segmentSettings callback, so a change to the table shows there as well.
TEST(PlayerClassify, TheLadderComparesStrictly) {
    const PlayerClassifyData defaults;
    struct Case {
        float spend;
        int level;
        int segment;
    };
    const Case cases[] = {
        {0, 11, 2}, {0, 10, 1},   {0, 6, 1},   {0, 5, 0},     {0, 1, 0},  {0.01f, 1, 3}, {0.99f, 40, 3},
        {5, 1, 3},  {5.5f, 1, 4}, {20, 30, 4}, {20.5f, 1, 5}, {50, 1, 5}, {50.5f, 1, 6}, {999, 60, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerClassifyController::Classify(defaults, c.spend, c.level), c.segment)
            << "spend " << c.spend << ", level " << c.level;
    }
}

TEST(PlayerClassify, MissingLimitsKeepTheirDefaults) {
    auto data = engine::JsonRecord::FromJson<PlayerClassifyData>(R"({"moneyThresholds": [1, 2, 3]})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->levelThresholds, (std::vector<int32_t>{5, 10}));
    // The limits read are 1, 2 and 3. A spend of 2.5 passes 0, 1 and 2 but not 3, which gives 3 +
    // 2 = 5.
    EXPECT_EQ(PlayerClassifyController::Classify(*data, 2.5f, 1), 5);
    // Without spend the level decides, and 11 is above the default limits 5 and 10, hence segment
    // 2.
    EXPECT_EQ(PlayerClassifyController::Classify(*data, 0, 11), 2);
    PlayerClassifyData shortLists;
    shortLists.moneyThresholds = {};
    shortLists.levelThresholds = {};
    EXPECT_EQ(PlayerClassifyController::Classify(shortLists, 60, 1), 6)
        << "a short list reads as the defaults";
    EXPECT_EQ(PlayerClassifyController::Classify(shortLists, 0, 7), 1);
}

// The container with the pack manager, the purchases on a record of their own, and the ad counters.
class ClassifyManagerTest : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    ClassifyManagerTest() {
        // The members are built before this body runs, so the temporary folder already exists when
        // the preferences are read again.
        engine::PlayerPrefs::Reload();
        info.Initialize(data);
        iap.Initialize(data);
        packs = std::make_shared<IAPPackController>();
        segments = std::make_shared<PlayerClassifyController>();
        ads = engine::GameObject::Create("Ads")->AddComponent<AdsController>();
        engine::GameObject::Create("ManagerContainer")->AddComponent<ManagerContainer>()->managerGroups = {
            {{std::make_shared<MessageManager>(), packs}}, {{segments}}};
        // The managers start over several frames; the segment table and the ad callback are in
        // place only after that.
        Frames(4);
    }
    // The level lives in statics that outlast the fixture, so without this reset the next test
    // would start with the level set here.
    ~ClassifyManagerTest() override { DataWrapperInfo::ResetStatics(); }

    testsupport::TempDataFolder folder;
    GameData data;
    DataWrapperInfo info;
    DataWrapperIAP iap;
    std::shared_ptr<IAPPackController> packs;
    std::shared_ptr<PlayerClassifyController> segments;
    AdsController* ads = nullptr;
};

TEST_F(ClassifyManagerTest, TheSegmentFollowsLevelAndPurchasesOnEveryCall) {
    ASSERT_TRUE(ManagerContainer::Instance()->HasInit());
    DataWrapperInfo::SetLevel(11);
    EXPECT_EQ(segments->GetPlayerClassifyLevel(), 2);
    // Going back from segment 2 to 0 shows that no earlier result is kept.
    DataWrapperInfo::SetLevel(3);
    EXPECT_EQ(segments->GetPlayerClassifyLevel(), 0);
    // From the first purchase on, spend decides and level 3 no longer matters. The sums 0.99, 5.98
    // and 55.97 lie above the limits 0, 5 and 50, which leads to segments 3, 4 and 6.
    DataWrapperIAP::BuyIAP("shop_gem_1"); // 0.99
    EXPECT_EQ(segments->GetPlayerClassifyLevel(), 3) << "any spend above 0";
    DataWrapperIAP::BuyIAP("shop_gem_2"); // 5.98 in all
    EXPECT_EQ(segments->GetPlayerClassifyLevel(), 4);
    DataWrapperIAP::BuyIAP("shop_gem_5"); // 55.97
    EXPECT_EQ(segments->GetPlayerClassifyLevel(), 6);
}

TEST_F(ClassifyManagerTest, TheShippedTableGivesEverySegmentItsSettingsAndLoadsTheCounters) {
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ASSERT_EQ(segments->playerClassifyData.adsSettingsCollection.size(), 7u);
    ASSERT_EQ(segments->playerClassifyData.adsFullConditions.size(), 7u);
    EXPECT_TRUE(engine::DataFolder::Exists(AdsController::DATA_FILE))
        << "the counters were loaded and written";
    ASSERT_TRUE(ads->segmentSettings);
    // Compares addresses: the callback hands out a pointer into the controller's own vector, so a
    // caller must not keep it across a resize of that vector.
    EXPECT_EQ(ads->segmentSettings(), &segments->playerClassifyData.adsSettingsCollection[0]);
    DataWrapperInfo::SetLevel(11);
    EXPECT_EQ(ads->segmentSettings(), &segments->playerClassifyData.adsSettingsCollection[2])
        << "asked each time";
    EXPECT_EQ(segments->GetAdsSettings(), segments->playerClassifyData.adsSettingsCollection[2]);
    EXPECT_EQ(segments->GetAdsFullCondition(), segments->playerClassifyData.adsFullConditions[2]);
}

TEST_F(ClassifyManagerTest, AShortTableIsLoggedAndAnswersEmptySettings) {
    // Level 11 gives segment 2, and a list of one entry has no index 2. The other list is emptied
    // to cover that case too.
    segments->playerClassifyData.adsSettingsCollection.resize(1);
    segments->playerClassifyData.adsFullConditions.clear();
    DataWrapperInfo::SetLevel(11);
    EXPECT_TRUE(segments->GetAdsSettings().adsSettings.empty());
    EXPECT_EQ(segments->GetAdsFullCondition(), AdsFullCondition{});
    EXPECT_EQ(ads->segmentSettings(), nullptr);
    // Each of the three questions above logs its own error: the settings, the full condition and
    // the callback of the counters.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "segment 2"), 3);
}

} // namespace
