// The house-ad provider over the loopback campaign server: its start, which campaigns it downloads again,
// what it keeps when the server fails, readiness, the creatives it never offers, the shown and clicked
// reports, and the links a tap may open.
#include "HouseAdsFixture.h"

#include "engine/net/Network.h"
#include "engine/serial/JsonRecord.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace game;
using namespace housetest;

namespace {

using HouseAdsProviderTest = HouseAdsFixture;

// Each provider test prepares the server's reply and perhaps some saved files, starts the
// provider, and then compares three sides: what the server was asked for, what lies in the data
// folder, and what the provider says it can offer. Tests that need a second start destroy the
// provider and run a frame in between, either keeping the data folder to see what carries over or
// taking a fresh one for each case. The link test at the end calls static functions and creates no
// provider.
TEST_F(HouseAdsProviderTest, StartsAfterFourSecondsAsksForItsAppAndCachesTheReplyAndItsCreatives) {
    server.SetCampaigns(Reply({Campaign("A", 5, {Element("5", "a-land.png"), Element("7", "a-video.mp4")})}));
    Make();
    // Emptied after Make() but before the first frame, so the start already sees them empty and
    // logs both warnings.
    provider->trovAppKey.clear();
    provider->androidPackageName.clear();
    engine.RunSeconds(3.9);
    Frames(1);
    EXPECT_TRUE(server.CampaignRequests().empty()) << "nothing is asked before 4 s of real time";
    EXPECT_TRUE(log.Contains(PelkAdsController::NO_APP_KEY));
    EXPECT_TRUE(log.Contains(PelkAdsController::NO_PACKAGE_NAME));
    // 3.9 s and one frame came before, so this crosses the 4-second mark.
    engine.RunSeconds(0.2);
    Settle();

    const auto requests = server.CampaignRequests();
    ASSERT_EQ(requests.size(), 1u) << "the missing key and package name do not stop the start";
    // The emptied key is still sent, as an empty appId parameter.
    EXPECT_EQ(requests[0].query, "appId=&os=2");
    EXPECT_EQ(server.Downloads("a-land.png"), 1u);
    EXPECT_EQ(server.Downloads("a-video.mp4"), 1u);
    EXPECT_EQ(engine::DataFolder::ReadAll("a-land.png"), FakeCampaignServer::PngBytes());

    // The file is the one-string stream of the reply's record, read back whole.
    const auto stream = engine::DataFolder::ReadAll(PelkAdsController::DATA_FILE);
    // Stops the test here, since the next line dereferences the optional.
    ASSERT_TRUE(stream);
    const auto text = engine::Nrbf::ReadString(*stream);
    ASSERT_TRUE(text);
    const json saved = json::parse(*text);
    EXPECT_EQ(saved["result"][0]["id"], "A");
    EXPECT_EQ(saved["result"][0]["time"], 5);
    EXPECT_EQ(saved["result"][0]["arrImages"][1]["name"], "a-video.mp4");
    EXPECT_EQ(provider->CampaignCount(), 1u);
    EXPECT_EQ(provider->AvailableCreatives(), 2u);
    EXPECT_TRUE(provider->IsInterstitialAdsReady());
    EXPECT_TRUE(provider->IsVideoRewardAdsReady());

    // Loading on demand does nothing useful for this provider: the two calls leave two errors in
    // the log.
    provider->LoadInterstitial();
    provider->LoadRewardedVideo();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "not supported"), 2);
}

