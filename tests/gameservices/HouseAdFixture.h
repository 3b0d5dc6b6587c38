// A logged-in client, the fake back end's ads server, a creative file server and a house-ad controller
// made on demand; the process-wide notices of the house ads are cleared after each test.
#pragma once

#include "FeatureFixture.h"

#include "engine/io/DataFolder.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/services/UrlOpener.h"
#include "gameservices/ads/AdInhouseController.h"
#include "gameservices/ads/views/HouseAdTemplates.h"
#include "support/FakeCreativeServer.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace vorntest {

using nlohmann::json;
using ordered = nlohmann::ordered_json;
using Vorn::AdInhouseController;
using Vorn::Models::VornAdsType;

class HouseAdFixture : public FeatureFixture {
protected:
    HouseAdFixture() {
        engine::Screen::SetSize(1080, 1920); // portrait unless a test turns the device
        engine::UrlOpener::Clear();
        Vorn::Ads::HouseAdTemplates::Register();
    }
    ~HouseAdFixture() override {
        AdInhouseController::ClearEvents();
        engine::UrlOpener::Clear();
    }

    void SetUp() override { SetUpClient(); }

    static std::string Name(int kind) { return "creative-" + std::to_string(kind) + ".png"; }
    static std::string Bytes(int kind) { return "picture of kind " + std::to_string(kind); }

    // One item per kind, served by the creative server.
    json Item(int kind, const std::string& name) {
        creatives.AddFile(name, Bytes(kind));
        return json{{"type", kind},
                    {"url", creatives.Url(name)},
                    {"name", name},
                    {"installLink", "https://store.example/app-" + std::to_string(kind)}};
    }
    json Campaign(const std::vector<json>& items, const std::string& id = "camp-7") {
        return json{{"id", id}, {"ads", items}, {"pknId", "com.example.other"}};
    }
    // A campaign with one creative of every kind.
    void ServeEveryKind() {
        std::vector<json> items;
        for (int kind = 1; kind <= 7; ++kind)
            items.push_back(Item(kind, Name(kind)));
        features.SetCampaign(Campaign(items));
    }
    void ServeConfig(int fileLimitCount, bool enableFirstRequestAds) {
        features.Override("GET", "/ads/api/ads/config",
                          testsupport::LoopbackReply::Json(json{
                              {"fileLimitCount", fileLimitCount},
                              {"enableFirstRequestAds",
                               enableFirstRequestAds}}.dump()));
    }

    // A controller whose start-up has run (with the client logged in, it asks for the configuration).
    AdInhouseController* MakeController(const char* name = "HouseAds") {
        auto* controller = engine::GameObject::Create(name)->AddComponent<AdInhouseController>();
        Frames(1);
        return controller;
    }

    std::filesystem::path Folder() const { return engine::DataFolder::Root() / "adinhouse"; }
    ordered StoredTable() const {
        return ordered::parse(engine::PlayerPrefs::GetString("vorn_ads_inhouse", "null"));
    }

    // The show and click reports the ads server received, as {campId, act, type}.
    std::vector<ordered> Reports() const {
        std::vector<ordered> bodies;
        for (const auto& request : backend.RequestsTo("/ads/api/ads/interact"))
            bodies.push_back(ordered::parse(request.body));
        return bodies;
    }
    std::vector<std::string> LoadQueries() const {
        std::vector<std::string> types;
        for (const auto& request : backend.RequestsTo("/ads/api/ads/load"))
            types.push_back(request.Param("type"));
        return types;
    }

    testsupport::FakeCreativeServer creatives;
};

} // namespace vorntest
