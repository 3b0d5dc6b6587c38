// Remote bundles: the start-up check and its completion rule after a version change, downloads by level,
// the 900-s retry of failed downloads, and the clearing of old cached versions.
#include "core/bundles/AddressableController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/GameData.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DeviceInfo.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/services/CloudAnalytics.h"
#include "engine/services/RemoteContent.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

using namespace game;

namespace {

// Starts the bundle controller against simulated remote content and follows its start-up check,
// downloads, retries and cache clearing. A test first prepares the stored build version, the
// cached files and the behaviour of the remote side, because Boot already runs the check. Boot
// then sets the level, loads a scene with the container and the controller, and swaps in the
// test's own level table. Results are read from the controller's pending list, the preferences,
// the cache folder and the analytics events.
class BundlesTest : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    BundlesTest() {
        engine::PlayerPrefs::Reload();
        info.Initialize(data);
        // Registers version "_1" of each label as the current one. Tests that put a "_0" version
        // in the cache therefore have an old one.
        for (const char* label : {"Map_2", "Map_3", "Map_4"})
            engine::RemoteContent::Current().RegisterLabel(label, {"", std::string(label) + "_1", 1000});
    }
    ~BundlesTest() override { DataWrapperInfo::ResetStatics(); }

    // The container with the bus, and the controller with a level table of its own.
    void Boot(int level, std::vector<AddressableController::LevelBundleData> table) {
        // The level must be set before the scene loads, since the check that runs within this
        // method picks the entries by level.
        DataWrapperInfo::SetLevel(level);
        bus = std::make_shared<MessageManager>();
        // The callback fills in the controller pointer while the scene loads, so the pointer can
        // be used right after LoadScene. The scene owns the object, and the fixture just points to
        // it.
        engine.RegisterScene("Splash", [this] {
            engine::GameObject::Create("ManagerContainer")->AddComponent<ManagerContainer>()->managerGroups =
                {{{bus}}};
            controller = engine::GameObject::Create("Bundles")->AddComponent<AddressableController>();
        });
        engine.LoadScene("Splash");
        controller->levelBundleDatas = table; // after the shipped table was read as it woke
        Frames(3); // the container is ready two frames after its one group; the check runs in the next
        ASSERT_TRUE(ManagerContainer::Instance()->HasInit());
    }
    void MarkCached(const std::string& label, const std::string& version) {
        // Makes a version look downloaded by writing its file under label and version, the same
        // path that the tests look up later.
        ASSERT_TRUE(engine::DataFolder::Write(
            std::string("BundleCache/") + label + "/" + version + "/bundle.json", "{}"));
    }
    // Lists the bundle tags logged with one action ("start", "complete" or "error") in order, so a
    // repeated download shows up as a repeated tag.
    std::vector<std::string> Downloads(const std::string& action) const {
        std::vector<std::string> tags;
        for (const auto& e : engine::CloudAnalytics::Current().EventsNamed("track_download"))
            if (e.Text("action") == action) tags.push_back(e.Text("item_name"));
        return tags;
    }
    static std::string AppVersion() { return engine::DeviceInfo::Current().appVersion; }

    testsupport::TempDataFolder folder;
    GameData data;
    DataWrapperInfo info;
    std::shared_ptr<MessageManager> bus;
    AddressableController* controller = nullptr;
};

// Doesn't use Boot, which would replace the very table that is checked here.
TEST_F(BundlesTest, TheShippedLevelTableIsReadWhenTheServiceRegisters) {
    AddressableController* fresh =
        engine::GameObject::Create("Bundles")->AddComponent<AddressableController>();
    ASSERT_FALSE(fresh->levelBundleDatas.empty());
    EXPECT_FALSE(fresh->levelBundleDatas.front().bundleTag.empty());
}

