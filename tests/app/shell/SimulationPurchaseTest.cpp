// The runner's purchases as a player meets them: the shop from the HUD's gem button, a tap on a gem pack,
// and a second later the gems are in the inventory, the pack is bought once and nothing is left pending
// with the store.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/GameData.h"
#include "data/save/SaveFile.h"
#include "engine/serial/JsonRecord.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Runs the whole game on a save in a temporary folder and reads the outcome from the final
// summary. The fixture's constructor writes that save with five gems, Options points a run at the
// folder, and Gems reads the count back. One test buys through the shop. The other plants a
// pending transaction in the store's file and runs the game twice on the same folder, so the
// second run starts from what the first one left.
constexpr std::int32_t kStart = 1767261600; // 2026-01-01T10:00:00Z

class SimulationPurchase : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationPurchase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-iap-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so pattern must be a
        // writable buffer and names the real folder only after the call.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        game::GameData data;
        data.level = 3;
        data.tutorials = {"tt1_1_1", "tt1_1_2"};
        data.dialogs = {"dl_q1_01"};
        data.inventory = {game::CountObject("ss_000", 20), game::CountObject("ss_001", 5)};
        data.energyAddTimeStamp = kStart;
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }
    ~SimulationPurchase() override {
        // The error_code overload reports failure without throwing a filesystem error, which would
        // end the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Only the script's path is copied into the options, so the caller keeps its ScriptFile in
    // scope until the run is over.
    game::SimulationOptions Options(const testsupport::ScriptFile& script) const {
        game::SimulationOptions options;
        options.dataDir = folder.string();
        options.scriptFile = script.path.string();
        options.utcStart = kStart;
        testsupport::AsReturningPlayer(options);
        return options;
    }
    std::filesystem::path folder;
};

// Reads either shape of the items: a list of objects with id and count, or one object keyed by id.
// In the keyed shape the loop sees plain numbers and passes over them.
int Gems(const nlohmann::ordered_json& summary) {
    for (const auto& item : summary["items"])
        if (item.is_object() && item.value("id", "") == "ss_001") return item.value("count", 0);
    if (summary["items"].is_object() && summary["items"].contains("ss_001"))
        return summary["items"]["ss_001"].get<int>();
    // Below any real count, so a summary without the gem entry fails the "more than 5" checks.
    return -1;
}

} // namespace

TEST_F(SimulationPurchase, AGemPackTappedInTheShopGrantsItsGemsOnceAndLeavesNothingPending) {
    testsupport::ScriptFile script("wait 6\ntapui AddGem\nwait 1\ntapui shop_gem_1\nwait 1\n");
    game::Simulation simulation(Options(script));
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    const auto& summary = simulation.summary();
    ASSERT_TRUE(summary.contains("purchases")) << summary.dump();
    EXPECT_EQ(summary["purchases"]["bought"], nlohmann::ordered_json::array({"shop_gem_1"}));
    EXPECT_EQ(summary["purchases"]["pending"], nlohmann::ordered_json::array());
    EXPECT_GT(Gems(summary), 5) << summary["items"].dump();
}

TEST_F(SimulationPurchase, ATransactionLeftUnconfirmedInTheStoreIsGrantedOnceAtTheNextStart) {
    // An earlier run bought a gem pack and ended before the purchase was granted and confirmed.
    std::filesystem::create_directories(folder / "store");
    {
        // The enclosing braces close this stream, so the file is complete on disk before the first
        // run starts.
        std::ofstream out(folder / "store" / "transactions.json");
        out << R"({"next": 8, "pending": [{"transactionId": "GPA.standin-7", "productId": "island.shop_gem_1"}]})";
    }
    testsupport::ScriptFile script("wait 6\n");
    int gems = -1;
    // Both runs share the folder. If the purchase were granted again, the second count would
    // exceed the first.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        game::Simulation simulation(Options(script));
        ASSERT_TRUE(simulation.Run()) << simulation.error();
        const auto& summary = simulation.summary();
        EXPECT_EQ(summary["purchases"]["bought"], nlohmann::ordered_json::array({"shop_gem_1"}));
        EXPECT_EQ(summary["purchases"]["pending"], nlohmann::ordered_json::array());
        if (run == 1) {
            gems = Gems(summary);
            EXPECT_GT(gems, 5) << summary["items"].dump();
        } else {
            EXPECT_EQ(Gems(summary), gems) << "granted once";
        }
    }
}
