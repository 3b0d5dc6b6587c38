// The settings' name field against the fake back end: the name typed loses every "|" and goes, stored, as
// the player's "name" property.
#include "data/save/PlayerPrefController.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/Network.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/widgets/InputField.h"
#include "gameservices/core/VornCore.h"
#include "gameservices/user/VornUser.h"
#include "platform/ServiceHosts.h"
#include "platform/VornController.h"
#include "platform/panels/SettingPanel.h"
#include "support/EngineFixture.h"
#include "support/FakeBackend.h"
#include "support/FakeUserServices.h"
#include "support/StepUntil.h"
#include "support/TempDataFolder.h"

#include <nlohmann/json.hpp>

#include <optional>

using namespace game;

namespace {

// Signs a client in to a fake back end, edits the name field of a settings panel, and follows the
// name into local storage and into the property request sent out. The fixture does the setup in a
// fixed order: preferences, network, service addresses, client, then login. The test then needs
// just the panel and its field, and reads the result from the preferences and from the writes the
// back end recorded.
struct Folder {
    testsupport::TempDataFolder data;
};

// Base classes are constructed in the order listed, so the temporary data folder exists before the
// engine starts and is removed after the engine has shut down.
class SettingsNameTest : protected Folder, public testsupport::EngineFixture {
protected:
    SettingsNameTest() {
        engine::PlayerPrefs::Reload();
        engine::Network::SetReachable(true);
        Vorn::VornUser::ResetForNewRun();
        using testsupport::FakeBackend;
        // An empty result means the host text was accepted. The backend member is already
        // constructed here, so its addresses can be used.
        EXPECT_EQ(ServiceHosts::ApplyText(R"({"sso":")" + backend.RoleUrl(FakeBackend::SSO) +
                                          R"(","vornProd":")" + backend.RoleUrl(FakeBackend::SERVICES) +
                                          R"(","config":")" + backend.RoleUrl(FakeBackend::CONFIG) + R"("})"),
                  std::nullopt);
        Vorn::VornCoreBase::Settings settings;
        settings.appId = "island-test";
        client = engine::GameObject::Create("VornObject")->AddComponent<Vorn::VornCore>(settings);
        engine::GameObject::Create("VornController")->AddComponent<VornController>();
        // One frame lets the new components start before the client is initialised.
        Frames(1);
        client->Init("device-1");
        EXPECT_TRUE(testsupport::StepUntil(engine, [this] { return client->IsLoggedIn(); }));
    }
    // The host addresses are static and would otherwise keep pointing at this test's back end.
    ~SettingsNameTest() override { ServiceHosts::ResetToBuildSettings(); }

    testsupport::FakeBackend backend;
    // Declared after backend because it is built on it. Members are destroyed in reverse, so it
    // also goes first.
    testsupport::FakeUserServices services{backend};
    Vorn::VornCore* client = nullptr;
};

TEST_F(SettingsNameTest, ANameTypedWithBarsIsStoredAndSentWithout) {
    auto* root = engine::GameObject::Create("SettingPanel");
    auto* settings = root->AddComponent<SettingPanel>();
    auto* field = engine::GameObject::Create("InputName", root)->AddComponent<engine::InputField>();
    settings->inputFieldName = field;
    field->SetText("a|b|c");
    settings->OnEndEditName();
    EXPECT_EQ(PlayerPrefController::PlayerName(), "abc");
    // Cleaning applies to the stored copy, and the field keeps showing what was typed.
    EXPECT_EQ(field->text(), "a|b|c");
    // The bridge's own start writes other properties; the name goes alone.
    auto nameWrite = [this]() -> std::optional<nlohmann::json> {
        for (const std::string& write : services.PropertyWrites()) {
            // With exceptions turned off, a body that is not JSON parses to a discarded value.
            // That is not an object, so the next line skips it.
            nlohmann::json body = nlohmann::json::parse(write, nullptr, false);
            if (body.is_object() && body.contains("name")) return body;
        }
        return std::nullopt;
    };
    // The request leaves asynchronously, so the write is awaited here.
    ASSERT_TRUE(testsupport::AwaitUntil(engine, [&nameWrite] { return nameWrite().has_value(); }));
    // Comparing the whole object also proves that no other property travels in the same write.
    EXPECT_EQ(*nameWrite(), nlohmann::json({{"name", "abc"}}));
}

} // namespace
