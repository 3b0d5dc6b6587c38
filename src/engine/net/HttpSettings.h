// Process-wide settings of both HTTP clients.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// TLS peer and host verification is always on and has no setting.
class HttpSettings {
public:
    // Plain http is sent only to loopback addresses (127.0.0.0/8, ::1, localhost) unless this is
    // on. Defaults to the build setting ISLAND_ALLOW_PLAIN_HTTP (off).
    static bool AllowPlainHttp();
    static void SetAllowPlainHttp(bool allow);

    // 127.0.0.0/8, ::1 (also as an IPv4-mapped 127 address) and "localhost"; brackets allowed.
    static bool IsLoopbackHost(std::string_view host);

    // Certificate authorities to trust; empty means the system's store.
    static std::string CaBundlePath();
    static void SetCaBundlePath(std::string path);
};

} // namespace engine
