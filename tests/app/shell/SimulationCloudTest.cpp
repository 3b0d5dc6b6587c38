// The runner's cloud account: a stored Google token signs the game in silently, the summary names the
// user, its provider and its documents, and a pause posts "Main" and the current island; the stand-ins of
// the sign-in services and the document store are set from the data folder's file and the script.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "engine/io/DataFolder.h"
#include "engine/services/CloudAuth.h"
#include "engine/services/CloudDocuments.h"
#include "engine/services/SecureStore.h"
#include "platform/GoogleSignInController.h"

#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class SimulationCloud : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationCloud() {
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
    EXPECT_EQ(cloud["documents"], (nlohmann::ordered_json{"Main", "Map_1"}));
    const auto main = engine::CloudDocuments::Read(folder / engine::CloudDocuments::DEFAULT_FOLDER, "Main",
                                                   cloud["user"].get<std::string>());
    ASSERT_TRUE(main && main->count("data"));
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

} // namespace
