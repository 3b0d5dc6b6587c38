// The ads server calls over real loopback HTTP with their fallbacks, the creative records and their
// house-ad paths, and the store of seven slots with its orientation rule and stored form.
#include "FeatureFixture.h"

#include "engine/base/Log.h"
#include "engine/scene/Screen.h"
#include "engine/serial/JsonRecord.h"
#include "gameservices/ads/ActionAdsData.h"
#include "gameservices/ads/AdsItem.h"
#include "gameservices/ads/Campaign.h"
#include "gameservices/ads/VornAds.h"
#include "gameservices/ads/VornAdsStore.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vorntest {
namespace {

using testsupport::FakeFeatureServices;
using testsupport::LoopbackReply;
using testsupport::RouteFault;
using Vorn::VornAds;
using Vorn::Models::ActionAdsData;
using Vorn::Models::AdsItem;
using Vorn::Models::AdSourceType;
using Vorn::Models::Campaign;
using Vorn::Models::VornAdsData;
using Vorn::Models::VornAdsStore;
using Vorn::Models::VornAdsType;

// Creates the missing parent folders first, since the stream cannot. An existing file is
// overwritten.
void Touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "creative";
}

class AdsServerTest : public FeatureFixture {
protected:
    void SetUp() override { SetUpClient(); }
};

// The served values, 30 and false, differ in both members from the default, 60 and true, so each
// check tells which of the two arrived.
TEST_F(AdsServerTest, TheConfigurationArrivesOrTheDefaultDoes) {
    std::vector<VornAds::AdsConfig> delivered;
    VornAds::GetConfig([&](const VornAds::AdsConfig& c) { delivered.push_back(c); });
    ASSERT_TRUE(StepUntil([&] { return !delivered.empty(); }));
    EXPECT_EQ(delivered[0].fileLimitCount, 30);
    EXPECT_FALSE(delivered[0].enableFirstRequestAds);

    // Three kinds of failure: an error status, a successful reply with an empty body, and one
    // whose body is not JSON. All of them must lead to the default, not to an error or to silence.
    const LoopbackReply failures[] = {LoopbackReply::Json(R"({"StatusCode":500,"Message":"down"})", 500),
                                      LoopbackReply::Json(""), LoopbackReply::Json("oops")};
    for (const LoopbackReply& failure : failures) {
        SCOPED_TRACE(failure.body);
        features.Override("GET", "/ads/api/ads/config", failure);
        delivered.clear();
        VornAds::GetConfig([&](const VornAds::AdsConfig& c) { delivered.push_back(c); });
        ASSERT_TRUE(StepUntil([&] { return !delivered.empty(); }));
        // Waits on after the first delivery, so that a second one, say the default following a
        // real answer, would still be counted below.
        ASSERT_TRUE(Settled(backend.RequestCount()));
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(delivered[0].fileLimitCount, 60);
        EXPECT_TRUE(delivered[0].enableFirstRequestAds);
    }
}

// An exception from the callback is handled like a failed request, so the callback runs again with
// the default: first 30, then 60. It throws the second time too, and the list of exactly two shows
// that this starts no further round.
TEST_F(AdsServerTest, ACallbackThatFailsOnTheConfigurationGetsTheDefaultOnce) {
    std::vector<int> limits;
    VornAds::GetConfig([&](const VornAds::AdsConfig& c) {
        limits.push_back(c.fileLimitCount);
        throw std::runtime_error("cannot use it");
    });
    ASSERT_TRUE(StepUntil([&] { return limits.size() >= 2; }));
    ASSERT_TRUE(Settled(backend.RequestCount()));
    EXPECT_EQ(limits, (std::vector<int>{30, 60}));
}

