// The host table and its switches.
#include "gameservices/core/DomainHelper.h"

#include "BuildSettings.h"
#include "engine/net/HttpSettings.h"
#include "gameservices/core/VornCoreBase.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <stdexcept>

namespace Vorn {

namespace {

// Keeps two layers of hosts behind one mutex: the base table, with both environments' hosts, and
// the active URLs chosen from it. The domain getters copy a string out of the active layer, and
// the URL builders append a fixed path to that copy. A configuration reply rewrites only the base
// layer, so SetDomain with an environment must follow before requests go to the new hosts.
// UseDomains replaces both layers in one step.
struct Active {
    std::string sso, vorn, game, ads, analytic, sessionTime;
};

struct Hosts {
    std::mutex mutex;
    // Must stay declared before active, whose initialiser reads it.
    DomainTable base = DomainTable::FromBuildSettings();
    Active active = ProductionOf(base);

    // The values are matched to Active by position, and all are strings, so a swapped pair would
    // compile and send requests to the wrong host.
    static Active ProductionOf(const DomainTable& t) {
        return {t.sso, t.vornProd, t.game, t.ads, t.vornAnalytic, t.vornSessionTime};
    }
};

// Built at the first call, which the language makes thread-safe, so it is ready even for code that
// runs during static initialisation.
Hosts& TheHosts() {
    static Hosts hosts;
    return hosts;
}

// Kept outside the mutex, because IsAcceptableBaseUrl reads it without taking the lock.
std::atomic<bool> allowLoopbackHttp{false};

// Request paths begin with a slash, so a base that kept its own would give a double slash where
// they join.
std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

// Takes a pointer to one of Active's members. The text is copied while the lock is held; a
// returned reference could be read during a switch.
template <class Member> std::string Read(Member member) {
    Hosts& hosts = TheHosts();
    std::lock_guard lock(hosts.mutex);
    return hosts.active.*member;
}

} // namespace

// The order must follow the member order of DomainTable, since the values are matched by position.
DomainTable DomainTable::FromBuildSettings() {
    return {buildsettings::VORN_HOST_SSO,          buildsettings::VORN_HOST_SERVICES,
            buildsettings::VORN_HOST_DEVELOPMENT,  buildsettings::VORN_HOST_GAME,
            buildsettings::VORN_HOST_ADS,          buildsettings::VORN_HOST_ANALYTICS,
            buildsettings::VORN_HOST_SESSION_TIME, buildsettings::VORN_HOST_CONFIG};
}

std::string DomainHelper::domainSSO() {
    return Read(&Active::sso);
}
std::string DomainHelper::domainVorn() {
    return Read(&Active::vorn);
}
std::string DomainHelper::domainGame() {
    return Read(&Active::game);
}
std::string DomainHelper::domainAds() {
    return Read(&Active::ads);
}
std::string DomainHelper::domainAnalytic() {
    return Read(&Active::analytic);
}
std::string DomainHelper::domainSessionTime() {
    return Read(&Active::sessionTime);
}

// Read from the base layer because Active has no such role: switching the environment leaves it
// alone, and so does a configuration reply. Only UseDomains changes it.
std::string DomainHelper::domainVornConfig() {
    Hosts& hosts = TheHosts();
    std::lock_guard lock(hosts.mutex);
    return hosts.base.config;
}

DomainTable DomainHelper::BaseUrls() {
    Hosts& hosts = TheHosts();
    std::lock_guard lock(hosts.mutex);
    return hosts.base;
}

void DomainHelper::SetDomain(Environment environment) {
    Hosts& hosts = TheHosts();
    std::lock_guard lock(hosts.mutex);
    switch (environment) {
    case Environment::Production:
        hosts.active = Hosts::ProductionOf(hosts.base);
        break;
    case Environment::Development: {
        // Development has a single host, which takes over all six active roles.
        const std::string& dev = hosts.base.vornDev;
        hosts.active = {dev, dev, dev, dev, dev, dev};
        break;
    }
    }
}

void DomainHelper::SetDomain(const std::map<std::string, std::string>& domains) {
    const std::pair<const char*, std::string DomainTable::*> order[] = {
        {"game", &DomainTable::game},
        {"vornProd", &DomainTable::vornProd},
        {"vornDev", &DomainTable::vornDev},
        {"sso", &DomainTable::sso},
        {"ads", &DomainTable::ads},
        {"vornAnalytic", &DomainTable::vornAnalytic},
        {"vornSessionTime", &DomainTable::vornSessionTime}};
    // A full pass over the keys before anything is written, so a refused URL late in the order
    // cannot leave earlier ones replaced. An absent key is passed over here and reported by the
    // second loop.
    for (const auto& [key, member] : order) {
        auto found = domains.find(key);
        if (found != domains.end() && !IsAcceptableBaseUrl(found->second))
            throw std::invalid_argument(std::string("host of \"") + key +
                                        "\" refused: not an https base URL: " + found->second);
    }
    Hosts& hosts = TheHosts();
    std::lock_guard lock(hosts.mutex);
    DomainTable& base = hosts.base;
    for (const auto& [key, member] : order) {
        auto found = domains.find(key);
        if (found == domains.end()) throw std::out_of_range(std::string("no host for \"") + key + "\"");
        base.*member = WithoutTrailingSlash(found->second);
    }
}

bool DomainHelper::IsAcceptableBaseUrl(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    std::string scheme(url.substr(0, schemeEnd));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The appended path rules out several characters: after a question mark or hash it would
    // become part of a query or fragment, and an at sign would turn the text before it into a user
    // part.
    const std::string_view rest = url.substr(schemeEnd + 3);
    for (unsigned char c : rest) {
        if (c <= 0x20 || c == 0x7f || c == '?' || c == '#' || c == '@' || c == '\\') return false;
    }
    const std::string_view authority = rest.substr(0, rest.find('/'));
    std::string_view host = authority;
    // A bracketed IPv6 host contains colons itself, so it is cut at the closing bracket; cutting
    // at the first colon is right only for other hosts.
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return false;
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    // Catches a URL with nothing after the scheme, or with only a port.
    if (host.empty()) return false;
    if (scheme == "https") return true;
    return scheme == "http" && AllowLoopbackHttp() && engine::HttpSettings::IsLoopbackHost(host);
}

void DomainHelper::SetAllowLoopbackHttp(bool allow) {
    allowLoopbackHttp = allow;
}
bool DomainHelper::AllowLoopbackHttp() {
    return allowLoopbackHttp;
}

// The texts are stored as given: unlike those of a configuration reply, trailing slashes are kept.
void DomainHelper::UseDomains(const DomainTable& table) {
    Hosts& hosts = TheHosts();
    std::lock_guard lock(hosts.mutex);
    hosts.base = table;
    hosts.active = Hosts::ProductionOf(hosts.base);
}

namespace {
// Serves the URL builders that take no type; it touches the component, so they are for the main
// thread.
RequestContentType AwakeContentType() {
    VornCoreBase* core = VornCoreBase::GetInstance();
    return core ? core->GetRequestContentType() : RequestContentType::Json;
}
} // namespace

std::string DomainHelper::GetLoginUrl() {
    return GetLoginUrl(AwakeContentType());
}
std::string DomainHelper::GetLoginUrl(RequestContentType type) {
    return domainSSO() +
           (type == RequestContentType::MessagePack ? LOGIN_PATH_MESSAGE_PACK : LOGIN_PATH_JSON);
}

std::string DomainHelper::GetLogEventUrl() {
    return GetLogEventUrl(AwakeContentType());
}
std::string DomainHelper::GetLogEventUrl(RequestContentType type) {
    return domainAnalytic() +
           (type == RequestContentType::MessagePack ? LOG_EVENT_PATH_MESSAGE_PACK : LOG_EVENT_PATH_JSON);
}

std::string DomainHelper::GetConfigUrl() {
    return domainVornConfig() + CONFIG_PATH;
}

std::string DomainHelper::FormatUrl(std::string_view domain, std::string_view api) {
    std::string url(domain);
    url.append(api);
    return url;
}

// Tests only the shape, and more loosely than IsAcceptableBaseUrl: there must be text before "://"
// and at least one character other than a slash after it. The scheme itself is not looked at.
bool DomainHelper::HasHost(std::string_view url) {
    const std::size_t scheme = url.find("://");
    return scheme != std::string_view::npos && scheme > 0 && scheme + 3 < url.size() &&
           url[scheme + 3] != '/';
}

} // namespace Vorn
