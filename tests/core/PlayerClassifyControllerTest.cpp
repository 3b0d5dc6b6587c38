// The player segment: the ladder by spend and level with its strict limits, and the table read from JSON
// with its defaults.
#include "core/PlayerClassifyController.h"
#include "data/DataWrapperInfo.h"
#include "data/GameData.h"
#include "engine/JsonRecord.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Checks how spend and level sort a player into segments 0 to 6. The plain tests call Classify
// with limits of their own, and the fixture below runs the controller on the shipped table with
// the level kept by DataWrapperInfo.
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
    // Level matters only at spend 0: level 10 gives 1 and level 11 gives 2. Spend above 0 gives at
    // least 3 whatever the level, and each money limit passed adds one, so 5 stays at 3 while 5.5
    // gives 4.
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerClassifyController::Classify(defaults, c.spend, c.level), c.segment)
            << "spend " << c.spend << ", level " << c.level;
    }
}

TEST(PlayerClassify, MissingLimitsKeepTheirDefaults) {
    auto data = engine::JsonRecord::FromJson<PlayerClassifyData>(R"({"moneyThresholds": [1, 2, 3]})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->levelThresholds, (std::vector<int32_t>{5, 10}));
    // With the limits 1, 2 and 3 from the JSON, 2.5 passes two of them: 3 + 2 = 5. The default
    // limits would have given 3.
    EXPECT_EQ(PlayerClassifyController::Classify(*data, 2.5f, 1), 5);
    EXPECT_EQ(PlayerClassifyController::Classify(*data, 0, 11), 2);
    PlayerClassifyData shortLists;
    shortLists.moneyThresholds = {};
    shortLists.levelThresholds = {};
    EXPECT_EQ(PlayerClassifyController::Classify(shortLists, 60, 1), 6)
        << "a short list reads as the defaults";
    EXPECT_EQ(PlayerClassifyController::Classify(shortLists, 0, 7), 1);
}

class ClassifyManagerTest : public testsupport::EngineFixture {
protected:
    ClassifyManagerTest() { info.Initialize(data); }
    // The level is set through static functions, so its state would otherwise outlive this fixture
    // and reach the next test.
    ~ClassifyManagerTest() override { DataWrapperInfo::ResetStatics(); }
    GameData data;
    DataWrapperInfo info;
};

TEST_F(ClassifyManagerTest, TheShippedTableIsReadAndTheSegmentFollowsTheLevel) {
    PlayerClassifyController segments;
    segments.Initialize();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(segments.playerClassifyData.moneyThresholds, (std::vector<int32_t>{5, 20, 50}));
    DataWrapperInfo::SetLevel(11);
    EXPECT_EQ(segments.GetPlayerClassifyLevel(), 2) << "computed from the level on every call";
    DataWrapperInfo::SetLevel(3);
    EXPECT_EQ(segments.GetPlayerClassifyLevel(), 0);
}

} // namespace
