// One analytics event parameter: a name and its value as text.
#pragma once

#include "engine/RecordFields.h"

#include <cstdint>
#include <string>

namespace Vorn {

struct Parameter {
    std::string name;
    std::string value;

    Parameter() = default;
    Parameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
    // Whole numbers travel as their decimal text.
    Parameter(std::string name, std::int64_t number) : name(std::move(name)), value(std::to_string(number)) {}

    bool operator==(const Parameter&) const = default;

    ENGINE_FIELDS(Parameter, name, value)
};

} // namespace Vorn
