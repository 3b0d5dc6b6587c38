// The back end's own status for maintenance.
#pragma once

namespace Vorn {

struct StatusCode {
    static constexpr long Maintain = 600;
};

} // namespace Vorn
