// The shipped play of island 1 on a fresh folder: it plays the opening dialog and tutorials and the whole
// main chain in the order of the island's quest sheet, the trade boat's delivery among it, to the claim
// of the island's final quest and its closing dialog, in well under half an hour of play; its last picture
// is taken over the HUD with nothing open. A second start without a script finds the same progress in
// the save.
#include "app/render/Screenshot.h"
#include "app/render/SdlLibraries.h"
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class SimulationIslandOne : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationIslandOne() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-one-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationIslandOne() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    nlohmann::ordered_json Run(const std::string& script, double seconds) {
        game::SimulationOptions options;
        options.dataDir = folder.string();
        options.scriptFile = script;
        options.seconds = seconds;
        options.utcStart = 1767225600;
        options.seed = 1;
        // The script names its pictures; they are drawn into the test's folder.
        options.screenshot = [this](const std::string& file, std::string& error) {
            pictures.push_back(std::filesystem::path(file).filename().string());
            return game::Screenshot::Save((folder / pictures.back()).string(), error);
        };
        game::Simulation simulation(options);
        EXPECT_TRUE(simulation.Run()) << simulation.error();
        return simulation.summary();
    }

    // The main chain of the island's sheet, from its first quest on, each the follow-up of the one before.
    static std::vector<std::string> Chain() {
        const auto text = engine::Resources::LoadText("Config/ConfigQuests_1");
        if (!text) return {};
        const auto sheet = nlohmann::json::parse(*text, nullptr, false);
        std::vector<std::string> chain = {"q1_01"};
        for (bool more = true; more;) {
            more = false;
            for (const auto& row : sheet) {
                const auto& previous = row["previous"];
                if (row["id"].get<std::string>().starts_with("q1_") && previous.size() == 1 &&
                    previous[0] == chain.back()) {
                    chain.push_back(row["id"]);
                    more = true;
                    break;
                }
            }
        }
        return chain;
    }

    game::SdlLibraries sdl;
    std::filesystem::path folder;
    std::vector<std::string> pictures;
};

} // namespace

TEST_F(SimulationIslandOne, TheScriptPlaysTheChainInOrderAndASecondStartKeepsIt) {
    const auto content = engine::Resources::ContentRoot();
    ASSERT_TRUE(content);
    const std::filesystem::path script = *content / ".." / "tools" / "sim" / "island1.script";
    if (!std::filesystem::exists(script)) GTEST_SKIP() << "no source tree beside the content";

    const auto first = Run(script.string(), 1);
    const auto& tutorials = first["tutorials"];
    for (const char* id : {"tt1_1", "tt1_1_2", "tt1_0", "tt1_8"})
        EXPECT_NE(std::find(tutorials.begin(), tutorials.end(), id), tutorials.end()) << id << first.dump();
    EXPECT_EQ(first["activeTutorial"], "");

    // The whole chain, in the chain's order, to the island's final quest; nothing left open.
    const std::vector<std::string> chain = Chain();
    ASSERT_GE(chain.size(), 10u);
    EXPECT_EQ(first["quests"]["completed"], nlohmann::ordered_json(chain)) << first.dump();
    EXPECT_EQ(first["quests"]["active"], nlohmann::ordered_json::array());
    EXPECT_EQ(first["orders"]["os_1"]["completed"], 1) << "one delivery to the trade boat";
    const auto& dialogs = first["dialogs"];
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "dl_map_1"), dialogs.end()) << "the closing dialog";
    EXPECT_LT(first["seconds"].get<double>(), 30 * 60);
    // The last picture shows the island and its HUD, no popup over them.
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.back(), "island1-end.png");
    EXPECT_TRUE(std::filesystem::file_size(folder / pictures.back()) > 0);
    EXPECT_EQ(first["popups"], nlohmann::ordered_json::array());
    EXPECT_TRUE(first.contains("hud"));

    const auto second = Run("", 6);
    for (const char* field : {"level", "exp", "quests", "tutorials", "objects"})
        EXPECT_EQ(second.value(field, nlohmann::ordered_json()), first[field]) << field;
    // What is held; a panel that looks an item up may list it at 0 on the next start.
    auto held = [](const nlohmann::ordered_json& items) {
        nlohmann::ordered_json kept = nlohmann::ordered_json::object();
        for (const auto& [id, count] : items.items())
            if (count.get<int>() != 0) kept[id] = count;
        return kept;
    };
    EXPECT_EQ(held(second["items"]), held(first["items"]));
}
