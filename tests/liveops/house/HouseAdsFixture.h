// A house-ad provider against the loopback campaign server, in a fresh data folder, with small view
// templates of its own: campaigns are written as JSON, creatives served by name.
#pragma once

#include "engine/io/DataFolder.h"
#include "engine/net/HttpSettings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Nrbf.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RawImage.h"
#include "engine/ui/canvas/Text.h"
#include "liveops/ads/house/PelkAdsController.h"
#include "liveops/ads/house/PelkInterstitialAds.h"
#include "liveops/ads/house/PelkVideoAds.h"
#include "platform/ServiceHosts.h"
#include "support/EngineFixture.h"
#include "support/FakeCampaignServer.h"
#include "support/StepUntil.h"
#include "support/TempDataFolder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace housetest {

using nlohmann::json;
using testsupport::FakeCampaignServer;

// Runs a house-ad provider inside a test: the constructor points the service hosts at the loopback
// server and registers view templates under the names below, which Make() hands to the provider. A
// test describes campaigns with Element(), Campaign() and Reply(), may seed the data folder with
// WriteSaved() and WriteCreative(), and then calls Started(), or Make() when a field must change
// before the start. The hosts, the plain-HTTP switch and the opened links outlive a single test,
// so the destructor resets them.
inline constexpr const char* LANDSCAPE_PICTURE = "TestPictureLandscape";
inline constexpr const char* PORTRAIT_PICTURE = "TestPicturePortrait";
inline constexpr const char* LANDSCAPE_VIDEO = "TestVideoLandscape";
inline constexpr const char* PORTRAIT_VIDEO = "TestVideoPortrait";

class HouseAdsFixture : public testsupport::EngineFixture {
protected:
    HouseAdsFixture() {
        engine::HttpSettings::SetAllowPlainHttp(true);
        UseServer();
        engine::UrlOpener::Clear();
        // The lambda copies the pointer, because the loop variable is gone when a template is
        // built; the names themselves are constants that last for the whole run. Each name also
        // becomes the root object's name, which tells a test which template a view came from.
        for (const char* name : {LANDSCAPE_PICTURE, PORTRAIT_PICTURE})
            engine.RegisterTemplate(name, [name](engine::GameObject*) { return Picture(name); });
        for (const char* name : {LANDSCAPE_VIDEO, PORTRAIT_VIDEO})
            engine.RegisterTemplate(name, [name](engine::GameObject*) { return Video(name); });
    }
    ~HouseAdsFixture() override {
        game::ServiceHosts::ResetToBuildSettings();
        engine::HttpSettings::SetAllowPlainHttp(plainHttpBefore_);
        engine::UrlOpener::Clear();
    }

    // The assertion needs a function returning void, so it cannot stand in the constructor itself;
    // when it fails, only this function is left.
    void UseServer() { ASSERT_EQ(game::ServiceHosts::ApplyText(server.HostsJson()), std::nullopt); }

    // A creative served by the fake server (a picture or a video by its kind unless `bytes` are given).
    json Element(const std::string& type, const std::string& name, std::string bytes = {}) {
        // Types "6" and "7" get video bytes, the others a picture. An empty string counts as "not
        // given", so an empty file cannot be served this way.
        if (bytes.empty())
            bytes =
                type == "6" || type == "7" ? FakeCampaignServer::Mp4Bytes() : FakeCampaignServer::PngBytes();
        server.AddFile(name, std::move(bytes));
        return json{{"type", type}, {"url", server.FileUrl(name)}, {"name", name}};
    }
    static json Campaign(const std::string& id, std::int64_t time, std::vector<json> elements) {
        return json{{"id", id},
                    {"pknId", "com.example." + id},
                    {"targetUrl", "https://store.example/" + id},
                    {"arrImages", std::move(elements)},
                    {"time", time}};
    }
    // An empty vector still gives a "result" array, {"code":0,"result":[]}, which is a valid reply
    // and not the same as one without a list.
    static std::string Reply(std::vector<json> campaigns) {
        return json{{"code", 0}, {"result", std::move(campaigns)}}.dump();
    }
    // The list as the provider keeps it in "ads_inhouse_data.dat".
    static void WriteSaved(const std::string& replyText) {
        ASSERT_TRUE(engine::DataFolder::Write(game::PelkAdsController::DATA_FILE,
                                              engine::Nrbf::WriteString(replyText)));
    }
    // A creative file put in the data folder as if an earlier start had cached it.
    static void WriteCreative(const std::string& name, const std::string& type) {
        ASSERT_TRUE(engine::DataFolder::Write(name, type == "6" || type == "7"
                                                        ? FakeCampaignServer::Mp4Bytes()
                                                        : FakeCampaignServer::PngBytes()));
    }

