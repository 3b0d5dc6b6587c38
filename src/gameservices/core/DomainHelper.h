// The host table: eight roles, each a base URL to which request paths are appended, in two environments.
#pragma once

#include "gameservices/core/Environment.h"
#include "gameservices/core/RequestContentType.h"

#include <map>
#include <string>
#include <string_view>

namespace Vorn {

// The base URL of every role, by its key in a configuration reply ("config" has none there).
struct DomainTable {
    std::string sso;
    std::string vornProd;
    std::string vornDev;
    std::string game;
    std::string ads;
    std::string vornAnalytic;
    std::string vornSessionTime;
    std::string config;

    // The hosts this build was configured with.
    static DomainTable FromBuildSettings();
};

// Process-wide and guarded by one lock: the background batch senders read the analytics URL while the
// main thread may switch the environment.
class DomainHelper {
public:
    static constexpr const char* LOGIN_PATH_MESSAGE_PACK = "/api/auth/sdk/login";
    static constexpr const char* LOGIN_PATH_JSON = "/api/auth/login";
    static constexpr const char* LOG_EVENT_PATH_MESSAGE_PACK = "/api/analytic/log/event/batch";
    static constexpr const char* LOG_EVENT_PATH_JSON = "/api/analytic/log/eventbatch";
    static constexpr const char* CONFIG_PATH = "/api/config";

    // The active URL of each role.
    static std::string domainSSO();
    static std::string domainVorn();
    static std::string domainGame();
    static std::string domainAds();
    static std::string domainAnalytic();
    static std::string domainSessionTime();
    static std::string domainVornConfig();
    static DomainTable BaseUrls();

    // Points the active URLs at the environment's hosts; a value that is no environment changes nothing.
    static void SetDomain(Environment environment);

    // Base URLs from a configuration reply, read in the order "game", "vornProd", "vornDev", "sso", "ads",
    // "vornAnalytic", "vornSessionTime"; a missing key throws std::out_of_range there, and the keys read
    // before it stay written. The reply may move where the bearer token goes, so every URL it holds is
    // checked first (IsAcceptableBaseUrl): one that fails throws std::invalid_argument and nothing is
    // written. The active URLs change only at the next SetDomain(environment).
    static void SetDomain(const std::map<std::string, std::string>& domains);

    // https with a host, no user part, query or fragment; plain http only to a loopback host and only
    // while AllowLoopbackHttp is on (tests against a local server).
    static bool IsAcceptableBaseUrl(std::string_view url);
    static void SetAllowLoopbackHttp(bool allow);
    static bool AllowLoopbackHttp();

    // Sets every base URL (the host program, or a test pointing the client at a local server) and makes
    // the production hosts active, as at start-up. Trusted, so not checked.
    static void UseDomains(const DomainTable& table);
    static void ResetToBuildSettings() { UseDomains(DomainTable::FromBuildSettings()); }

    // The login and event-batch paths follow the awake component's content type (JSON without one).
    // Background threads pass the type they read from the client's shared state instead: the awake
    // component itself belongs to the main thread.
    static std::string GetLoginUrl();
    static std::string GetLoginUrl(RequestContentType type);
    static std::string GetLogEventUrl();
    static std::string GetLogEventUrl(RequestContentType type);
    static std::string GetConfigUrl();

    // The URL starts with a scheme and a host: false for a path appended to a role without a base URL.
    static bool HasHost(std::string_view url);

    // The two texts joined, nothing put between them.
    static std::string FormatUrl(std::string_view domain, std::string_view api);
};

} // namespace Vorn
