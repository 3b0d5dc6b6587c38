// Remote-configuration getters: the rule of use and each getter's shipped default.
#include "data/records/sheets/PiggyBankData.h"
#include "data/records/sheets/RateConfig.h"
#include "data/tables/RemoteSheetSource.h"
#include "engine/io/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/JsonRecord.h"
#include "engine/services/CloudRemoteConfig.h"
#include "platform/FirebaseServiceController.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>

using namespace game;

namespace {

// Checks how remote configuration values and shipped content files combine behind static getters.
// The first fixture builds a small temporary content folder and creates the service component. Its
// Remote helper then publishes server values that the getters may or may not use, depending on the
// ready and test-mode flags set on that component. The second fixture points the content root back
// at the game's own folder and checks the real defaults. Both rely on state shared through
// statics, so the content root is set before the service is created.
struct SheetRow {
    std::string id;
    int amount = 0;
    ENGINE_FIELDS(SheetRow, id, amount)
};

class GettersTest : public testsupport::EngineFixture {
protected:
    GettersTest() {
        // The process id in the folder name keeps two test processes running at once from writing
        // into, or deleting, each other's content.
        root = std::filesystem::temp_directory_path() / ("island-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Config");
        Write("Config/ConfigTest", R"([{"id":"shipped","amount":1}])");
        // This text is cut off in the middle of a row, so the file exists but can't be parsed.
        Write("Config/ConfigBroken", R"([{"id":)");
        // The amount here is 20 while the game's own file gives 10 for the same placement, so a
        // result shows which folder was read.
        Write("ads_reward", R"([{"adsName":"energy","stringValue":"","intValue":20}])");
        Write("build_version", R"({"forceUpdate":0,"message":"","version":"1.0.0"})");
        engine::Resources::SetContentRoot(root);
        firebase = engine::GameObject::Create("Firebase")->AddComponent<FirebaseServiceController>();
    }
    ~GettersTest() override {
        // The root is reset before the folder is deleted, so the static setting does not outlive
        // the files it points to.
        engine::Resources::SetContentRoot({});
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk when this
    // returns. The parent folder must exist already, because a file stream does not create one and
    // a failed open passes silently here.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    // A server value becomes readable only after fetch and activation, so all three steps run in
    // this order. The tests read the new value right after this call, without running a frame.
    void Remote(const std::string& key, const std::string& value) {
        auto& rc = engine::CloudRemoteConfig::Current();
        rc.SetServerValue(key, value);
        rc.FetchAsync(0, nullptr);
        rc.ActivateAsync(nullptr);
    }
    std::filesystem::path root;
    FirebaseServiceController* firebase = nullptr;
};

TEST_F(GettersTest, TheServiceIsTheTablesRemoteSourceWhileItLives) {
    EXPECT_EQ(RemoteSheetSource::Slot().Get(), firebase);
    firebase->hasCompleteInitFirebase = true;
    Remote("ConfigTest", R"([{"id":"remote","amount":2}])");
    EXPECT_EQ((*SheetTexts::GetConfigData<SheetRow>("ConfigTest"))[0].id, "remote");
    // Frames have to run after this call before the slot is checked, so that the destruction has
    // taken effect.
    engine::Object::Destroy(firebase->gameObject());
    Frames();
    EXPECT_EQ(RemoteSheetSource::Slot().Get(), nullptr);
    // The remote rows are still active in the configuration. The shipped row comes back because
    // the source that offered them is gone.
    EXPECT_EQ((*SheetTexts::GetConfigData<SheetRow>("ConfigTest"))[0].id, "shipped");
}

TEST_F(GettersTest, RemoteValuesAreUsedOnlyOnceReadyAndNotInTestMode) {
    Remote("should_suggest_login", "0");
    Remote("map_config_2", R"({"buildings":[]})");
    Remote("should_enable_event", "0");
    // All three values are already active, yet the getters give their built-in defaults until the
    // ready flag is set.
    EXPECT_EQ(FirebaseServiceController::QuestSuggestLogin(), "q12_03");
    EXPECT_TRUE(FirebaseServiceController::ShouldEnableEvent());
    EXPECT_EQ(FirebaseServiceController::GetRemoteMapConfig(2), "");
    firebase->hasCompleteInitFirebase = true;
    // The remote text "0" is turned into an empty quest id and is not returned as it stands.
    EXPECT_EQ(FirebaseServiceController::QuestSuggestLogin(), "");
    EXPECT_FALSE(FirebaseServiceController::ShouldEnableEvent());
    // The argument completes the key, so 2 reads map_config_2, and the text comes back unparsed.
    EXPECT_EQ(FirebaseServiceController::GetRemoteMapConfig(2), R"({"buildings":[]})");
    Remote("should_suggest_login", "q5_01");
    EXPECT_EQ(FirebaseServiceController::QuestSuggestLogin(), "q5_01");
    // Test mode wins over the ready flag: the active q5_01 is ignored and the default returns.
    firebase->isTestMode = true;
    EXPECT_EQ(FirebaseServiceController::QuestSuggestLogin(), "q12_03");
}

TEST_F(GettersTest, SheetsFallBackToTheShippedFile) {
    auto shipped = FirebaseServiceController::GetConfigData<SheetRow>("ConfigTest");
    ASSERT_TRUE(shipped);
    EXPECT_EQ((*shipped)[0].id, "shipped");
    firebase->hasCompleteInitFirebase = true;
    // Valid JSON of the wrong shape counts as no sheet. An object here and null below both lead
    // back to the shipped rows.
    Remote("ConfigTest", R"({"not":"an array"})");
    EXPECT_EQ((*FirebaseServiceController::GetConfigData<SheetRow>("ConfigTest"))[0].id, "shipped");
    Remote("ConfigTest", "null");
    EXPECT_EQ((*FirebaseServiceController::GetConfigData<SheetRow>("ConfigTest"))[0].id, "shipped");
    // The row leaves out amount and is still accepted, so a remote row need not carry each field.
    Remote("ConfigTest", R"([{"id":"remote"}])");
    EXPECT_EQ((*FirebaseServiceController::GetConfigData<SheetRow>("ConfigTest"))[0].id, "remote");
    // A sheet found neither remotely nor in the folder gives an empty result, so callers must test
    // it before dereferencing.
    EXPECT_FALSE(FirebaseServiceController::GetConfigData<SheetRow>("ConfigMissing"));
    EXPECT_FALSE(FirebaseServiceController::GetConfigData<SheetRow>("ConfigBroken"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Config/ConfigBroken"), 1) << "a broken sheet names itself";
}

TEST_F(GettersTest, TestIdsAdsRewardsAndEnergyAds) {
    EXPECT_TRUE(FirebaseServiceController::GetPlayTestIds().empty());
    Remote("test_ids", "{}");
    EXPECT_TRUE(FirebaseServiceController::GetPlayTestIds().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "short values are not parsed";
    // Long enough to reach the parser, unlike "{}" above, so this one leaves an error naming the
    // key.
    Remote("test_ids", "not json at all");
    EXPECT_TRUE(FirebaseServiceController::GetPlayTestIds().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "test_ids"), 1);
    Remote("test_ids", R"({"ids":["device-1","device-2"]})");
    EXPECT_EQ(FirebaseServiceController::GetPlayTestIds().size(), 2u) << "read before the ready state too";

    EXPECT_EQ(FirebaseServiceController::GetAdsReward("energy").intValue, 20);
    // An unknown placement still gives a usable row: the name asked for, an empty string and an
    // amount of 1, with a warning in the log.
    const auto missing = FirebaseServiceController::GetAdsReward("nowhere");
    EXPECT_EQ(missing.adsName, "nowhere");
    EXPECT_EQ(missing.stringValue, "");
    EXPECT_EQ(missing.intValue, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ads_reward has no row for nowhere"), 1);

    EXPECT_TRUE(FirebaseServiceController::ShouldEnergyAdsAlwaysShow());
    firebase->hasCompleteInitFirebase = true;
    EXPECT_FALSE(FirebaseServiceController::ShouldEnergyAdsAlwaysShow())
        << "a missing key reads false once ready";
    // The word "Yes" with a capital letter is read as true.
    Remote("should_energy_ads_always_show", "Yes");
    EXPECT_TRUE(FirebaseServiceController::ShouldEnergyAdsAlwaysShow());
    // No remote version was set, so even in the ready state the temporary folder's file answers.
    EXPECT_EQ(FirebaseServiceController::GetVersion().version, "1.0.0");
}

// The defaults the getters read from the content folder that ships with the game.
class ShippedDefaults : public testsupport::EngineFixture {
protected:
    ShippedDefaults() {
        // An empty path selects the default content root, in place of a folder made by a test.
        engine::Resources::SetContentRoot({});
        engine::GameObject::Create("Firebase")->AddComponent<FirebaseServiceController>();
    }
};

TEST_F(ShippedDefaults, AdPlacementsGetTheirDesignedAmounts) {
    struct Case {
        const char* placement;
        int amount;
    };
    // Energy for the HUD's and the energy tab's ad, seconds for the crafting skip, gems for the ad mineral.
    for (const Case& c :
         {Case{"energy", 10}, Case{"free_buy_energy", 20}, Case{"reduce_time", 600}, Case{"pearl_gem", 5}}) {
        // A missing row would give 1, which differs from each amount listed, so it can't pass
        // unnoticed.
        EXPECT_EQ(FirebaseServiceController::GetAdsReward(c.placement).intValue, c.amount) << c.placement;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "every placement above has its row";
}

TEST_F(ShippedDefaults, EveryRequiredDefaultShipsAndReads) {
    for (const char* name : {"ads_reward", "rate_configs", "piggy_bank", "build_version",
                             "player_classify_data", "level_bundle_data", "iap_packs"}) {
        EXPECT_TRUE(FirebaseServiceController::ShippedText(name)) << name;
    }
    std::string error;
    const auto rate =
        engine::JsonRecord::FromJson<RateConfig>(FirebaseServiceController::GetRateConfig(), &error);
    ASSERT_TRUE(rate) << error;
    EXPECT_FALSE(rate->quest_id.empty());
    // A missing text becomes an empty one, which fails to parse. The assertion below then reports
    // it before anything is dereferenced.
    const auto piggy = engine::JsonRecord::FromJson<PiggyBankData>(
        FirebaseServiceController::GetPiggyBankData().value_or(""), &error);
    ASSERT_TRUE(piggy) << error;
    EXPECT_FALSE(piggy->questId.empty());
    EXPECT_GT(piggy->gemRate, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

} // namespace
