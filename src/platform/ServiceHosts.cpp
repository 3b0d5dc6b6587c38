// The service hosts by role, from the build settings or a hosts file.
#include "platform/ServiceHosts.h"

#include "BuildSettings.h"
#include "engine/net/HttpSettings.h"
#include "gameservices/core/DomainHelper.h"
#include "platform/VornController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace game {

namespace {

// Holds one base URL per role for the whole program and passes them on to the game-services client
// and the server clock. A hosts file goes from ApplyFile through ApplyText, where its roles and
// URLs are checked, to Apply; the build settings reach Apply directly. Apply replaces the whole
// set, so a role missing from the new one has no host afterwards. ApplyText and ApplyFile return
// nothing on success and the reason on refusal.
std::map<std::string, std::string>& InUse() {
    static std::map<std::string, std::string> hosts;
    return hosts;
}

bool KnownRole(const std::string& role) {
    return std::any_of(std::begin(ServiceHosts::ROLES), std::end(ServiceHosts::ROLES),
                       [&role](const char* known) { return role == known; });
}

// https with a host, or http to a loopback host; no user part, query or fragment.
std::optional<std::string> UrlFault(const std::string& url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return "is not a URL";
    const std::string scheme = url.substr(0, schemeEnd);
    const std::string rest = url.substr(schemeEnd + 3);
    // Read as unsigned, because bytes above 0x7f would be negative where char is signed and would
    // count as blanks.
    for (unsigned char c : rest) {
        if (c <= 0x20 || c == 0x7f || c == '?' || c == '#' || c == '@' || c == '\\')
            return "may hold no user part, query, fragment or blank";
    }
    std::string host = rest.substr(0, rest.find('/'));
    // A bracketed IPv6 host holds colons itself, so it is cut after its bracket instead:
    // [::1]:8080 gives [::1]. Without a closing bracket the host comes out empty and is refused
    // below.
    if (!host.empty() && host.front() == '[') {
        host = host.substr(0, host.find(']') == std::string::npos ? 0 : host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return "has no host";
    if (scheme == "https") return std::nullopt;
    if (scheme == "http" && engine::HttpSettings::IsLoopbackHost(host)) return std::nullopt;
    return "must be https (plain http only to a loopback host)";
}

std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

} // namespace

std::optional<std::string> ServiceHosts::ApplyText(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return "the hosts file is not a JSON object";
    // Collected aside and applied only when every entry has passed, so a refusal halfway leaves
    // the hosts in use untouched.
    std::map<std::string, std::string> hosts;
    for (const auto& [role, value] : json.items()) {
        if (!KnownRole(role)) return "unknown host role \"" + role + "\"";
        if (!value.is_string()) return "the host of \"" + role + "\" is not a text";
        const std::string url = WithoutTrailingSlash(value.get<std::string>());
        // An empty text, or one of slashes alone, means that the role has no host; it is not an
        // error.
        if (url.empty()) continue;
        if (auto fault = UrlFault(url)) return "the host of \"" + role + "\" " + *fault + ": " + url;
        hosts[role] = url;
    }
    Apply(hosts);
    return std::nullopt;
}

std::optional<std::string> ServiceHosts::ApplyFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the hosts file " + path;
    std::ostringstream text;
    text << in.rdbuf();
    if (auto fault = ApplyText(text.str())) return *fault + " (" + path + ")";
    return std::nullopt;
}

void ServiceHosts::ResetToBuildSettings() {
    std::map<std::string, std::string> hosts;
    const Vorn::DomainTable table = Vorn::DomainTable::FromBuildSettings();
    const std::pair<const char*, std::string> roles[] = {
        {"sso", table.sso},         {"vornProd", table.vornProd},
        {"vornDev", table.vornDev}, {"game", table.game},
        {"ads", table.ads},         {"vornAnalytic", table.vornAnalytic},
        {"config", table.config},   {"vornSessionTime", table.vornSessionTime}};
    for (const auto& [role, url] : roles) {
        if (!url.empty()) hosts[role] = url;
    }
    // The build's server clock is a full address; its host is everything before the fixed path.
    std::string clock = buildsettings::SERVER_CLOCK_URL;
    const std::string path = VornController::SERVER_TIME_PATH;
    // Only a matching ending is cut off; an address with another path is kept whole as the host.
    if (clock.size() >= path.size() && clock.compare(clock.size() - path.size(), path.size(), path) == 0)
        clock.resize(clock.size() - path.size());
    if (!clock.empty()) hosts["serverClock"] = clock;
    // Has to come before the SetServerTimeUrl below, because Apply sets the clock's address too,
    // from host and path.
    Apply(hosts);
    // The build's address stays as it was given.
    VornController::SetServerTimeUrl(buildsettings::SERVER_CLOCK_URL);
}

void ServiceHosts::Apply(const std::map<std::string, std::string>& hosts) {
    InUse() = hosts;
    const auto role = [&hosts](const char* name) {
        auto found = hosts.find(name);
        return found == hosts.end() ? std::string() : found->second;
    };
    // The roles are passed by position and all are plain strings, so two swapped ones would still
    // compile.
    Vorn::DomainHelper::UseDomains({role("sso"), role("vornProd"), role("vornDev"), role("game"), role("ads"),
                                    role("vornAnalytic"), role("vornSessionTime"), role("config")});
    // A loopback host in use may be reached over plain http, and so may the replies that move it.
    bool loopbackHttp = false;
    for (const auto& [name, url] : hosts) {
        // ApplyText lets plain http through only for loopback hosts, so one such URL is enough to
        // turn the permission on.
        if (url.rfind("http://", 0) == 0) loopbackHttp = true;
    }
    Vorn::DomainHelper::SetAllowLoopbackHttp(loopbackHttp);
    // Without a clock host the address is set empty, which makes GetServerTime answer from the
    // device's clock.
    const std::string clock = role("serverClock");
    VornController::SetServerTimeUrl(clock.empty() ? std::string()
                                                   : clock + VornController::SERVER_TIME_PATH);
}

std::string ServiceHosts::BaseUrl(const std::string& role) {
    auto found = InUse().find(role);
    return found == InUse().end() ? std::string() : found->second;
}

} // namespace game
