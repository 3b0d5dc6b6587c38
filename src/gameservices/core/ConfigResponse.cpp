// Reading the configuration reply.
#include "gameservices/core/ConfigResponse.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace Vorn {

namespace {

using Json = nlohmann::json;

// Turns the reply text into a ConfigResponse in one pass: parse, require an object, then take each
// known member if it is present and not null. ReadInt32 serves the environment and the event
// types, so both accept the same numbers. The result is built in a local value, so the first bad
// member throws and the caller gets no half-read configuration.
std::int32_t ReadInt32(const Json& value, const std::string& what) {
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // Large unsigned values must be refused before the signed read below, where they would
        // wrap: 18446744073709551615 would come out as -1 and pass the range test.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
            throw std::invalid_argument(what + " out of range");
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(number);
    }
    // Reached by texts, booleans and fractions, by 1.0 too since the parser keeps it as floating
    // point, and by integers below the range such as -2147483649.
    throw std::invalid_argument(what + ": expected a 32-bit integer, got " + value.dump());
}

} // namespace

ConfigResponse ConfigResponse::FromJson(std::string_view text) {
    // The last argument turns parser exceptions off; bad text gives a discarded value instead, so
    // the failure can be reported as std::invalid_argument like the others.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) throw std::invalid_argument("configuration reply is not JSON");
    if (!root.is_object()) throw std::invalid_argument("configuration reply is not a JSON object");
    ConfigResponse reply;
    // The number is not compared with the named environments: 7 is kept as it is, and
    // DomainHelper::SetDomain would ignore it.
    if (auto it = root.find("environment"); it != root.end() && !it->is_null())
        reply.environment = static_cast<Environment>(ReadInt32(*it, "environment"));
    if (auto it = root.find("data"); it != root.end() && !it->is_null()) {
        if (!it->is_string()) throw std::invalid_argument("data: expected a string");
        reply.data = it->get<std::string>();
    }
    if (auto it = root.find("enableLogError"); it != root.end() && !it->is_null()) {
        if (!it->is_boolean()) throw std::invalid_argument("enableLogError: expected a boolean");
        reply.enableLogError = it->get<bool>();
    }
    if (auto it = root.find("eventTypes"); it != root.end() && !it->is_null()) {
        if (!it->is_object()) throw std::invalid_argument("eventTypes: expected an object");
        // One bad entry rejects the whole reply. The error names it by its path, such as
        // "eventTypes." followed by the event name.
        for (const auto& [name, type] : it->items())
            reply.eventTypes[name] = static_cast<EventType>(ReadInt32(type, "eventTypes." + name));
    }
    if (auto it = root.find("domains"); it != root.end() && !it->is_null()) {
        if (!it->is_object()) throw std::invalid_argument("domains: expected an object");
        // Only the kind is checked here. Whether a text is usable as a host is decided by
        // DomainHelper::SetDomain when it is given such a map.
        for (const auto& [key, url] : it->items()) {
            if (!url.is_string()) throw std::invalid_argument("domains." + key + ": expected a string");
            reply.domains[key] = url.get<std::string>();
        }
    }
    return reply;
}

} // namespace Vorn
