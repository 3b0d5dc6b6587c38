// One analytics event: its name and its ordered parameters.
#pragma once

#include "engine/serial/RecordFields.h"
#include "gameservices/analytics/Parameter.h"

#include <optional>
#include <string>
#include <vector>

namespace Vorn {

struct EventItem {
    std::string eventName;
    // Absent travels as nil in MessagePack, an empty list as an empty array; a new event has an empty list.
    std::optional<std::vector<Parameter>> parameters = std::vector<Parameter>{};

    EventItem() = default;
    explicit EventItem(std::string eventName)
        : eventName(std::move(eventName)) {}
    EventItem(std::string eventName, std::optional<std::vector<Parameter>> parameters)
        : eventName(std::move(eventName))
        , parameters(std::move(parameters)) {}

    void AddParameter(Parameter parameter) {
        if (!parameters) parameters.emplace();
        parameters->push_back(std::move(parameter));
    }

    bool operator==(const EventItem&) const = default;

    ENGINE_FIELDS(EventItem, eventName, parameters)
};

} // namespace Vorn