TEST_F(BundlesTest, FirstLaunchCompletesAtOnceAndStoresTheVersion) {
    Boot(1, {{1, "Map_2"}});
    EXPECT_TRUE(controller->isCompleted);
    EXPECT_TRUE(controller->isDelete) << "a new installation clears its (empty) cache too";
    EXPECT_EQ(engine::PlayerPrefs::GetString("build_version"), AppVersion());
    // Completion of the check doesn't wait for the download: right after Boot the bundle is still
    // pending, and two frames later it has arrived and its preference is 1.
    EXPECT_TRUE(controller->IsBundleDownloading("Map_2"));
    Frames(2);
    EXPECT_FALSE(controller->IsBundleDownloading("Map_2"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bundle_Map_2"), 1);
    EXPECT_TRUE(controller->bundleToDownload.empty());
    EXPECT_EQ(Downloads("start"), std::vector<std::string>{"Map_2"});
    EXPECT_EQ(Downloads("complete"), std::vector<std::string>{"Map_2"});
}

// After an update, level 5 completes at once even with a 10 s download pending. Level 9 waits for
// the work to finish: one frame if all is cached, or 1 + 180 = 181 frames for a download of 3 s at
// 60 frames a second.
TEST_F(BundlesTest, CompletionAfterAnUpdateDependsOnLevelAndPendingWork) {
    struct Case {
        const char* name;
        int level;
        bool cached;      // every bundle answers size 0
        double delay;     // download time
        bool atOnce;      // complete right after the check
        int framesToDone; // else: complete after this many frames
    };
    const Case cases[] = {
        {"low level, download pending", 5, false, 10, true, 0},
        {"above 5, everything on the device", 9, true, 0, false, 1},
        {"above 5, one download of 3 s", 9, false, 3, false, 1 + 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preferences and cache carry over from row to row. Booting stores the current version, so
        // an old one has to be put back for the next row to count as an update.
        engine::PlayerPrefs::SetString("build_version", "0.0.1");
        engine::RemoteContent::Current().ClearCache();
        if (c.cached) MarkCached("Map_2", "Map_2_1");
        engine::RemoteContent::Current().SetDownloadDelay(c.delay);
        Boot(c.level, {{1, "Map_2"}});
        EXPECT_TRUE(controller->isDelete);
        EXPECT_EQ(controller->isCompleted, c.atOnce);
        if (!c.atOnce) {
            // Stops one frame short to prove that completion comes on exactly the expected frame.
            // For the cached row this is 0 frames, so the check is made straight after Boot.
            Frames(c.framesToDone - 1);
            EXPECT_FALSE(controller->isCompleted);
            Frames(1);
            EXPECT_TRUE(controller->isCompleted);
        }
        // Both objects must be gone before the next row boots a new container and controller; the
        // frame after lets the destruction take effect.
        engine::Object::Destroy(ManagerContainer::Instance()->gameObject());
        engine::Object::Destroy(controller->gameObject());
        Frames(1);
    }
}

TEST_F(BundlesTest, TheSameVersionCompletesAtOnceAndKeepsTheCache) {
    engine::PlayerPrefs::SetString("build_version", AppVersion());
    MarkCached("Map_2", "Map_2_0");
    // Level 30 is well above 5, so completing at once is owed to the unchanged version and not to
    // a low level. The old "Map_2_0" stays, as clearing belongs to an update.
    Boot(30, {});
    EXPECT_TRUE(controller->isCompleted);
    EXPECT_FALSE(controller->isDelete);
    EXPECT_TRUE(engine::DataFolder::Exists("BundleCache/Map_2/Map_2_0/bundle.json"));
}

TEST_F(BundlesTest, AnUpdateClearsTheVersionsTheBuildDoesNotUse) {
    engine::PlayerPrefs::SetString("build_version", "0.0.1");
    MarkCached("Map_2", "Map_2_0");
    MarkCached("Map_2", "Map_2_1");
    MarkCached("Map_3", "Map_3_0");
    // The table is empty, so no download touches the cache and the files that are left show the
    // clearing alone.
    Boot(1, {});
    EXPECT_FALSE(engine::DataFolder::Exists("BundleCache/Map_2/Map_2_0/bundle.json"));
    EXPECT_FALSE(engine::DataFolder::Exists("BundleCache/Map_3/Map_3_0/bundle.json"));
    EXPECT_TRUE(engine::DataFolder::Exists("BundleCache/Map_2/Map_2_1/bundle.json"))
        << "listed in bundle_active";
    EXPECT_TRUE(log.Contains("Delete Old Bundle "));
}

TEST_F(BundlesTest, ALevelUpRequestsTheEntriesReachedThatAreNotPending) {
    engine::PlayerPrefs::SetString("build_version", AppVersion());
    MarkCached("Map_2", "Map_2_1");
    // Keeps "Map_3" pending for 5 s, long enough for the second request below to meet a download
    // that is still running.
    engine::RemoteContent::Current().SetDownloadDelay(5);
    Boot(9, {{5, "Map_2"}, {10, "Map_3"}, {12, "Map_4"}});
    Frames(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bundle_Map_2"), 1) << "already on the device: size 0";
    EXPECT_FALSE(controller->IsBundleDownloading("Map_3"));

    // At level 9 only the entry for level 5 was reached. Level 10 reaches "Map_3" exactly at its
    // limit, while "Map_4" needs 12 and stays out.
    DataWrapperInfo::SetLevel(10);
    bus->SendMessage(Message::Of<ZelMessageType::OnLevelUp>());
    EXPECT_TRUE(controller->IsBundleDownloading("Map_2")) << "asked again: it answers size 0";
    EXPECT_TRUE(controller->IsBundleDownloading("Map_3"));
    EXPECT_FALSE(controller->IsBundleDownloading("Map_4"));
    // This message asks for the reached entries as well. The list of starts also lacks "Map_2",
    // because a bundle that answers size 0 is not downloaded.
    bus->SendMessage(Message::Of<ZelMessageType::OnReplaceData>());
    Frames(2);
    EXPECT_EQ(Downloads("start"), std::vector<std::string>{"Map_3"}) << "a pending tag is not asked twice";
    bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
    EXPECT_FALSE(controller->IsBundleDownloading("Map_4")) << "other messages are ignored";
}

TEST_F(BundlesTest, AFailedDownloadIsRetriedAfter900Seconds) {
    engine::PlayerPrefs::SetString("build_version", AppVersion());
    // Just one download of "Map_3" fails, so the retry can succeed without a further change to the
    // remote side.
    engine::RemoteContent::Current().FailNextDownloads(1, "Map_3");
    Boot(20, {{10, "Map_3"}});
    Frames(3);
    EXPECT_EQ(Downloads("error"), std::vector<std::string>{"Map_3"});
    EXPECT_EQ(controller->bundleToDownload.count("Map_3"), 1u) << "kept for the retry";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bundle_Map_3"), 0);
    EXPECT_TRUE(controller->isCompleted) << "a failure does not hold the check back";

    // At 890 s there must still be a single start. The next 15 s make 905 s, past the 900 s wait,
    // and the second start leads to the one completion.
    engine.RunSeconds(890);
    EXPECT_EQ(Downloads("start").size(), 1u);
    engine.RunSeconds(15);
    EXPECT_EQ(Downloads("start").size(), 2u);
    EXPECT_EQ(Downloads("complete"), std::vector<std::string>{"Map_3"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bundle_Map_3"), 1);
    EXPECT_TRUE(controller->bundleToDownload.empty());
}

// A size of 0 means that the bundle is on the device and sets its preference to 1. No answer at
// all must not be taken for 0, or a missing bundle would be marked as present.
TEST_F(BundlesTest, AnUnansweredSizeQueryIsAFailureNotADownloadedBundle) {
    engine::PlayerPrefs::SetString("build_version", AppVersion());
    engine::RemoteContent::Current().SetOffline(true);
    Boot(20, {{10, "Map_3"}});
    Frames(2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bundle_Map_3"), 0);
    EXPECT_EQ(controller->bundleToDownload.count("Map_3"), 1u);
    engine::RemoteContent::Current().SetOffline(false);
    // The query is made again after the same 900 s wait as for a failed download; being online
    // again doesn't need to be announced to the controller.
    engine.RunSeconds(901);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bundle_Map_3"), 1);
}

} // namespace
