// The house-ad controller over real loopback HTTP: the configuration step after each login, campaign
// downloads into the house-ad folder, the stored slot table, the folder clean-up, refused names and
// addresses, and shows with their reports.
#include "HouseAdFixture.h"

#include "engine/net/Network.h"
#include "engine/scene/FindObjectsOfType.h"
#include "gameservices/ads/AdLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace vorntest {
namespace {

namespace fs = std::filesystem;

// Counts only regular files lying directly in the folder; subfolders are neither counted nor
// entered. The error_code form of is_directory turns a missing folder into 0 instead of an
// exception, so the count can be polled before the folder exists.
std::size_t FilesIn(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return 0;
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

// Creates the folder even when files is 0, and some tests call it just for that, because an
// ofstream does not create missing folders. The names run from old-0.png to old-(files-1).png.
void Fill(const fs::path& folder, int files) {
    fs::create_directories(folder);
    for (int i = 0; i < files; ++i)
        std::ofstream(folder / ("old-" + std::to_string(i) + ".png")) << "old";
}

// Reads in binary so the bytes compare exactly on every platform. A file that cannot be opened
// gives an empty string, so a missing creative shows up as a content mismatch.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AdInhouseControllerTest : public HouseAdFixture {
protected:
    // Waits until the stored table has this many filled slots.
    // Game time stands still while the downloads come in: no refresh is due meanwhile.
    bool StoredSlots(std::size_t filled) {
        // The count must match exactly, not merely be reached: a table that goes past the wanted
        // number keeps the wait going until it fails. A table that is not yet an object counts as
        // not ready.
        return AwaitUntil([&] {
            const ordered table = StoredTable();
            if (!table.is_object()) return false;
            std::size_t count = 0;
            for (const auto& [name, slot] : table.items())
                count += slot.is_null() ? 0 : 1;
            return count == filled;
        });
    }
};

// Nothing here calls LoadAds: the configuration step alone has to start the three loads. The
// numbers are the kinds on a portrait screen: 1 the icon, 4 the portrait interstitial, 6 the
// portrait video.
TEST_F(AdInhouseControllerTest, AFreshInstallFetchesTheIconInterstitialAndVideoOfTheOrientation) {
    ServeEveryKind();
    ServeConfig(60, true);
    MakeController();
    ASSERT_TRUE(StoredSlots(3));
    ASSERT_TRUE(Settled(backend.RequestCount()));

    std::vector<std::string> loads = LoadQueries(); // requested together, so they may arrive in any order
    std::sort(loads.begin(), loads.end());
    // Comparing the whole sorted list also catches a duplicate or a fourth request, which a search
    // for the three kinds would miss.
    EXPECT_EQ(loads, (std::vector<std::string>{"1", "4", "6"}));
    const ordered table = StoredTable();
    std::vector<std::string> order;
    for (const auto& [name, slot] : table.items())
        order.push_back(name);
    // The slots are compared in the order they are stored, so a reordered table fails even when
    // its contents are the same. Empty slots keep their key with a null value, which is why all
    // seven names appear after only three downloads.
    EXPECT_EQ(order, (std::vector<std::string>{"icon", "banner", "square", "adFullPortrait",
                                               "adFullLandscape", "videoPortrait", "videoLandscape"}));
    for (const char* empty : {"banner", "square", "adFullLandscape", "videoLandscape"})
        EXPECT_TRUE(table[empty].is_null()) << empty;
    // Both sides are compared as dumped text, so the order of the members inside an entry counts
    // as well as their values.
    EXPECT_EQ(table["adFullPortrait"].dump(), ordered({{"id", "camp-7"},
                                                       {"type", 4},
                                                       {"fileName", Name(4)},
                                                       {"urlRedirect", "https://store.example/app-4"},
                                                       {"filePath", (Folder() / Name(4)).string()}})
                                                  .dump());
    for (int kind : {1, 4, 6})
        EXPECT_EQ(Slurp(Folder() / Name(kind)), Bytes(kind)) << kind;
    EXPECT_EQ(FilesIn(Folder()), 3u);
}

// All seven loads are started without waiting between them, so no load may cancel another or
// overwrite its slot. One download per name shows that none was fetched twice.
TEST_F(AdInhouseControllerTest, EveryKindDownloadsAndIsOfferedInItsOrientation) {
    ServeEveryKind();
    auto* controller = MakeController(); // the fake's configuration asks for nothing
    for (int kind = 1; kind <= 7; ++kind)
        controller->LoadAds(static_cast<VornAdsType>(kind));
    ASSERT_TRUE(StoredSlots(7));
    for (int kind = 1; kind <= 7; ++kind)
        EXPECT_EQ(creatives.Downloads(Name(kind)), 1u) << kind;

    struct Case {
        int width, height;
        VornAdsType asked;
        int offered;
    };
    // For interstitials and videos the screen decides, not the kind asked for: AdFullLandscape on
    // 1080x1920 gives 4, and AdFullPortrait on 1920x1080 gives 5. A square 1080x1080 screen counts
    // as landscape, so a video request gives 7. Banner and Square come back as asked.
    const Case cases[] = {
        {1080, 1920, VornAdsType::AdFullLandscape, 4}, {1080, 1920, VornAdsType::VideoAdPortrait, 6},
        {1920, 1080, VornAdsType::AdFullPortrait, 5},  {1080, 1080, VornAdsType::VideoAdPortrait, 7},
        {1920, 1080, VornAdsType::Banner, 2},          {1920, 1080, VornAdsType::Square, 3},
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        const auto entry = controller->GetAdsData(c.asked);
        ASSERT_TRUE(entry) << c.width << "x" << c.height;
        EXPECT_EQ(static_cast<int>(entry->type), c.offered) << c.width << "x" << c.height;
    }
}

TEST_F(AdInhouseControllerTest, ALaterLoginFetchesNothingThatIsCached) {
    ServeEveryKind();
    ServeConfig(60, true);
    MakeController();
    ASSERT_TRUE(StoredSlots(3));
    ASSERT_TRUE(Settled(backend.RequestCount()));
    // Both totals are taken after the first fill has settled, so any later growth can only come
    // from the second login.
    const std::size_t loads = LoadQueries().size();
    const std::size_t downloads = creatives.RequestCount();

    // A relogin runs the configuration step again.
    const std::size_t configs = backend.RequestsTo("/ads/api/ads/config").size();
    ASSERT_TRUE(LogIn(client));
    // Waiting for a new configuration request proves that the step has really run again. Without
    // it, the unchanged totals below could pass simply because nothing had happened yet.
    ASSERT_TRUE(StepUntil([&] { return backend.RequestsTo("/ads/api/ads/config").size() > configs; }));
    ASSERT_TRUE(Settled(backend.RequestCount()));
    EXPECT_EQ(LoadQueries().size(), loads);
    EXPECT_EQ(creatives.RequestCount(), downloads);

    // A file of the table that has gone is asked for again; one still there is taken without download.
    fs::remove(Folder() / Name(4));
    ASSERT_TRUE(LogIn(client));
    // The second download is the one after the removal; the first came from the initial fill. The
    // last load query being 4, and the icon still standing at one download, show that only the
    // missing kind was fetched.
    ASSERT_TRUE(StepUntil([&] { return creatives.Downloads(Name(4)) == 2; }));
    ASSERT_TRUE(Settled(backend.RequestCount()));
    EXPECT_EQ(LoadQueries().back(), "4");
    EXPECT_EQ(creatives.Downloads(Name(1)), 1u);
}

TEST_F(AdInhouseControllerTest, AnItemWhoseFileIsPresentIsTakenWithoutDownload) {
    features.SetCampaign(Campaign({Item(1, Name(1))}));
    // Called with 0 files only to create the folder, since the ofstream on the next line would
    // otherwise fail silently and the creative would be downloaded after all.
    Fill(Folder(), 0);
    std::ofstream(Folder() / Name(1)) << "kept";
    auto* controller = MakeController();
    controller->LoadAds(VornAdsType::Icon);
    ASSERT_TRUE(StepUntil([&] { return controller->GetAdsData(VornAdsType::Icon).has_value(); }));
    EXPECT_EQ(creatives.Downloads(Name(1)), 0u);
    // The text on disk differs from what the server would send, so an overwrite would show here
    // even if the download count were wrong.
    EXPECT_EQ(Slurp(Folder() / Name(1)), "kept");
}

TEST_F(AdInhouseControllerTest, TheFolderIsEmptiedAtTheFileLimit) {
    struct Case {
        int limit, files;
        std::size_t left;
    };
    // The rule is all or nothing: with at least limit files the folder is emptied, below that
    // nothing is touched. So 60 of 60 leaves 0, while 59 of 60 leaves 59. A limit of 0 or -1 is
    // met by any count, so whatever is there goes.
    const Case cases[] = {{60, 60, 0}, {60, 59, 59}, {60, 61, 0}, {0, 1, 0}, {0, 0, 0}, {-1, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " / " + std::to_string(c.files));
        // Starts each case from a missing folder, so files left by the case before, such as the 59
        // that survive, do not add to the count.
        fs::remove_all(Folder());
        Fill(Folder(), c.files);
        AdInhouseController::RemoveFile(Folder().string(), c.limit);
        EXPECT_EQ(FilesIn(Folder()), c.left);
    }
    // A folder that does not exist is no error.
    fs::remove_all(Folder());
    AdInhouseController::RemoveFile(Folder().string(), 0);
    EXPECT_FALSE(fs::exists(Folder()));

    // Through the configuration step, before the table is read.
    Fill(Folder(), 5);
    // Five files against a limit of 5 is the boundary case again, this time reached by the
    // configuration step alone. With false as the second argument no first loads are asked for, so
    // no new creative can land in the folder and hide the clean-up.
    ServeConfig(5, false);
    MakeController();
    ASSERT_TRUE(StepUntil([&] { return FilesIn(Folder()) == 0; }));
}

TEST_F(AdInhouseControllerTest, NamesThatAreNotPlainFileNamesAreSkipped) {
    const std::vector<std::string> refused = {"../x", "..\\x", "a/b.png", "a\\b.png",
                                              "..",   ".",     "",        "/etc/x"};
    std::vector<json> items;
    for (const std::string& name : refused) {
        // Each item is built as a valid one and only its name is replaced, so the name is the sole
        // reason it can be refused.
        json item = Item(4, "served.png");
        item["name"] = name;
        items.push_back(item);
    }
    // The usable item stands last on purpose: the controller must pass over all eight refused ones
    // and go on, rather than give up on the campaign at the first bad name.
    items.push_back(Item(4, "good.png"));
    features.SetCampaign(Campaign(items));
    auto* controller = MakeController();
    controller->LoadAds(VornAdsType::AdFullPortrait);
    ASSERT_TRUE(StepUntil([&] { return controller->GetAdsData(VornAdsType::AdFullPortrait).has_value(); }));
    ASSERT_TRUE(Settled(backend.RequestCount()));

    EXPECT_EQ(controller->GetAdsData(VornAdsType::AdFullPortrait)->fileName, "good.png");
    EXPECT_EQ(creatives.RequestCount(), 1u) << "nothing was fetched for a refused name";
    // This is where "../x" would end up if it were joined to the folder unchecked.
    EXPECT_FALSE(fs::exists(Folder().parent_path() / "x"));
    EXPECT_EQ(FilesIn(Folder()), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is not a plain file name"),
              static_cast<int>(refused.size()));
}

TEST_F(AdInhouseControllerTest, DownloadsAreHttpsOnlyAndCapped) {
    // Addresses: https anywhere, plain http only to loopback while the client allows it.
    struct Case {
        const char* url;
        bool allowed;
    };
    // Beyond the scheme, the refused https rows cover user information before the host, an empty
    // host and a blank in the path. The last row has no scheme at all.
    const Case cases[] = {
        {"https://cdn.example/a.png", true}, {"http://127.0.0.1:9/a.png", true},
        {"http://cdn.example/a.png", false}, {"ftp://cdn.example/a.png", false},
        {"file:///etc/passwd", false},       {"https://user@cdn.example/a.png", false},
        {"https:///a.png", false},           {"https://cdn.example/a b.png", false},
        {"cdn.example/a.png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vorn::Ads::AdLinks::IsCreativeUrl(c.url), c.allowed) << c.url;
    Vorn::DomainHelper::SetAllowLoopbackHttp(false);
    EXPECT_FALSE(Vorn::Ads::AdLinks::IsCreativeUrl("http://127.0.0.1:9/a.png"));
    // The switch is static and outlives the check above, so it is turned on again before the
    // controller fetches from the loopback server below.
    Vorn::DomainHelper::SetAllowLoopbackHttp(true);

    // A refused address is never sent; a reply over the cap leaves no file and an empty slot.
    json plain = Item(6, "plain.mp4");
    plain["url"] = "http://cdn.example/plain.mp4";
    creatives.AddLargeFile("big.mp4", 4096 * 8);
    json big = Item(7, "big.mp4");
    creatives.AddLargeFile("big.mp4", 4096 * 8);
    features.SetCampaign(Campaign({plain, big}));
    auto* controller = MakeController();
    // The cap of 10000 lies below the 4096 * 8 = 32768 given for big.mp4, so that download has to
    // fail. It is set before the loads start.
    controller->maxCreativeBytes = 10000;
    controller->LoadAds(VornAdsType::VideoAdPortrait);
    controller->LoadAds(VornAdsType::VideoAdLandscape);
    // The two loads run side by side: each outcome is waited for.
    ASSERT_TRUE(StepUntil([&] {
        return log.Contains("House-ad download of big.mp4 failed") &&
               log.Contains("House-ad download refused: \"http://cdn.example/plain.mp4\"");
    }));
    EXPECT_FALSE(fs::exists(Folder() / "big.mp4"));
    EXPECT_FALSE(fs::exists(Folder() / "plain.mp4"));
    EXPECT_EQ(creatives.Downloads("plain.mp4"), 0u);
    // The lookup follows the screen. On a portrait screen a request for the landscape video would
    // look in the portrait slot and say nothing about big.mp4.
    engine::Screen::SetSize(1920, 1080);
    EXPECT_FALSE(controller->GetAdsData(VornAdsType::VideoAdLandscape));
}

TEST_F(AdInhouseControllerTest, AShowIsReportedAndTheKindIsFetchedAgain) {
    ServeEveryKind();
    auto* controller = MakeController();
    controller->LoadAds(VornAdsType::AdFullPortrait);
    ASSERT_TRUE(StoredSlots(1));

    std::vector<std::string> opened;
    AdInhouseController::OnAdOpenedEvent.Subscribe(
        [&](const auto& data) { opened.push_back(data.fileName); });
    std::vector<std::string> shown;
    controller->OnShowInterstitialAd([&](const auto& data) { shown.push_back(data.filePath); });
    // Checked with no frame stepped in between: the view callback and the opened event both run
    // inside the call.
    EXPECT_EQ(shown, (std::vector<std::string>{(Folder() / Name(4)).string()}));
    EXPECT_EQ(opened, (std::vector<std::string>{Name(4)}));
    EXPECT_FALSE(controller->GetAdsData(VornAdsType::AdFullPortrait)) << "a creative shows once per fill";

    // Two load queries are expected: the first from LoadAds above, the second sent because the
    // show emptied the slot.
    ASSERT_TRUE(StepUntil([&] { return Reports().size() == 1 && LoadQueries().size() == 2; }));
    EXPECT_EQ(Reports()[0].dump(), R"({"campId":"camp-7","act":1,"type":4})");
    // The file is there, so the new campaign fills the slot without a download.
    ASSERT_TRUE(StepUntil([&] { return controller->GetAdsData(VornAdsType::AdFullPortrait).has_value(); }));
    EXPECT_EQ(creatives.Downloads(Name(4)), 1u);
}

// The failure is raised inside the call, and the view callback does not run. The single load query
// comes from the show itself, since the test asks for no load, and no report goes out because
// nothing was shown.
TEST_F(AdInhouseControllerTest, AShowWithNothingCachedOnlyRaisesTheLoadFailure) {
    features.SetCampaign(Campaign({}));
    auto* controller = MakeController();
    std::vector<std::string> failures;
    AdInhouseController::OnAdLoadFailEvent.Subscribe(
        [&](const std::exception& e) { failures.push_back(e.what()); });
    int views = 0;
    controller->OnShowInterstitialAd([&](const auto&) { ++views; });
    EXPECT_EQ(failures, (std::vector<std::string>{"Load Ad AdFullPortrait failed"}));
    EXPECT_EQ(views, 0);
    ASSERT_TRUE(StepUntil([&] { return LoadQueries().size() == 1; }));
    ASSERT_TRUE(Settled(backend.RequestCount()));
    EXPECT_EQ(LoadQueries()[0], "4");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AdInhouseControllerTest, AViewThatFailsToOpenIsReportedAsAFailedOpeningAndStillCounted) {
    ServeEveryKind();
    auto* controller = MakeController();
    controller->LoadAds(VornAdsType::AdFullPortrait);
    ASSERT_TRUE(StoredSlots(1));
    // The template is changed only after the creative is cached, so the slot is ready and opening
    // the view is the one step that can fail.
    controller->verticalInterstitialAdsTemplate = "NoSuchTemplate";
    std::vector<std::string> failures;
    AdInhouseController::OnAdOpenFailEvent.Subscribe([&](const auto& data, const std::exception& e) {
        failures.push_back(data.fileName + ": " + e.what());
    });
    controller->ShowInterstitial([] {});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], Name(4) + ": No interstitial view template \"NoSuchTemplate\"");
    ASSERT_TRUE(StepUntil([&] { return Reports().size() == 1; }));
}

TEST_F(AdInhouseControllerTest, WithoutNetworkNothingIsReady) {
    ServeEveryKind();
    auto* controller = MakeController();
    controller->LoadAds(VornAdsType::AdFullPortrait);
    controller->LoadAds(VornAdsType::VideoAdPortrait);
    controller->LoadAds(VornAdsType::Banner);
    ASSERT_TRUE(StoredSlots(3));
    EXPECT_TRUE(controller->IsInterstitialAdsReady());
    EXPECT_TRUE(controller->IsVideoRewardAdsReady());
    EXPECT_TRUE(controller->IsBannerAdsReady());
    // The three slots stay filled and their files stay on disk, so reachability is the only thing
    // that can change the answers below. The override ends with the scope.
    engine::ScopedNetworkReachability offline(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(controller->IsInterstitialAdsReady());
    EXPECT_FALSE(controller->IsVideoRewardAdsReady());
    EXPECT_FALSE(controller->IsBannerAdsReady());
}

TEST_F(AdInhouseControllerTest, AnUnreadableTableIsLoggedAndTheCurrentOneKept) {
    ServeEveryKind();
    auto* controller = MakeController();
    controller->LoadAds(VornAdsType::Icon);
    ASSERT_TRUE(StoredSlots(1));
    // Writes over the stored text behind the controller's back. Its table in memory still holds
    // the icon, and the failed read must not replace that with an empty one, which the last check
    // confirms.
    engine::PlayerPrefs::SetString("vorn_ads_inhouse", "{not json");
    controller->LoadVornAdsData();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "House-ad table \"vorn_ads_inhouse\" unreadable"), 1);
    EXPECT_TRUE(controller->GetAdsData(VornAdsType::Icon));
}

TEST_F(AdInhouseControllerTest, ASecondControllerRemovesItself) {
    auto* first = MakeController("First");
    auto* second = MakeController("Second");
    // The first controller stays the instance. The second pointer is kept but not followed,
    // because the object behind it may already be gone.
    EXPECT_EQ(AdInhouseController::Instance(), first);
    EXPECT_EQ(engine.FindObjectsOfType<AdInhouseController>().size(), 1u);
    (void)second;
}

} // namespace
} // namespace vorntest
