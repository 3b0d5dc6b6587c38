// Each platform service fills the interfaces the lower units declare while it lives, and clears them when
// it goes.
#include "data/save/AttributionMilestones.h"
#include "data/save/CloudSave.h"
#include "data/save/LevelTracker.h"
#include "data/tables/RemoteSheetSource.h"
#include "engine/scene/GameObject.h"
#include "platform/AdjustController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "support/EngineFixture.h"

#include <functional>

using namespace game;

namespace {

// Adds each platform service to a new object and watches the slot of an interface it fills: empty
// before, filled once the component is added, and empty again after the object is destroyed.
class PlatformSeams : public testsupport::EngineFixture {};

TEST_F(PlatformSeams, EachServiceIsRegisteredFromItsStartUntilItIsDestroyed) {
    struct Case {
        const char* name;
        std::function<engine::Component*(engine::GameObject*)> add;
        // Returns an untyped pointer so that slots of different interface types fit one table;
        // only null or not null matters.
        std::function<const void*()> registered;
    };
    // The cloud-services facade has two rows because it fills two slots, and each is checked on an
    // object of its own.
    const Case cases[] = {
        {"cloud services: remote rows",
         [](engine::GameObject* o) { return o->AddComponent<FirebaseServiceController>(); },
         [] { return static_cast<const void*>(RemoteSheetSource::Slot().Get()); }},
        {"cloud services: cloud save",
         [](engine::GameObject* o) { return o->AddComponent<FirebaseServiceController>(); },
         [] { return static_cast<const void*>(CloudSave::Slot().Get()); }},
        {"game services: level report",
         [](engine::GameObject* o) { return o->AddComponent<VornController>(); },
         [] { return static_cast<const void*>(LevelTracker::Slot().Get()); }},
        {"attribution: milestones", [](engine::GameObject* o) { return o->AddComponent<AdjustController>(); },
         [] { return static_cast<const void*>(AttributionMilestones::Slot().Get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the second row on, this also shows that the row before left nothing registered in
        // this slot.
        EXPECT_EQ(c.registered(), nullptr);
        auto* object = engine::GameObject::Create("Service");
        c.add(object);
        // No frame runs after the component is added, so registration has to happen while it is
        // being added.
        EXPECT_NE(c.registered(), nullptr);
        engine::Object::Destroy(object);
        // The frame lets the destruction take effect before the slot is read again.
        Frames();
        EXPECT_EQ(c.registered(), nullptr);
    }
}

} // namespace
