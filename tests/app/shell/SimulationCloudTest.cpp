// The runner's cloud account: a stored Google token signs the game in silently, the summary names the
// user, its provider and its documents, and a pause posts "Main" and the current island; the stand-ins of
// the sign-in services and the document store are set from the data folder's file and the script.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/Screen.h"
#include "engine/services/CloudAuth.h"
#include "engine/services/CloudDocuments.h"
#include "engine/services/SecureStore.h"
#include "engine/ui/canvas/RectTransform.h"
#include "platform/AccountTransactionController.h"
#include "platform/GoogleSignInController.h"
#include "platform/panels/ChooseDataPanel.h"
#include "support/StepUntil.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

class SimulationCloud : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationCloud() {
        // The process id keeps test programs running side by side apart, but tests in one process
        // share the name, so anything left behind is removed before the folder is created.
        folder = std::filesystem::temp_directory_path() / ("island-cloud-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~SimulationCloud() override { std::filesystem::remove_all(folder); }

    game::SimulationOptions Options(const testsupport::ScriptFile& script) const {
        game::SimulationOptions options;
        options.seconds = 0;
        options.utcStart = 1767225600;
        options.dataDir = folder.string();
        options.scriptFile = script.path.string();
        return options;
    }
    // A token kept by an earlier run's sign-in.
    void StoreGoogleToken() const {
        // The root is set before the token is stored, and it is the same folder that Options
        // passes as dataDir, so the run starts with the token already there.
        engine::DataFolder::SetRoot(folder);
        ASSERT_TRUE(engine::SecureStore::Set(game::GoogleSignInController::TOKEN_KEY, "gid.earlier-run"));
    }

    std::filesystem::path folder;
};

TEST_F(SimulationCloud, AStoredGoogleTokenSignsInSilentlyAndAPausePostsTheCurrentIsland) {
    StoreGoogleToken();
    std::ofstream(folder / "standins.json") << R"({"auth":["name Ana","email ana@example.com"]})";
    testsupport::ScriptFile script("wait 8\nsummary\npause\nwait 1\n");
    auto options = Options(script);
    std::vector<nlohmann::ordered_json> summaries;
    options.printSummary = [&](const nlohmann::ordered_json& now) { summaries.push_back(now); };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    ASSERT_EQ(summaries.size(), 1u);
    const auto& before = summaries[0]["cloud"];
    ASSERT_TRUE(before["user"].is_string());
    EXPECT_EQ(before["provider"], "google");
    EXPECT_EQ(before["documents"], nlohmann::ordered_json::array()) << "the silent sign-in posts nothing";

    const auto& cloud = simulation.summary()["cloud"];
    EXPECT_EQ(cloud["user"], before["user"]);
    // Before the pause the list was empty, so both documents were posted after that summary; the
    // comparison also fixes their order.
    EXPECT_EQ(cloud["documents"], (nlohmann::ordered_json{"Main", "Map_1"}));
    const auto main = engine::CloudDocuments::Read(folder / engine::CloudDocuments::DEFAULT_FOLDER, "Main",
                                                   cloud["user"].get<std::string>());
    ASSERT_TRUE(main && main->count("data"));
    // Main is expected to carry an empty maps list, while the island has a document of its own,
    // Map_1.
    EXPECT_NE(main->at("data").find("\"maps\":[]"), std::string::npos);
}

TEST_F(SimulationCloud, WithoutASignInNothingIsPostedAndTheStandInsReadTheirSettings) {
    testsupport::ScriptFile script("standin documents folder shared-store\nstandin google account "
                                   "second\nstandin facebook picture none\n"
                                   "wait 7\npause\nwait 1\n");
    game::Simulation simulation(Options(script));
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto& cloud = simulation.summary()["cloud"];
    EXPECT_TRUE(cloud["user"].is_null());
    EXPECT_TRUE(cloud["provider"].is_null());
    EXPECT_EQ(cloud["documents"], nlohmann::ordered_json::array());
    // The script pauses after naming this folder, so its absence shows that a pause without a user
    // does not even create the store.
    EXPECT_FALSE(std::filesystem::exists(folder / "shared-store"));

    for (const char* line :
         {"standin google refuse\n", "standin documents folder\n", "standin auth maybe\n"}) {
        SCOPED_TRACE(line);
        testsupport::ScriptFile bad(line);
        game::Simulation refused(Options(bad));
        EXPECT_FALSE(refused.Run());
        EXPECT_NE(refused.error().find("line 1"), std::string::npos) << refused.error();
    }
}

// Whether every corner of the object's rectangle lies on the screen.
bool OnScreen(engine::GameObject* object) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    for (const engine::Vector3& corner : engine::RectTransform::Of(object).GetWorldCorners()) {
        // The half unit of slack keeps rounding from failing a rectangle that touches the edge: at
        // a width of 1000, a corner at 1000.4 passes and one at 1000.6 does not.
        if (corner.x < -0.5f || corner.y < -0.5f || corner.x > w + 0.5f || corner.y > h + 0.5f) return false;
    }
    return true;
}