TEST_F(HouseAdsProviderTest, ACampaignIsDownloadedAgainOnlyWhenItsTimeChangedOrAFileIsMissing) {
    struct Case {
        const char* what;
        std::int64_t savedTime;
        std::int64_t replyTime;
        bool removeOne;
        // How many creative files the server must have been asked for after the start.
        std::size_t downloads;
    };
    const Case cases[] = {
        {"the same id and time, every file there", 5, 5, false, 0},
        {"a newer time: every creative again", 5, 6, false, 2},
        {"the same time with a file gone: every creative again", 5, 5, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases must not share files: a creative left by one case would count as cached in the
        // next.
        testsupport::TempDataFolder fresh;
        // A server of its own starts each case with its download counts at zero; the hosts are
        // pointed at it below, and the fixture's destructor resets them at the end.
        FakeCampaignServer campaigns;
        ASSERT_EQ(ServiceHosts::ApplyText(campaigns.HostsJson()), std::nullopt);
        // The fixture's Element() would register the file with the fixture's server, whose
        // addresses are not the ones used here.
        const auto element = [&campaigns](const char* type, const char* name) {
            campaigns.AddFile(name, FakeCampaignServer::PngBytes());
            return json{{"type", type}, {"url", campaigns.FileUrl(name)}, {"name", name}};
        };
        // The saved list and the reply share these elements, so only the time and the missing file
        // can cause a download.
        const std::vector<json> elements = {element("5", "a1.png"), element("4", "a2.png")};
        WriteSaved(Reply({Campaign("A", c.savedTime, elements)}));
        WriteCreative("a1.png", "5");
        // In the last case the saved list names a2.png but the file is absent. That makes the
        // whole campaign stale, so a1.png is fetched again as well and the count is 2, not 1.
        if (!c.removeOne) WriteCreative("a2.png", "4");
        campaigns.SetCampaigns(Reply({Campaign("A", c.replyTime, elements)}));

        Started();
        EXPECT_EQ(campaigns.CampaignRequests().size(), 1u);
        EXPECT_EQ(campaigns.FileDownloads(), c.downloads);
        EXPECT_EQ(provider->AvailableCreatives(), 2u);
        // The old provider goes while its folder and server still exist; the frame lets the
        // destruction take effect before the next case.
        engine::Object::Destroy(provider->gameObject());
        Frames(1);
    }
}

TEST_F(HouseAdsProviderTest, AFailedOrUnreadableReplyKeepsTheSavedListServing) {
    // Three ways to fail: an error status, JSON cut off in the middle, and valid JSON without a
    // "result".
    const std::vector<std::pair<const char*, std::string>> replies = {
        {"a server error", "oops"},
        {"text that is not JSON", "{\"result\": ["},
        {"no list", R"({"code":3})"}};
    for (std::size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(replies[i].first);
        testsupport::TempDataFolder fresh;
        // Kept as text so that the file can be compared character by character afterwards.
        const std::string savedText = Reply({Campaign("A", 5, {Element("5", "a.png")})});
        WriteSaved(savedText);
        WriteCreative("a.png", "5");
        // Only the first case fails by its status; the other two answer 200 and must be refused
        // for their content.
        server.SetCampaigns(replies[i].second, i == 0 ? 500 : 200);
        Started();
        EXPECT_EQ(server.FileDownloads(), 0u);
        EXPECT_TRUE(provider->IsInterstitialAdsReady()) << "the loaded list stays in use";
        EXPECT_EQ(engine::Nrbf::ReadString(*engine::DataFolder::ReadAll(PelkAdsController::DATA_FILE)),
                  savedText)
            << "nothing is written";
        engine::Object::Destroy(provider->gameObject());
        Frames(1);
        // The server is shared by the cases, unlike the folder, so its recorded requests are
        // dropped before the next one.
        server.server().ClearRequests();
    }
}

TEST_F(HouseAdsProviderTest, AnUnreadableSavedFileIsLoggedAndTakenAsEmpty) {
    ASSERT_TRUE(engine::DataFolder::Write(PelkAdsController::DATA_FILE, "not a stream"));
    // The picture is present, but without a readable list no campaign names it, so it must not
    // make the provider ready.
    WriteCreative("a.png", "5");
    // The fetch has to fail as well, otherwise a new list would replace the unreadable file and
    // hide how it was handled.
    server.SetCampaigns("down", 503);
    Started();
    EXPECT_EQ(provider->CampaignCount(), 0u);
    EXPECT_FALSE(provider->IsInterstitialAdsReady());
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2) << "the file's reason and the fetch's";
    // Neither the failed read nor the failed fetch touches the file.
    EXPECT_EQ(engine::DataFolder::ReadAll(PelkAdsController::DATA_FILE), "not a stream");
}

