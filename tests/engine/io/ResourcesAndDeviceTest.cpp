// Shipped text resources and the device facts.
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DeviceInfo.h"
#include "engine/io/Resources.h"

#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::DeviceInfo;
using engine::Resources;

class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        root = folder.path() / "content";
        std::filesystem::create_directories(root / "Config");
        std::ofstream(root / "Config" / "ConfigBuildings.txt") << "[{\"id\":\"b_01\"}]";
        std::ofstream(root / "MAPCONFIG_1.json") << "{}";
        std::ofstream(root / "build_version") << "1.2.3";
        std::ofstream(root / "both") << "exact";
        std::ofstream(root / "both.txt") << "with ending";
        std::ofstream(root / "bom.txt") << "\xEF\xBB\xBF{\"a\":1}";
        std::ofstream(folder.path() / "secret.txt") << "outside the content";
        Resources::SetContentRoot(root);
    }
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
    for (const char* missing :
         {"MAPCONFIG_2", "Config", "", "../secret", "Config/../../secret", "/etc/hostname"}) {
        EXPECT_FALSE(Resources::LoadText(missing)) << missing;
        EXPECT_FALSE(Resources::Exists(missing)) << missing;
    }
}

TEST(ResourcesSearch, FindsAContentFolderAboveTheProgram) {
    Resources::SetContentRoot({});
    auto found = Resources::ContentRoot();
    // The tests run from the build tree, inside the source tree that holds content/.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->filename(), "content");
    EXPECT_TRUE(std::filesystem::is_directory(*found));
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
    EXPECT_EQ(engine::DataFolder::ReadAll(DeviceInfo::kDeviceIdFile), id);
    {
        testsupport::TempDataFolder other;
        EXPECT_NE(DeviceInfo::DeviceId(), id) << "another device";
    }
    engine::DataFolder::SetRoot(folder.path());
    EXPECT_EQ(DeviceInfo::DeviceId(), id) << "read back from the folder";
}

TEST_F(DeviceInfoTest, ADamagedIdIsReplaced) {
    std::ofstream(folder.path() / DeviceInfo::kDeviceIdFile) << "not-an-id";
    std::string id = DeviceInfo::DeviceId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(engine::DataFolder::ReadAll(DeviceInfo::kDeviceIdFile), id);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "device id"), 1);
}

TEST(DeviceFacts, DescribeThisMachineAndCanBeReplaced) {
    DeviceInfo::Facts facts = DeviceInfo::Current();
    EXPECT_FALSE(facts.deviceName.empty());
    EXPECT_FALSE(facts.deviceModel.empty());
    EXPECT_EQ(facts.operatingSystemFamily, "Linux");
    EXPECT_GE(facts.processorCount, 1);
    EXPECT_GT(facts.systemMemoryMB, 0);
    EXPECT_FALSE(facts.appVersion.empty());
    EXPECT_FALSE(facts.appIdentifier.empty());

    DeviceInfo::Facts phone = facts;
    phone.deviceModel = "Pixel 7";
    phone.platform = engine::PlatformKind::Android;
    DeviceInfo::Override(phone);
    EXPECT_EQ(DeviceInfo::Current().deviceModel, "Pixel 7");
    EXPECT_EQ(DeviceInfo::Current().platform, engine::PlatformKind::Android);
    DeviceInfo::ClearOverride();
    EXPECT_EQ(DeviceInfo::Current().deviceModel, facts.deviceModel);
    EXPECT_GT(DeviceInfo::ScreenWidth(), 0);
    EXPECT_GT(DeviceInfo::ScreenHeight(), 0);
}

} // namespace
