// Process-wide settings of both HTTP clients.
#include "engine/net/HttpSettings.h"

#include "BuildSettings.h"

#include <arpa/inet.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

namespace engine {

namespace {
// Holds the process-wide HTTP settings and decides whether a host is loopback. The settings live
// in function-local statics that are built on first use; the flag is atomic and the path is
// guarded by a mutex, so the two clients can read them from different threads.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
std::atomic<bool>& PlainHttp() {
    static std::atomic<bool> allow{buildsettings::ALLOW_PLAIN_HTTP};
    return allow;
}
std::mutex& CaMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& CaPath() {
    static std::string path;
    return path;
}
} // namespace

bool HttpSettings::AllowPlainHttp() {
    return PlainHttp().load();
}
void HttpSettings::SetAllowPlainHttp(bool allow) {
    PlainHttp().store(allow);
}

std::string HttpSettings::CaBundlePath() {
    std::lock_guard lock(CaMutex());
    return CaPath();
}

void HttpSettings::SetCaBundlePath(std::string path) {
    std::lock_guard lock(CaMutex());
    CaPath() = std::move(path);
}

bool HttpSettings::IsLoopbackHost(std::string_view host) {
    std::string name = Lower(host);
    // "[::1]" becomes "::1", because inet_pton takes no brackets.
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    if (name == "localhost") return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

} // namespace engine
