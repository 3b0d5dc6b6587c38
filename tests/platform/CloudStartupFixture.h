// The boot scene's services on a fresh engine: the game-services client, the bridge, the attribution
// bridge, a scene loader that counts what it is asked to load, and the cloud-services facade, with the
// service hosts either unset (offline) or pointed at the fake back end on loopback.
#pragma once

#include "core/frame/SceneLoader.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/net/Network.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/services/StandIns.h"
#include "gameservices/core/VornCore.h"
#include "gameservices/user/VornUser.h"
#include "platform/AdjustController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/ServiceHosts.h"
#include "platform/VornController.h"
#include "support/EngineFixture.h"
#include "support/FakeBackend.h"
#include "support/StepUntil.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace platformtest {

using namespace std::chrono_literals;

// Counts the scenes it is asked to load and loads none.
class CountingSceneLoader : public engine::Component, public game::SceneLoader {
public:
    void Awake() override { game::SceneLoader::Slot().Register(this, this); }
    void OnDestroy() override { game::SceneLoader::Slot().Withdraw(this); }
    void LoadScene(const std::string& name, bool, bool) override { ++loads[name]; }
    void LoadSceneInstantly(const std::string& name) override { ++loads[name]; }
    std::map<std::string, int> loads;
};

// The data folder and the shipped texts the chain reads, made before the engine and removed after it.
struct StartupFolders {
    StartupFolders() {
        content = data.path() / "content";
        std::filesystem::create_directories(content);
        std::ofstream(content / "build_version") << R"({"forceUpdate":0,"message":"","version":"1.0.0"})";
        engine::Resources::SetContentRoot(content);
    }
    ~StartupFolders() { engine::Resources::SetContentRoot({}); }
    testsupport::TempDataFolder data;
    std::filesystem::path content;
};

class CloudStartupFixture : protected StartupFolders, public testsupport::EngineFixture {
protected:
    CloudStartupFixture() {
        engine::PlayerPrefs::Reload();
        engine::Network::SetReachable(true);
        Vorn::VornUser::ResetForNewRun();
        game::ServiceHosts::ResetToBuildSettings();
    }
    ~CloudStartupFixture() override {
        game::ServiceHosts::ResetToBuildSettings();
        game::FirebaseServiceController::isTester = false;
    }

    // Every role of the fake back end, as the hosts file of the programs names them.
    std::string BackendHosts() const {
        using testsupport::FakeBackend;
        return R"({"sso":")" + backend.RoleUrl(FakeBackend::SSO) + R"(","vornProd":")" +
               backend.RoleUrl(FakeBackend::SERVICES) + R"(","vornDev":")" +
               backend.RoleUrl(FakeBackend::DEVELOPMENT) + R"(","game":")" +
               backend.RoleUrl(FakeBackend::GAME) + R"(","ads":")" + backend.RoleUrl(FakeBackend::ADS) +
               R"(","vornAnalytic":")" + backend.RoleUrl(FakeBackend::ANALYTICS) +
               R"(","vornSessionTime":")" + backend.RoleUrl(FakeBackend::SESSION_TIME) + R"(","config":")" +
               backend.RoleUrl(FakeBackend::CONFIG) + R"("})";
    }

    // The boot scene's objects, in its order; the facade's chain starts as it registers.
    void Boot() {
        Vorn::VornCoreBase::Settings settings;
        settings.appId = "island-test";
        client = engine::GameObject::Create("VornObject")->AddComponent<Vorn::VornCore>(settings);
        auto* services = engine::GameObject::Create("Services");
        engine::GameObject::DontDestroyOnLoad(services);
        scenes = engine::GameObject::Create("SceneController", services)->AddComponent<CountingSceneLoader>();
        bridge = engine::GameObject::Create("VornController", services)->AddComponent<game::VornController>();
        engine::GameObject::Create("AdjustController", services)->AddComponent<game::AdjustController>();
        facade = engine::GameObject::Create("FirebaseServiceController", services)
                     ->AddComponent<game::FirebaseServiceController>();
    }

    void StandIn(const std::string& service, const std::string& line) {
        ASSERT_EQ(engine::StandIns::ApplyLine(service, line), std::nullopt);
    }

    int Splashes() const { return scenes->loads.count("Splash") ? scenes->loads.at("Splash") : 0; }
    std::size_t ConfigCalls() const { return backend.RequestsTo("/config/api/config").size(); }
    std::size_t LoginCalls() const { return backend.Logins().size(); }

    // Steps frames of the target rate until `done` holds, waiting for replies between them.
    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = 8000ms) {
        return testsupport::StepUntil(engine, done, bound);
    }

    testsupport::FakeBackend backend;
    Vorn::VornCore* client = nullptr;
    CountingSceneLoader* scenes = nullptr;
    game::VornController* bridge = nullptr;
    game::FirebaseServiceController* facade = nullptr;
};

} // namespace platformtest
