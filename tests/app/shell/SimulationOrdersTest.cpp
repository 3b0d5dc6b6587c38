// The runner plays the trade boat of island 1: a tap on the boat opens it, a tap on a card's Give button
// delivers, and the summary's orders count the delivery.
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

class SimulationOrders : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    SimulationOrders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-sim-orders-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~SimulationOrders() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A level-3 player on island 1, past its opening, holding what the first orders ask for.
    void WriteSave() const {
        game::GameData data;
        data.level = 3;
        data.tutorials = {"tt1_1", "tt1_1_2"};
        data.dialogs = {"dl_q1_01"};
        data.inventory = {game::CountObject("ss_000", 50), game::CountObject("m_01", 10),
                          game::CountObject("m_02", 10)};
        data.energyAddTimeStamp = 1767225600;
        std::ofstream out(folder / "data.dat", std::ios::binary);
        out << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
    }

    std::filesystem::path folder;
};

TEST_F(SimulationOrders, TappingTheBoatAndAGiveButtonDeliversAnOrder) {
    WriteSave();
    testsupport::ScriptFile script(
        "wait 6\nsummary\ntapobject os_1\nwait 1\ntapui RequestTrade_0/ActivePanel/BtnGive\nwait 1\n");
    game::SimulationOptions options;
    options.dataDir = folder.string();
    options.scriptFile = script.path.string();
    options.utcStart = 1767225600;
    testsupport::AsReturningPlayer(options);
    nlohmann::ordered_json first;
    options.printSummary = [&first](const nlohmann::ordered_json& now) {
        if (first.is_null()) first = now;
    };
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();

    ASSERT_TRUE(first.contains("orders")) << first.dump();
    const auto& before = first["orders"]["os_1"];
    EXPECT_EQ(before["completed"], 0) << first.dump();
    EXPECT_EQ(before["offered"].size(), 4u);
    // The first batch is drawn as the island starts, a few seconds into the run.
    EXPECT_LE(before["secondsLeft"].get<int>(), 21600 - 4);
    EXPECT_GE(before["secondsLeft"].get<int>(), 21600 - 6);

    const auto& summary = simulation.summary();
    const auto& after = summary["orders"]["os_1"];
    EXPECT_EQ(after["completed"], 1) << summary.dump();
    EXPECT_EQ(summary["items"].value("m_01", 0), 6) << "four wood delivered";
}

} // namespace
