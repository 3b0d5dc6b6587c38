// Analytics stand-in: its JSON-lines file stays within its bound, the oldest lines dropped whole.
#include "engine/services/CloudAnalytics.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class CloudAnalyticsTest : public testsupport::EngineFixture {
protected:
    // Reads the file afresh at each call; a file that cannot be opened gives an empty list.
    std::vector<std::string> Lines() const {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    testsupport::TempDataFolder data;
    // Built from the folder's path, so the folder has to be declared before it.
    std::filesystem::path file = data.path() / "cloud" / "analytics.jsonl";
};

TEST_F(CloudAnalyticsTest, TheFileKeepsTheNewestLinesWithinItsBound) {
    // Far less than 200 events need, so lines must be dropped many times during the run.
    constexpr std::size_t bound = 2000;
    auto& analytics = engine::CloudAnalytics::Current();
    analytics.SetLogFile(file, bound);
    for (int launch = 0; launch < 200; ++launch) {
        analytics.LogEvent("launch", {{"number", static_cast<int64_t>(launch)}});
        // Checked after every event, so the bound may not be exceeded even for a moment between
        // two writes.
        ASSERT_LE(std::filesystem::file_size(file), bound) << "after launch " << launch;
    }
    const std::vector<std::string> lines = Lines();
    ASSERT_GT(lines.size(), 10u) << "most of the bound is still used";
    // With 25 lines left, for example, the first must be launch 175 and the last 199; a gap or a
    // wrong order breaks the count.
    int expected = 200 - static_cast<int>(lines.size());
    for (const std::string& line : lines) {
        // The last argument turns exceptions off, so a cut line gives a discarded value that the
        // next check can report.
        const auto event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << "a line is cut: " << line;
        EXPECT_EQ(event["parameters"]["number"], expected++) << "the newest lines, in order";
    }
    EXPECT_EQ(analytics.EventsNamed("launch").size(), 200u) << "memory keeps every event of the run";
}

} // namespace
