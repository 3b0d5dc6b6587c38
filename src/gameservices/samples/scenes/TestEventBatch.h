// The event-batch sample: a fresh start without preferences, a login button and two level logs.
#pragma once

#include "engine/scene/Component.h"

namespace Vorn::Samples {

class TestEventBatch : public engine::Component {
public:
    // Deletes every preference, the house-ad table and the client's stored durations included.
    void Start() override;
    void Login();
    void SendEvent();
};

} // namespace Vorn::Samples
