// One user property, a property value, and the ordered map of values the profile calls send.
#pragma once

#include "gameservices/user/PropertyPreset.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Vorn {

// Text (what the game always passes), a whole or fractional number, a flag, or none (JSON null).
using PropertyValue = std::variant<std::nullptr_t, std::string, std::int64_t, double, bool>;

// Keys in the order they were given; the body writer keeps the first place and the last value of a
// repeated key.
using PropertyMap = std::vector<std::pair<std::string, PropertyValue>>;

struct Property {
    PropertyPreset name = PropertyPreset::name;
    PropertyValue value = nullptr;

    Property() = default;
    Property(PropertyPreset name, PropertyValue value)
        : name(name)
        , value(std::move(value)) {}
};

} // namespace Vorn
