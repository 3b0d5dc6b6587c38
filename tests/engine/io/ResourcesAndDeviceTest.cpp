// Shipped text resources and the device facts.
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DeviceInfo.h"
#include "engine/io/Resources.h"

#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

using engine::DeviceInfo;
using engine::Resources;

// The content folder lies one level below the temporary folder, which leaves room for a file just
// outside it.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        root = folder.path() / "content";
        std::filesystem::create_directories(root / "Config");
        std::ofstream(root / "Config" / "ConfigBuildings.txt") << "[{\"id\":\"b_01\"}]";
        std::ofstream(root / "MAPCONFIG_1.json") << "{}";
        std::ofstream(root / "build_version") << "1.2.3";
        // Both names exist, so loading "both" shows which one wins: the exact name comes before
        // the one with the ending added.
        std::ofstream(root / "both") << "exact";
        std::ofstream(root / "both.txt") << "with ending";
        // The three leading bytes are the UTF-8 byte order mark. The loaded text has to start at
        // the brace, since a JSON parser may not accept the mark.
        std::ofstream(root / "bom.txt") << "\xEF\xBB\xBF{\"a\":1}";
        // This file really exists where "../secret" leads once ".txt" is added, so a miss on that
        // path comes from the boundary and not from an absent file.
        std::ofstream(folder.path() / "secret.txt") << "outside the content";
        Resources::SetContentRoot(root);
    }
    // The content root is shared by the process, so it is reset before the folder goes.
    ~ResourcesTest() override { Resources::SetContentRoot({}); }
    testsupport::TempDataFolder folder;
    std::filesystem::path root;
};

TEST_F(ResourcesTest, FindsTextWithOrWithoutItsEnding) {
    EXPECT_EQ(Resources::LoadText("Config/ConfigBuildings"), "[{\"id\":\"b_01\"}]");
    EXPECT_EQ(Resources::LoadText("Config/ConfigBuildings.txt"), "[{\"id\":\"b_01\"}]");
    EXPECT_EQ(Resources::LoadText("MAPCONFIG_1"), "{}");
    EXPECT_EQ(Resources::LoadText("build_version"), "1.2.3");
    EXPECT_EQ(Resources::LoadText("both"), "exact");
    EXPECT_EQ(Resources::LoadText("bom"), "{\"a\":1}");
    EXPECT_TRUE(Resources::Exists("MAPCONFIG_1"));
    // A name that isn't there, a folder instead of a file, an empty name, two paths that climb out
    // of the content and an absolute one. Both calls have to agree on each.
    for (const char* missing :
         {"MAPCONFIG_2", "Config", "", "../secret", "Config/../../secret", "/etc/hostname"}) {
        EXPECT_FALSE(Resources::LoadText(missing)) << missing;
        EXPECT_FALSE(Resources::Exists(missing)) << missing;
    }
}

// The environment variable for one test, put back as it was.
class ContentVariable {
public:
    // A null value means that the variable is unset during the test.
    explicit ContentVariable(const char* value) {
        // The old value is copied, because the pointer from getenv may no longer be valid after
        // setenv or unsetenv.
        if (const char* before = std::getenv(kName)) before_ = before;
        if (value) {
            ::setenv(kName, value, 1);
        } else {
            ::unsetenv(kName);
        }
    }
    ~ContentVariable() {
        // The optional tells a variable that was not set from one that was set to an empty text,
        // so each is put back as it was.
        if (before_) {
            ::setenv(kName, before_->c_str(), 1);
        } else {
            ::unsetenv(kName);
        }
    }

private:
    static constexpr const char* kName = "ISLAND_CONTENT_DIR";
    std::optional<std::string> before_;
};

TEST(ResourcesSearch, AFolderNamedByTheOptionOrTheVariableIsTheOnlyPlaceLooked) {
    testsupport::TempDataFolder folder;
    const std::filesystem::path named = folder.path() / "named";
    const std::filesystem::path other = folder.path() / "other";
    std::filesystem::create_directories(named);
    std::filesystem::create_directories(other);
    // This folder is never created.
    const std::filesystem::path absent = folder.path() / "absent";

    // The third case is the telling one: the option names an absent folder while the variable
    // names an existing one, and still nothing is found. A name that is given settles the search
    // even when it leads nowhere, so a mistyped folder isn't covered up by another.
    struct Case {
        const char* what;
        std::optional<std::filesystem::path> option;
        std::optional<std::filesystem::path> variable;
        std::optional<std::filesystem::path> found;
        const char* how;
    } cases[] = {
        {"the option", named, std::nullopt, named, "--content-dir"},
        {"the option before the variable", named, other, named, "--content-dir"},
        {"a missing option's folder", absent, other, std::nullopt, "--content-dir"},
        {"the variable", std::nullopt, named, named, "ISLAND_CONTENT_DIR"},
        {"a missing variable's folder", std::nullopt, absent, std::nullopt, "ISLAND_CONTENT_DIR"},
    };
    for (const Case& c : cases) {
        // The text gets a name because its characters are used by the guard below and again when
        // the description is checked.
        const std::string variable = c.variable ? c.variable->string() : std::string();
        ContentVariable set(c.variable ? variable.c_str() : nullptr);
        const Resources::Search search = Resources::FindContentRoot(c.option);
        EXPECT_EQ(search.root, c.found) << c.what;
        // One place looked in means that no fallback was tried. It also has to hold before the
        // first entry is read.
        ASSERT_EQ(search.looked.size(), 1u) << c.what;
        EXPECT_EQ(search.looked[0].how, c.how) << c.what;
        const std::string described = search.Describe();
        // The description has to name the folder that decided, with the option before the variable
        // as in the search.
        EXPECT_NE(described.find(c.option ? c.option->string() : variable), std::string::npos) << described;
        // The note about a missing folder appears exactly when nothing was found.
        EXPECT_EQ(described.find("(not there)") != std::string::npos, !c.found) << described;
    }
}

