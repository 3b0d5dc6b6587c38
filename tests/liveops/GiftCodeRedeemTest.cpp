// Gift codes through the game-services bridge against the fake back end: an accepted code's gift
// arrives as a pack, a refused one's message reaches the error callback and the error log; the gift-code
// popup blocks input while it waits, at most 15 s, and still shows a gift that comes later.
#include "engine/io/PlayerPrefs.h"
#include "engine/net/Network.h"
#include "engine/scene/GameObject.h"
#include "gameservices/core/VornCore.h"
#include "gameservices/user/VornUser.h"
#include "liveops/purchases/Pack.h"
#include "platform/ServiceHosts.h"
#include "platform/VornController.h"
#include "platform/panels/GiftCodePanel.h"
#include "progression/rewards/PopupGift.h"
#include "support/EngineFixture.h"
#include "support/FakeBackend.h"
#include "support/FakeUserServices.h"
#include "support/StepUntil.h"
#include "support/TempDataFolder.h"

#include <chrono>
#include <future>
#include <optional>

using namespace game;

namespace {

// Each test runs the client and the bridge against replies the test scripts: the fixture points
// the service hosts at the fake back end, waits for the login, and only then lets a code be
// redeemed. One test reads the outcome from the bridge's two callbacks, the other from the popup's
// objects while it holds the reply back. The temporary folder is a base of its own, listed before
// the engine's, so that it exists before the engine starts and is removed after the engine has
// gone.
struct Folder {
    testsupport::TempDataFolder data;
};

class GiftCodeRedeemTest : protected Folder, public testsupport::EngineFixture {
protected:
    // The bases and the members are complete before this body runs, so the back end can already be
    // asked for its URLs. The hosts are set before the client exists, so its login finds the fake
    // services.
    GiftCodeRedeemTest() {
        engine::PlayerPrefs::Reload();
        engine::Network::SetReachable(true);
        // The call is static and belongs to no fixture: a user kept from an earlier test in the
        // same process must not carry over into this login.
        Vorn::VornUser::ResetForNewRun();
        using testsupport::FakeBackend;
        // ApplyText returns a reason when it refuses the text, so an empty optional means that the
        // hosts were taken.
        EXPECT_EQ(ServiceHosts::ApplyText(R"({"sso":")" + backend.RoleUrl(FakeBackend::SSO) +
                                          R"(","vornProd":")" + backend.RoleUrl(FakeBackend::SERVICES) +
                                          R"(","config":")" + backend.RoleUrl(FakeBackend::CONFIG) + R"("})"),
                  std::nullopt);
        Vorn::VornCoreBase::Settings settings;
        settings.appId = "island-test";
        client = engine::GameObject::Create("VornObject")->AddComponent<Vorn::VornCore>(settings);
        bridge = engine::GameObject::Create("VornController")->AddComponent<VornController>();
        Frames(1);
        client->Init("device-1");
        // An ASSERT cannot be used in a constructor, because it returns from the function. A
        // failed login is therefore recorded and the test body still runs.
        EXPECT_TRUE(testsupport::StepUntil(engine, [this] { return client->IsLoggedIn(); }));
    }
    // The hosts are static state and would otherwise still name this back end after it is gone.
    ~GiftCodeRedeemTest() override { ServiceHosts::ResetToBuildSettings(); }

    testsupport::FakeBackend backend;
    // Built on the back end, so it has to stay declared after it: members are built in this order
    // and destroyed in reverse.
    testsupport::FakeUserServices services{backend};
    Vorn::VornCore* client = nullptr;
    VornController* bridge = nullptr;
};

