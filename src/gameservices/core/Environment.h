// Which hosts the client's active roles use.
#pragma once

#include <cstdint>
#include <string>

namespace Vorn {

enum class Environment : std::int32_t { Production = 0, Development = 1 };

// "Production", "Development", or the number of any other value.
inline std::string EnvironmentName(Environment environment) {
    switch (environment) {
    case Environment::Production:
        return "Production";
    case Environment::Development:
        return "Development";
    }
    return std::to_string(static_cast<std::int32_t>(environment));
}

} // namespace Vorn