TEST_F(AdsServerTest, CampaignsCarryOneCreativeOfEachKind) {
    // The outer optional tells whether the callback has run, the inner one whether it brought a
    // campaign. A single optional could not tell "not yet" from "nothing came".
    std::optional<std::optional<Campaign>> campaign;
    VornAds::RequestAdsCampaign([&](const auto& c) { campaign = c; }, {});
    ASSERT_TRUE(StepUntil([&] { return campaign.has_value(); }));
    ASSERT_TRUE(campaign->has_value());
    EXPECT_EQ((**campaign).id, FakeFeatureServices::CAMPAIGN);
    EXPECT_EQ((**campaign).pknId, "com.example.other");
    ASSERT_EQ((**campaign).ads.size(), 7u);
    // Index 3 holds kind 4: the creatives arrive in kind order, and kinds count from 1.
    EXPECT_EQ((**campaign).ads[3].type, 4);
    EXPECT_EQ((**campaign).ads[3].name, "creative-4.png");

    campaign.reset();
    VornAds::LoadAds(VornAdsType::VideoAdLandscape, [&](const auto& c) { campaign = c; }, {});
    ASSERT_TRUE(StepUntil([&] { return campaign.has_value(); }));
    ASSERT_EQ((**campaign).ads.size(), 1u);
    EXPECT_EQ((**campaign).ads[0].type, 7);
    const auto loads = backend.RequestsTo("/ads/api/ads/load");
    // Only the LoadAds call reaches this route. The campaign request above must go elsewhere, or
    // two entries would be found.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].query, "type=7");
    EXPECT_EQ(loads[0].Header("Authorization"), "Bearer " + client->vornToken());
}

TEST_F(AdsServerTest, InteractionReportsAreJsonInDeclaredOrder) {
    CallOutcome report;
    VornAds::ActionAds(ActionAdsData::AdsActionType::Click, VornAdsType::Banner, "camp-1", report.Success(),
                       report.Error());
    ASSERT_TRUE(Done(report));
    EXPECT_EQ(report.successes, 1) << "any text reply completes";
    const auto requests = backend.RequestsTo("/ads/api/ads/interact");
    ASSERT_EQ(requests.size(), 1u);
    // Compared as raw text, so the member order is part of the contract. The click is sent as act
    // 2 and the banner as type 2.
    EXPECT_EQ(requests[0].body, R"({"campId":"camp-1","act":2,"type":2})");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
}

TEST_F(AdsServerTest, TheAdSourceIsTheReplysNumberAndOutHouseOnAnyFailure) {
    struct Case {
        LoopbackReply reply;
        std::int32_t source;
    };
    // The number is passed on without a range check: 7 comes back as 7 although it is neither of
    // the two named sources. Blanks around it are ignored, so " 0 " is 0. Text, an empty body and
    // error statuses all give 1, which is OutHouse.
    const Case cases[] = {{LoopbackReply::Text("0"), 0},
                          {LoopbackReply::Text("1"), 1},
                          {LoopbackReply::Text("7"), 7},
                          {LoopbackReply::Text(" 0 "), 0},
                          {LoopbackReply::Text("house"), 1},
                          {LoopbackReply::Text(""), 1},
                          {LoopbackReply::Json(R"({"StatusCode":500,"Message":"x"})", 500), 1},
                          {LoopbackReply::Json(R"({"StatusCode":404,"Message":"x"})", 404), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body + " " + std::to_string(c.reply.status));
        features.SetAdSourceReply(c.reply);
        std::optional<AdSourceType> source;
        VornAds::GetAdSource(VornAdsType::AdFullPortrait, [&](AdSourceType s) { source = s; });
        ASSERT_TRUE(StepUntil([&] { return source.has_value(); }));
        EXPECT_EQ(static_cast<std::int32_t>(*source), c.source);
    }
    const auto requests = backend.RequestsTo("/ads/api/ads/getAdSource");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].query, "type=4");
}

TEST_F(AdsServerTest, AnAdSourceThatCannotBeReachedIsOutHouse) {
    // Here no reply arrives at all, unlike the error statuses above, so this takes the transport
    // failure path.
    backend.Fail("GET", "/ads/api/ads/getAdSource", RouteFault::CloseConnection);
    std::optional<AdSourceType> source;
    VornAds::GetAdSource(VornAdsType::VideoAdPortrait, [&](AdSourceType s) { source = s; });
    ASSERT_TRUE(StepUntil([&] { return source.has_value(); }));
    EXPECT_EQ(*source, AdSourceType::OutHouse);
}

// Has no SetUp of its own, so each test decides whether there is a client at all.
class AdsWithoutLoginTest : public FeatureFixture {};