TEST_F(HouseAdsProviderTest, AnEmptyListOffersNothingThoughOldFilesRemain) {
    WriteSaved(Reply({Campaign("A", 5, {Element("5", "a.png"), Element("6", "a.mp4")})}));
    WriteCreative("a.png", "5");
    WriteCreative("a.mp4", "6");
    // Unlike a reply without a list, an empty list is a proper answer and takes the place of the
    // saved one.
    server.SetCampaigns(Reply({}));
    Started();
    EXPECT_EQ(provider->CampaignCount(), 0u);
    EXPECT_FALSE(provider->IsInterstitialAdsReady());
    EXPECT_FALSE(provider->IsVideoRewardAdsReady());
    EXPECT_TRUE(engine::DataFolder::Exists("a.png")) << "files of campaigns that left are kept";
    provider->ShowInterstitial();
    // With nothing to offer, neither callback may run; either one would fail the test.
    provider->ShowVideoAds([] { FAIL(); }, [] { FAIL(); });
    Frames(1);
    EXPECT_TRUE(Views<PelkInterstitialAds>().empty());
    EXPECT_TRUE(Views<PelkVideoAds>().empty());
    EXPECT_TRUE(server.Reports().empty());
}

TEST_F(HouseAdsProviderTest, NothingIsReadyWithoutReachabilityOrWithoutAHost) {
    server.SetCampaigns(Reply({Campaign("A", 5, {Element("4", "a.png"), Element("6", "a.mp4")})}));
    Started();
    ASSERT_TRUE(provider->IsInterstitialAdsReady());
    {
        // Lasts to the end of this block; the reachability from before then returns.
        engine::ScopedNetworkReachability offline(engine::NetworkReachability::NotReachable);
        EXPECT_FALSE(provider->IsInterstitialAdsReady()) << "the files are there but the device is offline";
        EXPECT_FALSE(provider->IsVideoRewardAdsReady());
    }
    engine::Object::Destroy(provider->gameObject());
    Frames(1);
    // Leaves only the requests of the second start to be counted below.
    server.server().ClearRequests();

    ServiceHosts::ResetToBuildSettings();
    // The wait inside still ends, because a start without a host counts as fetched although
    // nothing was sent.
    Started();
    EXPECT_TRUE(server.CampaignRequests().empty()) << "without a host nothing is asked";
    // The list and both files come from the first start, whose data folder is still in use. So
    // readiness asks for more than files: the device must be reachable and a host must be set.
    EXPECT_EQ(provider->AvailableCreatives(), 2u);
    EXPECT_FALSE(provider->IsInterstitialAdsReady());
    EXPECT_FALSE(provider->IsVideoRewardAdsReady());
}

