// The client's analytics facade.
#pragma once

#include "gameservices/core/EventType.h"

#include <map>
#include <string>

namespace Vorn {

class VornAnalytics {
public:
    // The default routing of event names; names it does not list go to the batch queue.
    static std::map<std::string, EventType> InitEventType();
};

} // namespace Vorn
