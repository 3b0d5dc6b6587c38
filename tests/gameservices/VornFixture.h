// A fresh engine, the fake back end on loopback, and the client's hosts pointed at it.
#pragma once

#include "engine/io/DeviceInfo.h"
#include "engine/net/Network.h"
#include "engine/scene/GameObject.h"
#include "gameservices/core/ClientTunables.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/core/VornCore.h"
#include "support/EngineFixture.h"
#include "support/FakeBackend.h"
#include "support/StepUntil.h"
#include "support/TempDataFolder.h"

#include <chrono>
#include <functional>
#include <string>

namespace vorntest {

using namespace std::chrono_literals;
using testsupport::FakeBackend;

// Made before the engine and removed after it: the device id and the preferences live in it.
struct VornDataFolderHolder {
    testsupport::TempDataFolder vornDataFolder;
};

class VornFixture : protected VornDataFolderHolder, public testsupport::EngineFixture {
protected:
    VornFixture() {
        Vorn::DomainHelper::SetAllowLoopbackHttp(true);
        Vorn::DomainHelper::UseDomains(Hosts());
        Vorn::Utilities::Constants::ResetDefaults();
        engine::Network::SetReachable(true);
    }
    ~VornFixture() override {
        Vorn::VornCoreBase::OnApiError.Clear();
        Vorn::VornCoreBase::OnMaintain.Clear();
        Vorn::VornCoreBase::OnLoginSuccess.Clear();
        Vorn::DomainHelper::ResetToBuildSettings();
        Vorn::DomainHelper::SetAllowLoopbackHttp(false);
        Vorn::Utilities::Constants::ResetDefaults();
        engine::Network::SetReachable(true);
        engine::DeviceInfo::ClearOverride();
    }

    Vorn::DomainTable Hosts() const {
        return {backend.RoleUrl(FakeBackend::SSO),          backend.RoleUrl(FakeBackend::SERVICES),
                backend.RoleUrl(FakeBackend::DEVELOPMENT),  backend.RoleUrl(FakeBackend::GAME),
                backend.RoleUrl(FakeBackend::ADS),          backend.RoleUrl(FakeBackend::ANALYTICS),
                backend.RoleUrl(FakeBackend::SESSION_TIME), backend.RoleUrl(FakeBackend::CONFIG)};
    }

    static Vorn::VornCoreBase::Settings ClientSettings() {
        Vorn::VornCoreBase::Settings settings;
        settings.appId = "island-test";
        return settings;
    }

    Vorn::VornCore* MakeClient(const Vorn::VornCoreBase::Settings& settings = ClientSettings()) {
        return engine::GameObject::Create("Vorn")->AddComponent<Vorn::VornCore>(settings);
    }

    // Steps frames (waiting for replies between them) until `done` holds; false after `bound`.
    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = 5000ms) {
        return testsupport::StepUntil(engine, done, bound);
    }
    // The same with frames of no length: game time stands still while the replies come in.
    bool AwaitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = 5000ms) {
        return testsupport::AwaitUntil(engine, done, bound);
    }

    // Logs the client in with a fixed device id and waits for the token.
    bool LogIn(Vorn::VornCoreBase* client, const std::string& deviceId = "device-1") {
        client->Init(deviceId);
        return StepUntil([client] { return client->IsLoggedIn(); });
    }

    FakeBackend backend;
};

} // namespace vorntest
