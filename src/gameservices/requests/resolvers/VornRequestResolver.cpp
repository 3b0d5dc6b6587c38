// The body writer of JSON mode.
#include "gameservices/requests/resolvers/VornRequestResolver.h"

#include "engine/serial/JsonRecord.h"

#include <nlohmann/json.hpp>

namespace Vorn::Resolvers {

std::string VornRequestResolver::BatchToJson(const std::vector<EventItem>& batch) {
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const EventItem& item : batch) {
        nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
        // Parameters become members of one object; a repeated name keeps its first place and its last
        // value, so the body stays valid JSON.
        if (item.parameters) {
            for (const Parameter& parameter : *item.parameters)
                parameters[parameter.name] = parameter.value;
        }
        events.push_back({{"eventName", item.eventName}, {"parameters", std::move(parameters)}});
    }
    // Ill-formed UTF-8 in a name or value is mended rather than thrown on.
    return events.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void VornRequestResolver::Resolve(RequestInfo& requestInfo, const std::vector<EventItem>& batch) {
    requestInfo.SetBodyRaw(RequestInfo::Utf8(BatchToJson(batch)));
}

void VornRequestResolver::Resolve(RequestInfo& requestInfo, const LoginInfo& loginInfo) {
    requestInfo.SetBodyRaw(RequestInfo::Utf8(engine::JsonRecord::ToJson(loginInfo)));
}

void VornRequestResolver::Resolve(RequestInfo& requestInfo, const ISerializableObject& record) {
    requestInfo.SetBodyRaw(RequestInfo::Utf8(record.ToJsonBody()));
}

} // namespace Vorn::Resolvers