TEST_F(HouseAdsProviderTest, CreativesWithUnsafeNamesAddressesOrContentAreNeverOffered) {
    // Starts with the bytes of a valid picture, so its length, over 4096 bytes against the limit
    // of 1024 set below, is what rules it out.
    server.AddFile("big.png", FakeCampaignServer::PngBytes() + std::string(4096, 'x'));
    // Each type "5" and type "7" entry has something wrong with it, and the single type "4"
    // picture is sound. The checks by type further down therefore show that one bad creative does
    // not take the good one of the same campaign with it.
    const std::vector<json> elements = {
        Element("5", "../x.png"),
        Element("5", "a/b.png"),
        Element("5", "data.dat"),
        json{{"type", "5"}, {"url", "http://example.com/plain.png"}, {"name", "plain.png"}},
        json{{"type", "5"}, {"url", server.FileUrl("big.png")}, {"name", "big.png"}},
        Element("5", "text.png", "just some text"),
        Element("7", "still.mp4", FakeCampaignServer::PngBytes()),
        Element("4", "good.png"),
    };
    server.SetCampaigns(Reply({Campaign("A", 1, elements)}));
    // Not Started(), because the size limit has to be lowered before the downloads begin.
    Make();
    provider->maxCreativeBytes = 1024;
    engine.RunSeconds(4.1);
    Settle();

    // The counts cannot be negative, so a sum of 0 means that none of the three was requested:
    // these names are refused before any download, although the server has a picture for each.
    EXPECT_EQ(server.Downloads("../x.png") + server.Downloads("a/b.png") + server.Downloads("data.dat"), 0u);
    EXPECT_FALSE(engine::DataFolder::Exists("plain.png"));
    EXPECT_FALSE(engine::DataFolder::Exists("big.png"));
    EXPECT_FALSE(engine::DataFolder::Exists("text.png")) << "a file that does not decode is not kept";
    EXPECT_FALSE(engine::DataFolder::Exists("still.mp4"));
    EXPECT_FALSE(engine::DataFolder::Exists("data.dat"));
    const auto offered = provider->GetAdsElementWithType("5");
    EXPECT_TRUE(offered.empty());
    ASSERT_EQ(provider->GetAdsElementWithType("4").size(), 1u);
    EXPECT_FALSE(provider->IsVideoRewardAdsReady());

    // A file put there by other means is judged the same way.
    ASSERT_TRUE(engine::DataFolder::Write("still.mp4", "no video"));
    // The name now exists in the folder and matches the type "7" element, yet its content is no
    // video, so existence alone is not enough. Only good.png is left in the count below.
    EXPECT_FALSE(provider->IsVideoRewardAdsReady());
    EXPECT_EQ(provider->AvailableCreatives(), 1u);
}

TEST_F(HouseAdsProviderTest, AWriteFailureIsLoggedAndTheCreativeStaysUnavailable) {
    server.SetCampaigns(Reply({Campaign("A", 1, {Element("5", "a.png")})}));
    Make();
    engine.RunSeconds(4.1);
    // Waits for the list only. Settle() would also wait for the creative, and then it would be too
    // late to block its file name.
    ASSERT_TRUE(testsupport::AwaitUntil(engine, [this] { return provider->HasFetched(); }));
    // The list is written before the downloads start; the creative's own write is made to fail.
    std::filesystem::create_directory(folder.path() / "a.png");
    // A download whose write fails still counts as finished, otherwise this wait would run out.
    Settle();
    EXPECT_TRUE(log.Contains(PelkAdsController::CACHE_FAILED));
    EXPECT_FALSE(provider->IsInterstitialAdsReady());
}

TEST_F(HouseAdsProviderTest, AFailedDownloadIsLoggedAndTheNextStartFetchesIt) {
    // Built by hand and not with Element(), which would also register the file; the server knows
    // no late.png yet and answers 404.
    const json missing = {{"type", "5"}, {"url", server.FileUrl("late.png")}, {"name", "late.png"}};
    // The missing file comes first, so the arrival of early.png shows that a failure does not stop
    // the rest.
    server.SetCampaigns(Reply({Campaign("A", 1, {missing, Element("4", "early.png")})}));
    Started();
    EXPECT_TRUE(log.Contains("404")) << "the error reply is logged";
    EXPECT_EQ(server.Downloads("early.png"), 1u) << "the next creative is still downloaded";
    EXPECT_TRUE(provider->GetAdsElementWithType("5").empty());
    engine::Object::Destroy(provider->gameObject());
    Frames(1);

    // The campaign is not cached, so the next start downloads all of it although its time is the same.
    server.AddFile("late.png", FakeCampaignServer::PngBytes());
    Started();
    // The first start's 404 counts as one request and this start's success as the second.
    EXPECT_EQ(server.Downloads("late.png"), 2u);
    // Fetched again although its file was already there, because the campaign is renewed as a
    // whole.
    EXPECT_EQ(server.Downloads("early.png"), 2u);
    EXPECT_EQ(provider->GetAdsElementWithType("5").size(), 1u);
}

