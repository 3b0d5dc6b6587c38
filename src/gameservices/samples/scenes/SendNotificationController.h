// The notification sample: permission, channel and one test notification as the scene starts.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"

#include <string>

namespace Vorn::Samples {

class SendNotificationController : public engine::Component {
public:
    const std::string channelId = "demo_notification";
    engine::WeakRef<engine::Text> txtId;

    void Start() override { SendWithAndroid(); }
    void SendWithAndroid();
};

} // namespace Vorn::Samples