TEST_F(AdsWithoutLoginTest, LoggedOutTheConfigurationIsTheDefaultAndTheSourceOutHouse) {
    // The client exists but has not logged in. The calls fail on the spot with 403, which is why
    // the results are read without stepping frames, and the request count of 0 shows that nothing
    // was sent.
    client = MakeClient();
    std::optional<VornAds::AdsConfig> config;
    VornAds::GetConfig([&](const VornAds::AdsConfig& c) { config = c; });
    ASSERT_TRUE(config.has_value()) << "the 403 is reported inside the call";
    EXPECT_EQ(config->fileLimitCount, 60);
    std::optional<AdSourceType> source;
    VornAds::GetAdSource(VornAdsType::Icon, [&](AdSourceType s) { source = s; });
    EXPECT_EQ(source, AdSourceType::OutHouse);
    CallOutcome load;
    VornAds::LoadAds(VornAdsType::Icon, {}, load.Error());
    EXPECT_EQ(load.status, 403);
    Frames(3);
    EXPECT_EQ(backend.RequestCount(), 0u);
}

// Having no client differs from being logged out: not even the default configuration or the
// OutHouse answer is delivered. Callers therefore cannot count on a callback before a client
// exists.
TEST_F(AdsWithoutLoginTest, WithoutAClientNoCallbackRunsAtAll) {
    int calls = 0;
    VornAds::GetConfig([&](const VornAds::AdsConfig&) { ++calls; });
    VornAds::GetAdSource(VornAdsType::Icon, [&](AdSourceType) { ++calls; });
    VornAds::ActionAds(ActionAdsData::AdsActionType::Show, VornAdsType::Icon, "c", [&] { ++calls; }, {});
    Frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(backend.RequestCount(), 0u);
}

// ---- Records and the store, no network ----

class AdsStoreTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so width_ and height_ already hold
    // the earlier screen size when portrait is set. The destructor puts that size back for other
    // tests.
    AdsStoreTest() { engine::Screen::SetSize(1080, 1920); }
    ~AdsStoreTest() override { engine::Screen::SetSize(width_, height_); }

    // A filled entry whose file exists in the house-ad folder.
    VornAdsData Cached(VornAdsType type, const std::string& name) {
        const std::filesystem::path file = std::filesystem::path(AdsItem::AdsFolder()) / name;
        Touch(file);
        return VornAdsData("camp", type, name, "https://store/" + name, file.string());
    }

    testsupport::TempDataFolder folder;
    engine::LogCapture log;
    int width_ = engine::Screen::width();
    int height_ = engine::Screen::height();
};