TEST_F(HouseAdsProviderTest, OnlyLandscapePicturesCachedEveryShowUsesTheLandscapeViewAndIsReported) {
    // Both campaigns have a type "5" picture and neither has a type "4" one, so whichever is
    // picked, the landscape view must be used.
    server.SetCampaigns(Reply({Campaign("A", 1, {Element("5", "a1.png"), Element("6", "a.mp4")}),
                               Campaign("B", 2, {Element("5", "b1.png")})}));
    Started();
    // Which campaign is shown is left open, so several shows are made; one alone could pass by
    // chance.
    for (int show = 0; show < 6; ++show) {
        provider->ShowInterstitial();
        // Already set when ShowInterstitial() returns; the check guards the dereference that
        // follows.
        ASSERT_TRUE(provider->adsData);
        EXPECT_EQ(provider->adsData->type, "5");
    }
    Frames(1);
    const auto views = Views<PelkInterstitialAds>();
    // No view is closed in between, so all six are still open.
    ASSERT_EQ(views.size(), 6u);
    for (const auto* view : views)
        EXPECT_EQ(view->gameObject()->name(), LANDSCAPE_PICTURE);
    AwaitReports(6);
    // The ordered type keeps the keys as they were sent. The plain json type sorts them, and the
    // comparison of the order below would then say nothing about the report.
    const auto first = nlohmann::ordered_json::parse(server.Reports()[0]);
    std::vector<std::string> keys;
    for (const auto& item : first.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"appId", "deviceId", "campId", "os", "act", "type"}));
    EXPECT_EQ(first["appId"], "app-key");
    EXPECT_FALSE(first["deviceId"].get<std::string>().empty());
    EXPECT_TRUE(first["campId"] == "A" || first["campId"] == "B");
    EXPECT_EQ(first["os"], 2);
    EXPECT_EQ(first["act"], 1);
    // Sent as a number, although the list carries the type as the string "5".
    EXPECT_EQ(first["type"], 5);
    EXPECT_EQ(server.server().RequestsTo(FakeCampaignServer::REPORTS)[0].Header("Content-Type"),
              "application/json");
    // The server records a report before the provider has its answer, so the logged status needs a
    // wait of its own.
    ASSERT_TRUE(testsupport::AwaitUntil(engine, [this] { return log.Contains("Status Code: 200"); }));

    // The offered copy carries its campaign's link, package and id.
    const auto video = provider->GetAdsElementWithType("6");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].id, "A");
    EXPECT_EQ(video[0].pknId, "com.example.A");
    EXPECT_EQ(video[0].targetUrl, "https://store.example/A");
}

TEST_F(HouseAdsProviderTest, ATapOpensOnlyHttpsAndStoreLinks) {
    // The plain http link is refused even though the fixture allows plain HTTP for requests: that
    // switch has no say in what a tap may open.
    const std::vector<std::pair<std::string, bool>> links = {
        {"https://store.example/app", true}, {"market://details?id=com.example", true},
        {"http://store.example/app", false}, {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},       {"", false}};
    for (const auto& [url, opens] : links) {
        SCOPED_TRACE(url);
        // Forgets the previous link, so the count below is 0 or 1 for this one alone.
        engine::UrlOpener::Clear();
        PelkAdsController::OpenTarget(url);
        EXPECT_EQ(engine::UrlOpener::Opened().size(), opens ? 1u : 0u);
        // The question and the action must agree, so that a link reported as openable is one that
        // really opens.
        EXPECT_EQ(PelkAdsController::CanOpenTarget(url), opens);
    }
}

} // namespace