    // The provider as the scene sets it, not yet started.
    game::PelkAdsController* Make() {
        // Fields may still be changed after this returns, until the engine runs its next frame. A
        // second call replaces the pointer but not the object, so a test that starts again
        // destroys the earlier provider first.
        provider = engine::GameObject::Create("PelkAdsController")->AddComponent<game::PelkAdsController>();
        provider->trovAppKey = "app-key";
        provider->androidPackageName = "com.example.island";
        provider->landscapeInterstitialAdsTemplate = LANDSCAPE_PICTURE;
        provider->verticalInterstitialAdsTemplate = PORTRAIT_PICTURE;
        provider->landscapeVideoAdsTemplate = LANDSCAPE_VIDEO;
        provider->verticalVideoAdsTemplate = PORTRAIT_VIDEO;
        return provider;
    }
    // Past its 4-s wait, the list fetched and every download done.
    game::PelkAdsController* Started() {
        Make();
        engine.RunSeconds(game::PelkAdsController::START_DELAY_SECONDS + 0.1);
        Settle();
        return provider;
    }
    // Both conditions are needed: a download count of zero says nothing before the list request
    // has ended. A failed fetch, or one skipped for want of a host, also counts as fetched, so
    // this returns in those tests too.
    void Settle() {
        ASSERT_TRUE(testsupport::AwaitUntil(
            engine, [this] { return provider->HasFetched() && provider->PendingDownloads() == 0; }));
    }
    // The reports received so far, parsed.
    std::vector<json> Reports() const {
        std::vector<json> parsed;
        for (const std::string& body : server.Reports())
            parsed.push_back(json::parse(body));
        return parsed;
    }
    // Counts the reports the server holds in total, not those that arrive after the call.
    void AwaitReports(std::size_t count) {
        ASSERT_TRUE(testsupport::AwaitUntil(engine, [&] { return server.Reports().size() >= count; }));
    }

    template <class View> static std::vector<View*> Views() {
        std::vector<View*> views;
        for (View* view : engine::Engine::Current().FindObjectsOfType<View>()) {
            // A view closed in the current frame may still be found until it is really removed, so
            // it is left out here.
            if (!view->gameObject()->IsMarkedForDestroy()) views.push_back(view);
        }
        return views;
    }

    // Declared before the server and so destroyed after it: the folder is still there while the
    // server shuts down.
    testsupport::TempDataFolder folder;
    FakeCampaignServer server;
    // Not owned: the object belongs to the engine, and the pointer is stale once a test has
    // destroyed it.
    game::PelkAdsController* provider = nullptr;

private:
    // Initialised before the constructor's body runs, so it holds the value from before that body
    // switches plain HTTP on.
    const bool plainHttpBefore_ = engine::HttpSettings::AllowPlainHttp();

    template <class View> static void CountDownParts(View* view, engine::GameObject* root) {
        auto* circle = engine::GameObject::Create("CountDown", root);
        view->countDownCircle = circle->AddComponent<engine::Image>();
        view->countDownText = engine::GameObject::Create("Seconds", circle)->AddComponent<engine::Text>();
        auto* close = engine::GameObject::Create("Close", root);
        view->closeBtn = close;
    }
    static engine::GameObject* Picture(const char* name) {
        auto* root = engine::GameObject::Create(name);
        auto* view = root->AddComponent<game::PelkInterstitialAds>();
        view->adsImage = engine::GameObject::Create("Creative", root)->AddComponent<engine::RawImage>();
        CountDownParts(view, root);
        return root;
    }
    static engine::GameObject* Video(const char* name) {
        auto* root = engine::GameObject::Create(name);
        auto* view = root->AddComponent<game::PelkVideoAds>();
        auto* screen = engine::GameObject::Create("Video", root);
        screen->AddComponent<engine::RawImage>();
        view->videoPlayer = screen->AddComponent<engine::VideoPlayer>();
        CountDownParts(view, root);
        view->installBtn = engine::GameObject::Create("Install", root);
        return root;
    }
};

} // namespace housetest