TEST_F(AdsStoreTest, CreativePathsJoinTheHouseAdFolderAndRefuseAnythingButAPlainName) {
    AdsItem item;
    item.name = "banner.png";
    EXPECT_EQ(item.GetAdsPath(), (folder.path() / "adinhouse" / "banner.png").string());
    EXPECT_FALSE(item.IsAdsAvaiable());
    Touch(folder.path() / "adinhouse" / "banner.png");
    EXPECT_TRUE(item.IsAdsAvaiable());

    // The file exists outside the house-ad folder, so for "../secret.txt" the refusal must come
    // from the name and cannot be mistaken for a missing file.
    Touch(folder.path() / "secret.txt");
    for (const char* name : {"", ".", "..", "../secret.txt", "a/b.png", "..\\secret.txt", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        item.name = name;
        EXPECT_FALSE(AdsItem::IsPlainFileName(name));
        EXPECT_EQ(item.GetAdsPath(), "");
        EXPECT_FALSE(item.IsAdsAvaiable());
    }
    // The length 3 is given explicitly. Without it the string would end at the NUL and become "a",
    // a perfectly valid name.
    item.name = std::string("a\0b", 3);
    EXPECT_EQ(item.GetAdsPath(), "") << "a NUL would cut the path short";
    // Dots inside a name are fine. Only the exact names "." and ".." are refused, so "..png" and
    // "a..b" pass.
    for (const char* name : {"creative-1.png", "..png", "a..b", "x y.mp4"})
        EXPECT_TRUE(AdsItem::IsPlainFileName(name));
}

TEST_F(AdsStoreTest, AnEntryWithoutAPathIsNeverAvailable) {
    const VornAdsData empty("c", VornAdsType::Icon, "x.png", "l", "");
    EXPECT_FALSE(empty.IsAdsAvaiable());
    EXPECT_EQ(empty.GetAdsPath(), "");
    // The path exists, so a bare existence test would accept it; the entry has to check for a
    // regular file.
    const VornAdsData folderOnly("c", VornAdsType::Icon, "x", "l", folder.path().string());
    EXPECT_FALSE(folderOnly.IsAdsAvaiable()) << "a folder is not a creative file";
}

TEST_F(AdsStoreTest, TheFullScreenKindsFollowTheScreensOrientation) {
    // The landscape video slot is left empty on purpose. On 1920x1080 a video request must then
    // give nothing, even though a portrait video is cached.
    VornAdsStore store;
    store.adFullPortrait = Cached(VornAdsType::AdFullPortrait, "p.png");
    store.adFullLandscape = Cached(VornAdsType::AdFullLandscape, "l.png");
    store.videoPortrait = Cached(VornAdsType::VideoAdPortrait, "vp.mp4");

    struct Case {
        int width;
        int height;
        VornAdsType asked;
        std::optional<VornAdsType> got;
    };
    // Kinds 0 and 9 lie outside the range 1 to 7 and give an empty result instead of failing. Icon
    // is a valid kind, but its slot was not filled.
    const Case cases[] = {{1080, 1920, VornAdsType::AdFullPortrait, VornAdsType::AdFullPortrait},
                          {1080, 1920, VornAdsType::AdFullLandscape, VornAdsType::AdFullPortrait},
                          {1920, 1080, VornAdsType::AdFullPortrait, VornAdsType::AdFullLandscape},
                          {1000, 1000, VornAdsType::AdFullPortrait, VornAdsType::AdFullLandscape},
                          {1080, 1920, VornAdsType::VideoAdLandscape, VornAdsType::VideoAdPortrait},
                          {1920, 1080, VornAdsType::VideoAdPortrait, std::nullopt},
                          {1080, 1920, VornAdsType::Icon, std::nullopt},
                          {1080, 1920, static_cast<VornAdsType>(9), std::nullopt},
                          {1080, 1920, static_cast<VornAdsType>(0), std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " kind " +
                     std::to_string(static_cast<int>(c.asked)));
        engine::Screen::SetSize(c.width, c.height);
        const auto found = store.GetAdsData(c.asked);
        // Stops the test when only one side has a value, so that *c.got below is read only when it
        // is set.
        ASSERT_EQ(found.has_value(), c.got.has_value());
        if (found) {
            EXPECT_EQ(found->type, *c.got);
        }
    }
    engine::Screen::SetSize(1920, 1080);
    EXPECT_TRUE(VornAdsStore::IsDovuScape());
    EXPECT_EQ(store.GetInterstitialAd()->fileName, "l.png");
    EXPECT_FALSE(store.GetVideoAd());
}

TEST_F(AdsStoreTest, ASlotWhoseFileIsGoneIsNotOffered) {
    VornAdsStore store;
    store.icon = Cached(VornAdsType::Icon, "icon.png");
    ASSERT_TRUE(store.GetIconAd());
    std::filesystem::remove(store.icon->filePath);
    EXPECT_FALSE(store.GetIconAd());
    EXPECT_TRUE(store.icon.has_value()) << "the slot keeps its entry; only the lookup refuses it";
}

TEST_F(AdsStoreTest, UpdatesFillTheSlotOfTheItemsKindAndResetsEmptyExactlyOne) {
    VornAdsStore store;
    Campaign campaign{"camp-9", {}, "pkg"};
    const std::string adsFolder = AdsItem::AdsFolder();
    for (int type = 1; type <= 7; ++type)
        store.UpdateAdsData(campaign, AdsItem{type, "u", "c" + std::to_string(type), "link"}, adsFolder);
    // Listed in kind order so that slots[type - 1] is the slot of a kind: slots[3] is
    // adFullPortrait, kind 4.
    const std::optional<VornAdsData>* slots[] = {
        &store.icon,           &store.banner,          &store.square,
        &store.adFullPortrait, &store.adFullLandscape, &store.videoPortrait,
        &store.videoLandscape};
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        const auto& slot = *slots[type - 1];
        // None of these creatives was written to disk. An update records the entry without looking
        // for the file; only the lookups do that.
        ASSERT_TRUE(slot.has_value());
        EXPECT_EQ(slot->id, "camp-9");
        EXPECT_EQ(static_cast<int>(slot->type), type);
        EXPECT_EQ(slot->fileName, "c" + std::to_string(type));
        EXPECT_EQ(slot->urlRedirect, "link");
        EXPECT_EQ(slot->filePath, (std::filesystem::path(adsFolder) / ("c" + std::to_string(type))).string());
    }

    // A full copy, compared by its stored text, so that a change in any of the seven slots would
    // be noticed.
    const VornAdsStore before = store;
    store.UpdateAdsData(campaign, AdsItem{9, "u", "nine", "l"}, adsFolder);
    store.UpdateAdsData(campaign, AdsItem{1, "u", "../escape.png", "l"}, adsFolder);
    EXPECT_EQ(store.ToJson(), before.ToJson())
        << "no kind 9, and a name that is no plain file name is refused";
    EXPECT_TRUE(log.Contains("\"../escape.png\" is not a plain file name"));

    store.UpdateAdsData(Campaign{"camp-10", {}, ""}, AdsItem{5, "u", "new.png", "l2"}, adsFolder);
    // Kind 5 is replaced by the new campaign while kind 4 keeps its old one, so slots may hold
    // entries from different campaigns.
    EXPECT_EQ(store.adFullLandscape->id, "camp-10");
    EXPECT_EQ(store.adFullPortrait->id, "camp-9");

    store.ResetAds(VornAdsType::AdFullPortrait);
    EXPECT_FALSE(store.adFullPortrait);
    EXPECT_TRUE(store.adFullLandscape);
    // A reset for a kind beyond 7 is ignored; the icon is checked as a slot that must survive it.
    store.ResetAds(static_cast<VornAdsType>(8));
    EXPECT_TRUE(store.icon);
}