TEST(ResourcesSearch, WithoutANameTheSourceTreesContentIsFoundFromAnyBuildFolder) {
    // Without this, a variable set in the environment of the test run would decide the search.
    ContentVariable unset(nullptr);
    // Clearing the root set by hand makes ContentRoot below search for itself, and it has to come
    // to the same folder.
    Resources::SetContentRoot({});
    const Resources::Search search = Resources::FindContentRoot();
    // The test program is no installed one, so the source tree's folder recorded by the build answers,
    // wherever the build folder is.
    ASSERT_TRUE(search.root);
    EXPECT_EQ(search.root->filename(), "content");
    EXPECT_TRUE(std::filesystem::is_directory(*search.root / "Config"));
    // The place that answered is the last one in the list; places tried before it without success
    // may stand ahead of it.
    EXPECT_EQ(search.looked.back().how, "source tree");
    EXPECT_EQ(Resources::ContentRoot(), search.root);
}

class DeviceInfoTest : public ::testing::Test {
protected:
    testsupport::TempDataFolder folder;
    engine::LogCapture log;
};

TEST_F(DeviceInfoTest, TheDeviceIdIsMadeOnceAndKept) {
    std::string id = DeviceInfo::DeviceId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(DeviceInfo::DeviceId(), id);
    // The first request already stores the id, without a separate save.
    EXPECT_EQ(engine::DataFolder::ReadAll(DeviceInfo::kDeviceIdFile), id);
    {
        // The id belongs to the data folder and not to the process. One kept in memory must not be
        // handed out after the folder has changed.
        testsupport::TempDataFolder other;
        EXPECT_NE(DeviceInfo::DeviceId(), id) << "another device";
    }
    // Going back to the first folder gives its id again, so asking in the other folder did not
    // overwrite it.
    engine::DataFolder::SetRoot(folder.path());
    EXPECT_EQ(DeviceInfo::DeviceId(), id) << "read back from the folder";
}

TEST_F(DeviceInfoTest, ADamagedIdIsReplaced) {
    // The damaged file is in place before the first request in this folder, so that request has to
    // read and reject it.
    std::ofstream(folder.path() / DeviceInfo::kDeviceIdFile) << "not-an-id";
    std::string id = DeviceInfo::DeviceId();
    EXPECT_EQ(id.size(), 36u);
    // The new id replaces the damaged text on disk, so the next start finds a usable one.
    EXPECT_EQ(engine::DataFolder::ReadAll(DeviceInfo::kDeviceIdFile), id);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "device id"), 1);
}

TEST(DeviceFacts, DescribeThisMachineAndCanBeReplaced) {
    // These are the facts of the real machine, kept for the comparison after the override is
    // cleared.
    DeviceInfo::Facts facts = DeviceInfo::Current();
    EXPECT_FALSE(facts.deviceName.empty());
    EXPECT_FALSE(facts.deviceModel.empty());
    EXPECT_EQ(facts.operatingSystemFamily, "Linux");
    EXPECT_GE(facts.processorCount, 1);
    EXPECT_GT(facts.systemMemoryMB, 0);
    EXPECT_FALSE(facts.appVersion.empty());
    EXPECT_FALSE(facts.appIdentifier.empty());

    // An override replaces all the facts at once. Starting from a copy keeps the fields that
    // aren't changed here at real values.
    DeviceInfo::Facts phone = facts;
    phone.deviceModel = "Pixel 7";
    phone.platform = engine::PlatformKind::Android;
    DeviceInfo::Override(phone);
    EXPECT_EQ(DeviceInfo::Current().deviceModel, "Pixel 7");
    EXPECT_EQ(DeviceInfo::Current().platform, engine::PlatformKind::Android);
    // The override is shared by the process and would otherwise reach later tests. The model read
    // next has to be the real one again.
    DeviceInfo::ClearOverride();
    EXPECT_EQ(DeviceInfo::Current().deviceModel, facts.deviceModel);
    EXPECT_GT(DeviceInfo::ScreenWidth(), 0);
    EXPECT_GT(DeviceInfo::ScreenHeight(), 0);
}

} // namespace
