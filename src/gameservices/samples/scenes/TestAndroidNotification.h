// The notification sample's calls on the local-notification service.
#pragma once

#include "engine/scene/Routine.h"

#include <functional>
#include <string>

namespace Vorn::Samples {

class TestAndroidNotification {
public:
    static constexpr const char* CHANNEL_NAME = "Default Channel";
    static constexpr const char* CHANNEL_DESCRIPTION = "Generic notifications";
    static constexpr double FIRE_DELAY = 10; // seconds from now

    // Asks for the permission when it is missing and waits one frame; the answer is not awaited.
    static engine::Routine RequestPermission();
    static void RegisterChannel(const std::string& channelId);
    // Schedules the test notification under `id`, then hands the id as text to successCallBack.
    static void SendNotification(int id, const std::string& title, const std::string& channelId,
                                 const std::function<void(const std::string&)>& successCallBack);
};

} // namespace Vorn::Samples
