// One named counter of a counter event.
#pragma once

#include "gameservices/analytics/Parameter.h"

#include <cstdint>
#include <string>

namespace Vorn {

struct CounterItem {
    std::string paramterName;
    std::int64_t value = 0;

    CounterItem() = default;
    CounterItem(std::string paramterName, std::int64_t value)
        : paramterName(std::move(paramterName))
        , value(value) {}

    Parameter ToParamter() const { return Parameter(paramterName, value); }
};

} // namespace Vorn