TEST_F(AdsStoreTest, TheStoredFormHasNullForEmptySlots) {
    VornAdsStore store;
    // The id contains a quote, which must be escaped, and the address contains &, = and slashes,
    // which must be stored unchanged.
    store.banner =
        VornAdsData("c\"1", VornAdsType::Banner, "b.png", "https://x/?a=1&b=2", "/data/adinhouse/b.png");
    const std::string text = store.ToJson();
    EXPECT_EQ(text,
              R"({"icon":null,"banner":{"id":"c\"1","type":2,"fileName":"b.png",)"
              R"("urlRedirect":"https://x/?a=1&b=2","filePath":"/data/adinhouse/b.png"},"square":null,)"
              R"("adFullPortrait":null,"adFullLandscape":null,"videoPortrait":null,"videoLandscape":null})");
    const auto back = VornAdsStore::FromJson(text);
    ASSERT_TRUE(back);
    // Reading the text and writing it again must give the same text, so nothing is lost or
    // reordered between two starts.
    EXPECT_EQ(back->ToJson(), text);

    // The members left out, here urlRedirect and the other six slots, do not make the reading
    // fail.
    const auto withoutPath =
        VornAdsStore::FromJson(R"({"icon":{"id":"c","type":1,"fileName":"i","filePath":""}})");
    ASSERT_TRUE(withoutPath);
    EXPECT_FALSE(withoutPath->icon) << "an entry without a path counts as empty";
    // Valid JSON that is not an object gives an empty result, not an empty store, so a caller can
    // tell the two apart.
    EXPECT_FALSE(VornAdsStore::FromJson("[1,2]"));
}

TEST(AdsRecordsTest, CampaignsReadFromTheirJson) {
    // The extra member "more" is unknown to the record and is ignored, so the server can add
    // members without breaking the reading.
    const auto campaign = engine::JsonRecord::FromJson<Campaign>(
        R"({"id":"c1","ads":[{"type":4,"url":"https://cdn/x.png","name":"x.png","installLink":"https://s"}],
            "pknId":"p","more":1})");
    ASSERT_TRUE(campaign);
    ASSERT_EQ(campaign->ads.size(), 1u);
    EXPECT_EQ(campaign->ads[0].type, 4);
    EXPECT_EQ(campaign->ads[0].installLink, "https://s");
    const auto config = engine::JsonRecord::FromJson<VornAds::AdsConfig>(R"({"fileLimitCount":5})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->fileLimitCount, 5);
    EXPECT_TRUE(config->enableFirstRequestAds) << "a missing member keeps its default";
    EXPECT_EQ(Vorn::Models::ToString(VornAdsType::AdFullPortrait), "AdFullPortrait");
    // A number without a name is written as digits, so messages stay readable for kinds outside
    // the known seven.
    EXPECT_EQ(Vorn::Models::ToString(static_cast<VornAdsType>(12)), "12");
}

} // namespace
} // namespace vorntest
