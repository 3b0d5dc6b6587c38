// A run starts only on a complete content folder, and says what is missing and where it looked.
#include "data/tables/ShippedContent.h"
#include "ShippedContentFixture.h"
#include "engine/base/Log.h"
#include "engine/io/Resources.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace game;

namespace {

// Checks that Prepare returns nullopt and leaves the content root on a complete folder, or returns
// a message and keeps the former root. The fixture remembers the root it started with and puts it
// back after each test. Damage is done to a copy inside a temporary folder, so the shipped files
// stay as they are.
class ShippedContentTest : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    // The dereference needs a content root to be set already. Base classes are constructed before
    // this member.
    ShippedContentTest()
        : shipped(*engine::Resources::ContentRoot()) {}
    ~ShippedContentTest() override { engine::Resources::SetContentRoot(shipped); }

    // A copy of the shipped content to break.
    std::filesystem::path Copy() {
        // Call this once per test: without an overwrite option, a second copy onto the same files
        // throws. The recursive option brings the subfolders along.
        const std::filesystem::path copy = folder.path() / "content";
        std::filesystem::copy(shipped, copy, std::filesystem::copy_options::recursive);
        return copy;
    }

    std::filesystem::path shipped;
    testsupport::TempDataFolder folder;
    engine::LogCapture log;
};

TEST_F(ShippedContentTest, TheShippedFolderHoldsEveryRequiredFile) {
    EXPECT_EQ(ShippedContent::Prepare(shipped), std::nullopt);
    EXPECT_EQ(engine::Resources::ContentRoot(), shipped);
    // Every island's quest sheet is among them.
    const auto required = ShippedContent::RequiredFiles();
    // Names in this list carry no .json ending here, as in the messages checked below.
    EXPECT_NE(std::find(required.begin(), required.end(), "Config/ConfigQuests_10"), required.end());
}

TEST_F(ShippedContentTest, AMissingFolderIsNamedWithHowToNameTheRightOne) {
    const std::filesystem::path absent = folder.path() / "nowhere";
    const auto message = ShippedContent::Prepare(absent);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("content folder was not found"), std::string::npos) << *message;
    EXPECT_NE(message->find(absent.string() + " (not there)"), std::string::npos) << *message;
    EXPECT_NE(message->find("--content-dir DIR"), std::string::npos) << *message;
    EXPECT_NE(message->find("ISLAND_CONTENT_DIR"), std::string::npos) << *message;
    EXPECT_EQ(engine::Resources::ContentRoot(), shipped);
}

TEST_F(ShippedContentTest, AnIncompleteFolderNamesEveryMissingAndUnreadableFile) {
    const std::filesystem::path copy = Copy();
    std::filesystem::remove(copy / "Config" / "ConfigLevels.json");
    std::filesystem::remove(copy / "Localization" / "Locales.json");
    // Opening the stream empties the copied file, and the temporary closes at the end of the
    // statement, so the text is on disk before Prepare reads it. The array is cut off in its first
    // row and cannot parse.
    std::ofstream(copy / "Config" / "ConfigPlants.json") << "[{\"id\": \"p_01\",";
    // Valid JSON, but not the rows the tables take: refused as well, not started with an empty table.
    std::ofstream(copy / "Config" / "ConfigTools.json") << R"({"id": "t_01"})";
    std::ofstream(copy / "Config" / "ConfigAnimals.json") << R"([{"id": 5}])";
    std::ofstream(copy / "Config" / "ConfigOrders.json")
        << R"([{"id": "o_001", "requirement": {"id": "m_01", "count": "6"}},
              {"id": "o_002", "requirement": {"id": "m_02", "count": "six"}}])";

    const auto message = ShippedContent::Prepare(copy);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find(copy.string() + " is incomplete"), std::string::npos) << *message;
    // One search string covers both names, so their order and the comma between them are fixed
    // too.
    EXPECT_NE(message->find("missing Config/ConfigLevels, Localization/Locales.json"), std::string::npos)
        << *message;
    // The heading stands directly before ConfigAnimals, so that sheet must come first in the
    // unreadable list, although ConfigPlants was broken earlier.
    EXPECT_NE(
        message->find("unreadable Config/ConfigAnimals (row 1, field id: expected a string, got a number)"),
        std::string::npos)
        << *message;
    EXPECT_NE(message->find("Config/ConfigOrders (row 2, field requirement.count: the count \"six\" is not a "
                            "whole number)"),
              std::string::npos)
        << *message;
    // The search stops at the parenthesis, which leaves the wording of the parse error open.
    EXPECT_NE(message->find("Config/ConfigPlants ("), std::string::npos) << *message;
    EXPECT_NE(message->find("Config/ConfigTools (expected an array, got an object)"), std::string::npos)
        << *message;
    EXPECT_NE(message->find("--content-dir: " + copy.string() + "\n"), std::string::npos) << *message;
    // The run keeps the content it had.
    EXPECT_EQ(engine::Resources::ContentRoot(), shipped);
}

} // namespace
