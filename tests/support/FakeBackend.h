// The game-services back end on loopback: every host role under its own path prefix, configuration,
// login with tokens, bearer checks, maintenance, programmable delays and failures, and a record of all.
#pragma once

#include "support/LoopbackServer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A login body as this server decoded it, with msgpack-cxx (or JSON), independently of the client.
struct DecodedLogin {
    std::string appId;
    std::string deviceId;
    std::string version;
    std::int64_t os = 0;
    std::string pkName;
    std::string sdkVersion;
    std::string deviceName;
    std::string deviceModel;
    std::string deviceType;
    std::string operatingSystemFamily;
    std::string processorType;
    std::int64_t processorCount = 0;
    std::int64_t systemMemorySize = 0;
};

// What the next login replies carry (besides a fresh token).
struct LoginReplySettings {
    bool issueToken = true;    // false: the reply has an empty token
    std::string tokenOverride; // sent instead of a fresh token when not empty (e.g. with spaces)
    std::int64_t utcTime = 0;  // ticks
    std::string userId = "user-1";
    std::int32_t logBatchSize = 0;
    std::int32_t delayTimeSendScore = 0;
    std::int32_t delaySendTimePlay = 0;
    bool isTest = false;
    bool isNew = false;
    bool allowTracking = false;
};

class FakeBackend {
public:
    // The path prefix of each host role.
    static constexpr const char* SSO = "/sso";
    static constexpr const char* SERVICES = "/services";
    static constexpr const char* DEVELOPMENT = "/dev";
    static constexpr const char* GAME = "/game";
    static constexpr const char* ADS = "/ads";
    static constexpr const char* ANALYTICS = "/analytics";
    static constexpr const char* SESSION_TIME = "/sessiontime";
    static constexpr const char* CONFIG = "/config";

    static constexpr const char* LOGIN_PATH_MESSAGE_PACK = "/api/auth/sdk/login";
    static constexpr const char* LOGIN_PATH_JSON = "/api/auth/login";
    static constexpr const char* CONFIG_PATH = "/api/config";

    FakeBackend();
    // Stops the server first: its handlers use this object's state.
    ~FakeBackend() { server_.Stop(); }
    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

    LoopbackServer& server() { return server_; }
    // "http://127.0.0.1:<port>/sso" and so on.
    std::string RoleUrl(std::string_view prefix) const { return server_.Url(prefix); }

    // Configuration: answers GET /config/api/config with this reply (status 200 by default).
    void SetConfigReply(LoopbackReply reply);

    // Login: replies to POST <sso or dev>/api/auth/sdk/login (MessagePack) and .../api/auth/login (JSON).
    // A body that is not a well-formed login record gets 400 and its fault in LoginFaults().
    void SetLoginReply(LoginReplySettings settings);
    // Every later login answers this status and JSON body instead (0 restores normal replies).
    void FailLogins(int status, std::string body = {});
    std::vector<DecodedLogin> Logins() const;
    std::vector<std::string> LoginFaults() const;
    std::vector<std::string> IssuedTokens() const;
    // The tokens issued so far stop being accepted: their bearers get 401.
    void RevokeTokens();

    // The error body of every fake service: {"StatusCode":status,"Message":message} with that status.
    static LoopbackReply JsonError(int status, const std::string& message);
    // The reply when the request bears a valid token; without one 401 {"StatusCode":401,...}.
    LoopbackReply Protected(const RecordedRequest& request,
                            const std::function<LoopbackReply()>& reply) const;

    // A route that needs a valid bearer token; without one it answers 401 {"StatusCode":401,...}.
    void AddProtected(const std::string& method, const std::string& path, LoopbackReply reply);
    // A route that needs no token.
    void AddOpen(const std::string& method, const std::string& path, LoopbackReply reply);
    bool IsAuthorized(const RecordedRequest& request) const;

    // While on, configuration, login and the routes added through AddProtected and AddOpen answer 600
    // with {"StatusCode":600,"Message":message}; routes the other fakes add themselves keep answering.
    void SetMaintenance(bool on, std::string message = "Server is under maintenance");

    void Delay(const std::string& method, const std::string& path, std::chrono::milliseconds delay) {
        server_.Delay(method, path, delay);
    }
    void Fail(const std::string& method, const std::string& path, RouteFault fault,
              std::chrono::milliseconds bound = LoopbackServer::MAX_HOLD) {
        server_.Fail(method, path, fault, bound);
    }

    std::vector<RecordedRequest> Requests() const { return server_.Requests(); }
    std::vector<RecordedRequest> RequestsTo(std::string_view path) const { return server_.RequestsTo(path); }
    std::size_t RequestCount() const { return server_.RequestCount(); }

private:
    LoopbackReply Guarded(const RecordedRequest& request, const std::function<LoopbackReply()>& reply) const;
    LoopbackReply Login(const RecordedRequest& request, bool messagePack);
    std::optional<DecodedLogin> DecodeMessagePack(const std::string& body, std::string& fault) const;
    std::optional<DecodedLogin> DecodeJson(const std::string& body, std::string& fault) const;

    LoopbackServer server_;
    mutable std::mutex mutex_;
    LoopbackReply configReply_;
    LoginReplySettings loginReply_;
    int loginFailureStatus_ = 0;
    std::string loginFailureBody_;
    std::vector<DecodedLogin> logins_;
    std::vector<std::string> loginFaults_;
    std::vector<std::string> issued_;
    std::set<std::string> accepted_;
    bool maintenance_ = false;
    std::string maintenanceMessage_;
};

} // namespace testsupport
