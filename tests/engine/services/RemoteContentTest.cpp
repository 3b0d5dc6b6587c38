// Remote-content stand-in: the catalog, size answers, timed downloads with progress and failures, the
// cache in the data folder, and loading scenes, templates, sprites and text by address.
#include "engine/services/RemoteContent.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/SpriteLibrary.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

class RemoteContentTest : public testsupport::EngineFixture {
protected:
    RemoteContentTest() {
        root = data.path() / "content";
        std::filesystem::create_directories(root / "Bundles");
        std::filesystem::create_directories(root / "Maps" / "Map_3" / "Gameplay");
        // Two files, one of them in a subfolder: 1000 + 500 = 1500 bytes, the size expected for
        // Map_3 when the folder is counted with its subfolders.
        std::ofstream(root / "Maps" / "Map_3" / "a.bin") << std::string(1000, 'x');
        std::ofstream(root / "Maps" / "Map_3" / "Gameplay" / "b.bin") << std::string(500, 'y');
        // Each label is a case of its own: a folder with a version, a declared size without a
        // folder, a folder that does not exist, a label that climbs out of the root, and a folder
        // that does.
        std::ofstream(root / "Bundles" / "catalog.json") << R"({"labels": {
            "Map_3": {"folder": "Maps/Map_3", "version": "Map_3_v2"},
            "Map_4": {"size": 2000000},
            "Empty": {"folder": "Maps/None"},
            "../up": {"size": 1},
            "Bad": {"folder": "../../etc"}}})";
        std::ofstream(root / "level_bundle_data") << "[]";
        // Set once the files are written, so whatever reads through the root finds a complete
        // catalogue.
        Resources::SetContentRoot(root);
    }
    // Runs before the members are destroyed, so the root stops pointing at the folder while that
    // folder object still exists, and the next test does not inherit the path.
    ~RemoteContentTest() override { Resources::SetContentRoot({}); }
    RemoteContent& content() { return RemoteContent::Current(); }

    // Members are built before the constructor's body runs, which is why the body can derive root
    // from data.path().
    testsupport::TempDataFolder data;
    std::filesystem::path root;
};

TEST_F(RemoteContentTest, CatalogLeavesOutUnsafeLabels) {
    const auto& labels = content().labels();
    EXPECT_EQ(labels.count("Map_3"), 1u);
    EXPECT_EQ(labels.at("Map_3").version, "Map_3_v2");
    // The catalogue gives Map_4 no version, and the label itself stands in for it.
    EXPECT_EQ(labels.at("Map_4").version, "Map_4");
    EXPECT_EQ(labels.count("../up"), 0u);
    EXPECT_EQ(labels.count("Bad"), 0u);
    // Two errors, for "../up" and "Bad". A missing folder entry, as in Map_4, or a folder that is
    // not there, as in Empty, is not malformed.
    EXPECT_EQ(log.Count(LogLevel::Error, "is malformed and left out"), 2);
}

TEST_F(RemoteContentTest, SizeAnswersOnALaterFrameAndIsZeroOnceDownloaded) {
    // Four questions are put in the same frame and one frame answers them together; none may be
    // done inside its call.
    auto size = content().GetDownloadSize("Map_3");
    auto declared = content().GetDownloadSize("Map_4");
    auto empty = content().GetDownloadSize("Empty");
    auto unknown = content().GetDownloadSize("Map_9");
    EXPECT_FALSE(size->isDone());
    Frames(1);
    ASSERT_TRUE(size->succeeded());
    EXPECT_EQ(size->result(), 1500);
    EXPECT_EQ(declared->result(), 2000000);
    // A known label whose folder is absent counts as 0 bytes, while an unknown label is a failure.
    // Callers can tell the two apart by status.
    EXPECT_EQ(empty->result(), 0);
    EXPECT_EQ(unknown->status(), RequestStatus::Failed);
    EXPECT_NE(unknown->error().find("unknown label"), std::string::npos);

    auto download = content().Download("Map_3");
    Frames(1);
    EXPECT_TRUE(download->succeeded());
    EXPECT_TRUE(content().IsCached("Map_3"));
    // The cache record lies under the label and then its version, here Map_3 and Map_3_v2.
    EXPECT_TRUE(DataFolder::Exists("BundleCache/Map_3/Map_3_v2/bundle.json"));
    auto again = content().GetDownloadSize("Map_3");
    Frames(1);
    EXPECT_EQ(again->result(), 0);
}

