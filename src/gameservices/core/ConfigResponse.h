// The configuration reply: the suggested environment, free data, the event routing and the hosts.
#pragma once

#include "gameservices/core/Environment.h"
#include "gameservices/core/EventType.h"

#include <map>
#include <string>
#include <string_view>

namespace Vorn {

struct ConfigResponse {
    Environment environment = Environment::Production; // passed on; the client does not apply it
    std::string data;                                  // for the caller; the client does not read it
    bool enableLogError = false;
    std::map<std::string, EventType> eventTypes;
    std::map<std::string, std::string> domains;

    // Members by name; absent ones keep the values above, unknown ones are ignored. Throws
    // std::invalid_argument when the text is not a JSON object or a member has the wrong kind.
    static ConfigResponse FromJson(std::string_view text);
};

} // namespace Vorn
