// One analytics event parameter: a name and its value as text.
#pragma once

#include "engine/base/DotNetFormat.h"
#include "engine/serial/RecordFields.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace Vorn {

struct Parameter {
    std::string name;
    std::string value;

    Parameter() = default;
    Parameter(std::string name, std::string value)
        : name(std::move(name))
        , value(std::move(value)) {}
    // Whole numbers travel as their decimal text.
    Parameter(std::string name, std::int64_t number)
        : name(std::move(name))
        , value(std::to_string(number)) {}
    // Fractional numbers travel as their shortest round-trip text in the invariant format ("0.25", "1E-05").
    template <class T>
    requires std::is_floating_point_v<T> Parameter(std::string name, T number)
        : name(std::move(name))
        , value(engine::DotNetFormat::Format("{0}", static_cast<double>(number))) {}

    bool operator==(const Parameter&) const = default;

    ENGINE_FIELDS(Parameter, name, value)
};

} // namespace Vorn