TEST_F(SimulationCloud, ASecondSignInOffersTheCloudCopyInTheChooser) {
    testsupport::ScriptFile script("wait 7\n");
    auto options = Options(script);
    testsupport::AsReturningPlayer(options);
    std::string overlayTitle, firstDetail, cloudLevel;
    bool overlayOnScreen = false, chooserOnScreen = false, chooserClosedAtOnce = false;
    // What is seen goes into locals and is checked after the run, because gtest's ASSERT macros
    // return void and cannot be used in a lambda that returns bool.
    options.drive = [&](engine::Engine& engine, std::string& why) {
        auto* google = game::GoogleSignInController::Instance();
        auto* overlay = game::AccountTransactionController::Instance();
        if (google == nullptr || overlay == nullptr) return why = "no sign-in overlay", false;
        // The first sign-in is expected to save this game to the account. The second needs that
        // copy to have something to offer, hence the log-out between them.
        google->LoginWithGoogle();
        engine.RunSeconds(1);
        overlayTitle = overlay->transactionStatus.Get()->text;
        firstDetail = overlay->detailStatus.Get()->text;
        overlayOnScreen = overlay->PanelShown() && OnScreen(overlay->panel.Get()->children()[0].get());
        overlay->Close();
        overlay->LogOut();
        google->LoginWithGoogle();
        // The wait is short on purpose, so an overlay that stayed open for longer would be caught
        // still showing.
        engine.RunSeconds(0.2);
        chooserClosedAtOnce = !overlay->PanelShown();
        auto* chooser = game::ChooseDataPanel::ExistingInstance();
        if (chooser == nullptr) return why = "no chooser", false;
        engine.RunSeconds(2);
        cloudLevel = chooser->textLevelCloud.Get()->text;
        chooserOnScreen = chooser->gameObject()->activeSelf() && OnScreen(chooser->popup.Get());
        return true;
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_EQ(overlayTitle, "Logged in successful");
    EXPECT_EQ(firstDetail, "Data has saved\n\nDouble tap to close");
    EXPECT_TRUE(overlayOnScreen);
    EXPECT_TRUE(chooserClosedAtOnce) << "a found copy closes the overlay; the chooser takes over";
    EXPECT_EQ(cloudLevel, "Lv. 1");
    EXPECT_TRUE(chooserOnScreen);
    EXPECT_EQ(simulation.summary()["cloud"]["provider"], "google");
}

TEST_F(SimulationCloud, ARestoreOnAnotherDeviceKeepsTheCloudSaveAfterTheRestart) {
    const std::filesystem::path shared = folder / "shared-documents";
    const std::filesystem::path second = folder / "second-device";
    std::filesystem::create_directories(second);
    const std::string useShared = "standin documents folder " + shared.string() + "\n";
    const std::string signIn = "wait 6\ntapui PanelTop/BtnSetting\nwait 1\ntapui ButtonLogin\nwait 1\n"
                               "tapui ButtonSignInGG\nwait 3\n";

    // The first device: a player at level 4 with five stones signs in and leaves the game.
    testsupport::ScriptFile first(useShared + signIn + "pause\nwait 1\n");
    auto options = Options(first);
    options.dataDir = (folder / "first-device").string();
    std::filesystem::create_directories(options.dataDir);
    testsupport::AsReturningPlayer(options);
    // The old callback is captured and called first, so the tutorials are still marked as played.
    // It needs no check for empty because AsReturningPlayer has just set it.
    options.onEngineStart = [earlier = options.onEngineStart](engine::Engine& engine) {
        earlier(engine);
        auto grown = std::make_shared<bool>(false);
        engine.AddHook(engine::FramePhase::EndFrame, [&engine, grown] {
            if (*grown || game::DataWrapperInfo::CurrentMap() == nullptr || engine.GetSceneByName("MAP_1"))
                return;
            *grown = true;
            // The level has to differ from a new game's 1, or the second device could not tell the
            // cloud save from its own.
            game::DataWrapperInfo::SetLevel(4);
            game::DataWrapperItem::AddItem("m_01", 5);
        });
    };
    game::Simulation firstRun(options);
    ASSERT_TRUE(firstRun.Run()) << firstRun.error();
    const auto& kept = firstRun.summary();
    ASSERT_EQ(kept["cloud"]["provider"], "google");
    ASSERT_EQ(kept["level"], 4);

    // The second device, new, reaches the same account and keeps the cloud save.
    testsupport::ScriptFile restore(useShared + signIn + "tapui ButtonCloud\nwait 12\n");
    auto secondOptions = Options(restore);
    secondOptions.dataDir = second.string();
    testsupport::AsReturningPlayer(secondOptions);
    std::string cloudLevel, cloudGems, localLevel;
    secondOptions.onEngineStart = [earlier = secondOptions.onEngineStart, &cloudLevel, &cloudGems,
                                   &localLevel](engine::Engine& engine) {
        earlier(engine);
        engine.AddHook(engine::FramePhase::EndFrame, [&cloudLevel, &cloudGems, &localLevel] {
            auto* chooser = game::ChooseDataPanel::ExistingInstance();
            // The texts are read only while the chooser holds cloud data. They are copied again on
            // each such frame, so the last values remain once the choice is made and the game
            // restarts.
            if (chooser == nullptr || !chooser->cloudGameData) return;
            cloudLevel = chooser->textLevelCloud.Get()->text;
            cloudGems = chooser->textGemCloud.Get()->text;
            localLevel = chooser->textLevelLocal.Get()->text;
        });
    };
    game::Simulation secondRun(secondOptions);
    ASSERT_TRUE(secondRun.Run()) << secondRun.error();
    EXPECT_EQ(cloudLevel, "Lv. 4");
    EXPECT_EQ(localLevel, "Lv. 1");
    EXPECT_FALSE(cloudGems.empty());
    const auto& restored = secondRun.summary();
    EXPECT_EQ(restored["scene"], "MAP_1");
    // The restored game is measured against the first device's summary, so a save that kept the
    // level but lost the five stones would fail at the items.
    EXPECT_EQ(restored["level"], kept["level"]);
    EXPECT_EQ(restored["items"], kept["items"]);
    EXPECT_EQ(restored["island"], kept["island"]);
}

} // namespace
