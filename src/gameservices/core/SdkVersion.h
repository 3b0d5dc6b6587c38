// The client library's own version, sent with the login record and every event.
#pragma once

namespace Vorn::Core {

inline constexpr const char* SDK_VERSION = "1.2.1.1";

} // namespace Vorn::Core