TEST_F(RemoteContentTest, DownloadsTakeTheirDelayInRealTimeWithProgress) {
    content().SetDownloadDelay(2.0);
    // Game time stands still, so progress can only come from real time.
    engine.SetTimeScale(0);
    std::vector<float> progress;
    auto download = content().Download("Map_4");
    bool completed = false;
    download->OnCompleted([&](const ContentRequest<std::string>& r) { completed = r.succeeded(); });
    // 2 s at 60 frames a second are 120 frames; 119 stop one short of the end.
    for (int i = 0; i < 119; ++i) {
        Frames(1);
        progress.push_back(download->percentComplete());
    }
    EXPECT_FALSE(download->isDone());
    // Index 59 is the reading after the 60th frame: 60 / 120 = 0.5.
    EXPECT_NEAR(progress[59], 0.5f, 1e-4);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    Frames(1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(download->percentComplete(), 1.f);
}

TEST_F(RemoteContentTest, InjectedFailuresAndOfflineLeaveTheCacheAlone) {
    // One failure, bound to this label. The failed attempt must use it up and must not leave a
    // cache entry that would pass for a finished download.
    content().FailNextDownloads(1, "Map_3");
    auto first = content().Download("Map_3");
    Frames(1);
    EXPECT_EQ(first->status(), RequestStatus::Failed);
    EXPECT_FALSE(content().IsCached("Map_3"));
    auto retry = content().Download("Map_3"); // the injected failure is used up
    Frames(1);
    EXPECT_TRUE(retry->succeeded());

    content().SetOffline(true);
    // The size question fails offline too, although the catalogue already declares 2000000 bytes
    // for Map_4.
    auto size = content().GetDownloadSize("Map_4");
    auto download = content().Download("Map_4");
    Frames(1);
    EXPECT_EQ(size->error(), "no connection");
    EXPECT_EQ(download->error(), "no connection");
    // Going offline during a download fails it at its end.
    content().SetOffline(false);
    content().SetDownloadDelay(1);
    auto cut = content().Download("Map_4");
    // The 1 s download runs 30 frames online and 30 offline. The connection is judged at the end,
    // so the first half does not save it, and nothing partial is cached.
    Frames(30);
    content().SetOffline(true);
    Frames(30);
    EXPECT_EQ(cut->error(), "no connection");
    EXPECT_FALSE(content().IsCached("Map_4"));
}

TEST_F(RemoteContentTest, ClearingTheCacheForgetsEveryDownload) {
    // The returned requests are dropped at once; the downloads must finish without a caller
    // holding on to them.
    content().Download("Map_3");
    content().Download("Map_4");
    Frames(1);
    EXPECT_TRUE(content().IsCached("Map_4"));
    EXPECT_TRUE(content().ClearCache());
    EXPECT_FALSE(content().IsCached("Map_3"));
    EXPECT_FALSE(content().IsCached("Map_4"));
    EXPECT_TRUE(content().ClearCache()); // nothing there: fine
}

TEST_F(RemoteContentTest, ScenesTemplatesSpritesAndTextByAddress) {
    // The scene and template are registered under the same names that serve as their addresses
    // below.
    engine.RegisterScene("MAP_3", [] { GameObject::Create("ground"); });
    engine.RegisterTemplate("b_05", [](GameObject* parent) { return GameObject::Create("b_05", parent); });
    SpriteLibrary::Current().Register("Icons/b_05.png", std::make_shared<Sprite>());

    auto scene = content().LoadScene("MAP_3", LoadSceneMode::Additive);
    // An address that nobody registered still gives a request, which fails on a later frame, so
    // callers have one path for errors.
    auto missingScene = content().LoadScene("MAP_99", LoadSceneMode::Additive);
    GameObject* parent = GameObject::Create("buildings");
    auto building = content().Instantiate("b_05", parent);
    auto missingTemplate = content().Instantiate("b_99", parent);
    GameObject* doomed = GameObject::Create("doomed");
    // The parent is destroyed between the call and the answer. The request has to fail, as an
    // instance could no longer be attached to it.
    auto orphan = content().Instantiate("b_05", doomed);
    Object::Destroy(doomed);
    auto sprite = content().LoadSprite("Icons/b_05.png");
    auto missingSprite = content().LoadSprite("Icons/none.png");
    auto text = content().LoadText("level_bundle_data");
    // False only if none of the four is done, so this one check covers them all within the calling
    // frame.
    EXPECT_FALSE(scene->isDone() || building->isDone() || sprite->isDone() || text->isDone());
    Frames(2);
    EXPECT_TRUE(scene->succeeded());
    EXPECT_NE(engine.GetSceneByName("MAP_3"), nullptr);
    EXPECT_EQ(missingScene->status(), RequestStatus::Failed);
    ASSERT_TRUE(building->succeeded());
    EXPECT_EQ(building->result().Get()->parent(), parent);
    EXPECT_EQ(missingTemplate->status(), RequestStatus::Failed);
    EXPECT_EQ(orphan->status(), RequestStatus::Failed);
    EXPECT_TRUE(sprite->succeeded());
    EXPECT_EQ(missingSprite->status(), RequestStatus::Failed);
    EXPECT_EQ(text->result(), "[]");

    auto unload = content().UnloadScene("MAP_3");
    // Unloading a scene that was never loaded is a failed request, not a silent success.
    auto notLoaded = content().UnloadScene("MAP_98");
    Frames(2);
    EXPECT_TRUE(unload->succeeded());
    EXPECT_EQ(engine.GetSceneByName("MAP_3"), nullptr);
    EXPECT_EQ(notLoaded->status(), RequestStatus::Failed);
}

TEST_F(RemoteContentTest, AssetLibrariesReadTheShippedContent) {
    // These files appear after the content root was set, so the libraries have to find them at the
    // time they are asked.
    std::filesystem::create_directories(root / "Skeletons");
    std::filesystem::create_directories(root / "Animators");
    std::filesystem::create_directories(root / "Audio");
    std::filesystem::create_directories(root / "Icons");
    std::ofstream(root / "Skeletons" / "cat.json") << R"({"animations": [{"name": "Idle", "duration": 2}]})";
    std::ofstream(root / "Animators" / "cat.json") << R"({"states": [{"name": "Idle"}]})";
    std::ofstream(root / "Audio" / "clips.json") << R"({"Audio/theme.ogg": 12.5})";
    // The second piece contains zero bytes, so its length is given; without the 16 the string
    // would end at the first zero and be empty.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) +
                            std::string("\0\0\0\x0dIHDR\0\0\0\x20\0\0\0\x10", 16) + std::string(5, '\0');
    // Binary mode keeps the line-end bytes in the signature as they are on platforms that
    // translate them in text mode.
    std::ofstream(root / "Icons" / "b_01.png", std::ios::binary) << png;
    EXPECT_DOUBLE_EQ(AnimationLibrary::Current().GetSkeleton("cat")->FindAnimation("Idle")->duration, 2);
    EXPECT_NE(AnimationLibrary::Current().GetController("cat"), nullptr);
    EXPECT_DOUBLE_EQ(AudioClipLibrary::Current().Load("Audio/theme.ogg")->length, 12.5);
    ASSERT_NE(SpriteLibrary::Current().Load("Icons/b_01.png"), nullptr);
    // The file stops after 29 bytes and holds no picture data, so 32 by 16 has to come from the
    // header alone.
    EXPECT_EQ(SpriteLibrary::Current().Load("Icons/b_01.png")->size, Vector2(32, 16));
}

} // namespace
