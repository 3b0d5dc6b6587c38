// The client singleton: one live instance, the decoy and its replacement, MessagePack mode.
#include "VornFixture.h"

#include "engine/scene/WeakRef.h"
#include "gameservices/core/Platform.h"

#include <gtest/gtest.h>

namespace vorntest {
namespace {

using Vorn::VornCore;
using Vorn::VornCoreBase;

// Checks that one client is live at a time, reading both VornCore::Instance and
// VornCoreBase::GetInstance so that the two cannot drift apart. Asking too early makes a decoy,
// the first real client takes its place, and a later real client removes itself. Removed objects
// are watched through a WeakRef and looked at after a frame, when their destruction is complete.
// The remaining tests cover scene loads, the paths that go with each content type and the
// attribution id function.
class VornCoreTest : public VornFixture {};

TEST_F(VornCoreTest, AskingBeforeAnyClientMakesOneDecoyWithOneErrorLine) {
    VornCore* first = VornCore::Instance();
    VornCore* second = VornCore::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->isDecoy);
    EXPECT_EQ(first->gameObject()->name(), "Vorn Decoy");
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "Vorn is NOT set up!!! Please drag VornObject to the scene and fill in appId"),
              1);
    EXPECT_EQ(VornCoreBase::GetInstance(), first) << "the decoy runs the full creation step";
    EXPECT_EQ(first->GetRequestContentType(), Vorn::RequestContentType::MessagePack);

    // Without an application id its record is not valid: no login is ever attempted.
    first->Init("device-1");
    // Frames in which a login would have been sent, had one been started.
    Frames(5);
    EXPECT_FALSE(first->IsLoggedIn());
    EXPECT_EQ(backend.RequestCount(), 0u);
}

TEST_F(VornCoreTest, ARealClientReplacesTheDecoy) {
    VornCore* decoy = VornCore::Instance();
    // Taken while the decoy is still alive, because its plain pointer must not be used after the
    // replacement.
    engine::WeakRef<engine::GameObject> decoyObject(decoy->gameObject());
    VornCore* real = MakeClient();
    Frames(1);
    EXPECT_FALSE(decoyObject.Get()) << "the decoy's object is destroyed";
    EXPECT_EQ(VornCore::Instance(), real);
    EXPECT_FALSE(real->isDecoy);
    EXPECT_EQ(VornCoreBase::GetInstance(), real);
}

TEST_F(VornCoreTest, ASecondRealClientRemovesItself) {
    VornCore* first = MakeClient();
    VornCore* second = MakeClient();
    engine::WeakRef<engine::GameObject> secondObject(second->gameObject());
    Frames(1);
    EXPECT_FALSE(secondObject.Get());
    EXPECT_EQ(VornCore::Instance(), first);
    EXPECT_EQ(VornCoreBase::GetInstance(), first) << "the second never ran the base creation step";
    // Unlike the use of a decoy, a surplus client is dropped without an error line.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(VornCoreTest, TheClientSurvivesSceneLoads) {
    engine.RegisterScene("A", [] {});
    engine.RegisterScene("B", [] {});
    // The client is created inside scene A, so that loading B has a scene to tear down around it.
    engine.LoadScene("A");
    Frames(1);
    VornCore* client = MakeClient();
    engine::WeakRef<VornCore> ref(client);
    engine.LoadScene("B");
    Frames(2);
    EXPECT_EQ(ref.Get(), client);
    EXPECT_EQ(VornCore::Instance(), client);
}

TEST_F(VornCoreTest, ItsLoginRecordSaysPlatformOneAndTheLoginGoesToTheMessagePackPath) {
    VornCore* client = MakeClient();
    // Blanks around the id are trimmed here as well, as the next check shows.
    EXPECT_EQ(client->GetLoginInfo("x").os, Vorn::Core::Platform::ANDROID);
    EXPECT_EQ(client->GetLoginInfo("  app  ").appId, "app");
    EXPECT_EQ(Vorn::DomainHelper::GetLoginUrl(), backend.RoleUrl("/sso/api/auth/sdk/login"));
    EXPECT_EQ(Vorn::DomainHelper::GetLogEventUrl(),
              backend.RoleUrl("/analytics/api/analytic/log/event/batch"));
    // Changing the mode on the client also changes the static URL helpers: login loses its sdk
    // part, and event/batch becomes eventbatch.
    client->SetRequestContentType(Vorn::RequestContentType::Json);
    EXPECT_EQ(Vorn::DomainHelper::GetLoginUrl(), backend.RoleUrl("/sso/api/auth/login"));
    EXPECT_EQ(Vorn::DomainHelper::GetLogEventUrl(),
              backend.RoleUrl("/analytics/api/analytic/log/eventbatch"));
}

TEST_F(VornCoreTest, TheAttributionIdFunctionThatThrowsGivesEmpty) {
    VornCore* client = MakeClient();
    // With no function set the id is empty, the same result as from one that throws.
    EXPECT_EQ(client->GetAdjustId(), "");
    // The return type is spelled out because a body that only throws would be deduced as void.
    client->SetFunctionGetAdjustId([]() -> std::string { throw std::runtime_error("no id"); });
    EXPECT_EQ(client->GetAdjustId(), "");
    client->SetFunctionGetAdjustId([] { return std::string("adj-1"); });
    EXPECT_EQ(client->GetAdjustId(), "adj-1");
}

} // namespace
} // namespace vorntest
