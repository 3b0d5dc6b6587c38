// Scene services: registration on wake, the registration hook, and absence once destroyed.
#include "core/container/SceneService.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

// Clock is a minimal service that counts its registrations; the test takes it through inactive,
// woken, replaced and destroyed, and asks Clock::Instance() at each stage.
struct Clock : game::SceneService<Clock> {
    void OnRegistration() override { ++registrations; }
    int registrations = 0;
};

using SceneServiceTest = testsupport::EngineFixture;

TEST_F(SceneServiceTest, RegistersOnWakeAndIsAbsentOnceDestroyed) {
    EXPECT_EQ(Clock::Instance(), nullptr);
    auto* go = engine::GameObject::Create("clock");
    go->SetActive(false);
    auto* clock = go->AddComponent<Clock>();
    EXPECT_EQ(Clock::Instance(), nullptr) << "an inactive object has not woken";
    go->SetActive(true);
    EXPECT_EQ(Clock::Instance(), clock);
    EXPECT_EQ(clock->registrations, 1);

    // A second service takes the place of the first without an error. Destroying it does not bring
    // the older one back, so Instance() ends null while clock still exists.
    auto* newer = engine::GameObject::Create("clock2")->AddComponent<Clock>();
    EXPECT_EQ(Clock::Instance(), newer);
    engine::Object::Destroy(newer->gameObject());
    Frames(1);
    EXPECT_EQ(Clock::Instance(), nullptr);
}

} // namespace