TEST_F(GiftCodeRedeemTest, AnAcceptedGiftIsAPackAndARefusalItsMessage) {
    // The gift is JSON text inside JSON, hence the escaped quotes: the reply is parsed to a
    // string, and that string to a pack with items[0] = ss_001 and amounts[0] = 25.
    services.AddGiftCode("SPRING",
                         R"({"code":0,"result":{"gift":"{\"name\":\"spring\",\"id\":\"gift_spring\",)"
                         R"(\"items\":[\"ss_001\"],\"amounts\":[25]}","giftType":1,"message":""}})");
    services.AddGiftCode("USED",
                         R"({"code":1,"result":{"gift":"","giftType":1,"message":"Code already used"}})");
    // The code is 0, as for an accepted gift, so this failure can come only from reading the inner
    // text.
    services.AddGiftCode("BROKEN", R"({"code":0,"result":{"gift":"not a pack","giftType":1,"message":""}})");
    struct Outcome {
        // Both start empty, which shows not only which callback ran but also that the other did
        // not.
        std::optional<Pack> pack;
        std::optional<std::string> error;
    };
    auto redeem = [this](const std::string& code) {
        // Shared with both callbacks, so that one arriving after the wait has given up still
        // writes to live memory.
        auto outcome = std::make_shared<Outcome>();
        bridge->RedeemGiftCode<Pack>(
            code, [outcome](const Pack& pack) { outcome->pack = pack; },
            [outcome](const std::string& error) { outcome->error = error; });
        EXPECT_TRUE(testsupport::AwaitUntil(engine, [outcome] { return outcome->pack || outcome->error; }));
        return *outcome;
    };

    const Outcome accepted = redeem("SPRING");
    ASSERT_TRUE(accepted.pack.has_value());
    EXPECT_FALSE(accepted.error.has_value());
    EXPECT_EQ(accepted.pack->id, "gift_spring");
    EXPECT_EQ(accepted.pack->items, std::vector<std::string>{"ss_001"});
    EXPECT_EQ(accepted.pack->amounts, std::vector<int>{25});

    const Outcome refused = redeem("USED");
    EXPECT_FALSE(refused.pack.has_value());
    EXPECT_EQ(refused.error, "Code already used");
    EXPECT_TRUE(log.Contains("Code already used"));

    // A gift that is no pack is a failure, not an empty pack.
    const Outcome broken = redeem("BROKEN");
    EXPECT_FALSE(broken.pack.has_value());
    ASSERT_TRUE(broken.error.has_value());
    EXPECT_NE(broken.error->find("does not read as a pack"), std::string::npos);
}

TEST_F(GiftCodeRedeemTest, ThePopupsBlockLiftsAfter15SecondsAndALaterGiftIsStillShown) {
    // The back end answers only when the test lets it, after the game has run 20 s.
    std::promise<void> answer;
    // A plain future cannot be copied. A shared one keeps the handler's lambda copyable.
    std::shared_future<void> answered = answer.get_future().share();
    backend.server().On("GET",
                        std::string(testsupport::FakeBackend::SERVICES) + "/api/giftcode/sdk/check/LATE 1",
                        [this, answered](const testsupport::RecordedRequest& r) {
                            // The result is not looked at: once ten seconds have passed the reply
                            // goes out anyway, so the handler cannot hang if the answer is never
                            // given.
                            answered.wait_for(std::chrono::seconds(10));
                            return backend.Protected(r, [] {
                                return testsupport::LoopbackReply::Json(
                                    R"({"code":0,"result":{"gift":"{\"name\":\"late\",\"id\":\"gift_late\",)"
                                    R"(\"items\":[\"ss_001\",\"ss_002\"],\"amounts\":[5,7]}","giftType":1,)"
                                    R"("message":""}})");
                            });
                        });
    auto* root = engine::GameObject::Create("GiftCodePanel");
    auto* panel = root->AddComponent<GiftCodePanel>();
    auto* block = engine::GameObject::Create("BlockPanel", root);
    block->SetActive(false);
    panel->blockPanel = block;
    panel->inputField = engine::GameObject::Create("Input", root)->AddComponent<engine::InputField>();
    auto* gift = engine::GameObject::Create("PopupGift", root)->AddComponent<PopupGift>();
    panel->popupGift = gift;
    panel->Show();
    // The gift has to start hidden, since its turning active is what the last wait takes as its
    // arrival.
    EXPECT_FALSE(gift->gameObject()->activeSelf());

    panel->inputField.Get()->SetText("LATE 1");
    panel->OnClickRedeem();
    EXPECT_TRUE(block->activeSelf());
    // 14.5 s lies just inside the 15 s limit; the 5.5 s below bring the total to 20 s, past it,
    // with the reply still held back.
    engine.RunSeconds(14.5);
    EXPECT_TRUE(block->activeSelf());
    engine.RunSeconds(5.5);
    EXPECT_FALSE(block->activeSelf()) << "lifted after 15 s";
    answer.set_value();
    ASSERT_TRUE(testsupport::AwaitUntil(engine, [gift] { return gift->gameObject()->activeSelf(); }));
    // Items and amounts are paired by index: ss_001 with 5, ss_002 with 7.
    EXPECT_EQ(gift->rewards, (std::vector<CountObject>{CountObject("ss_001", 5), CountObject("ss_002", 7)}));
    EXPECT_EQ(gift->source, "giftCode");
    EXPECT_EQ(gift->sub, "Giftcode");
    EXPECT_FALSE(block->activeSelf());
}

} // namespace
