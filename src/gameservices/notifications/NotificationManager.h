// Reports to the back end's analytics that the application was opened by a tap on one of its local
// notifications.
#pragma once

#include "engine/scene/Component.h"
#include "gameservices/core/VornEvent.h"

#include <exception>
#include <string>

namespace Vorn {

class NotificationManager : public engine::Component {
public:
    static inline VornEvent<std::string> OnLog;
    static inline VornEvent<const std::exception&> OnException;

    // Once per start: a scene that holds the component reports the notification again each time it loads.
    void Start() override { GetLastNotification(); }

    // Asks the platform for the notification that opened the application and logs its click; none is
    // not an error. A failure of the platform service is logged and raised through OnException.
    void GetLastNotification();
};

} // namespace Vorn
