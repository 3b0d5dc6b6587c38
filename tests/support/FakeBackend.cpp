// The game-services back end on loopback.
#include "support/FakeBackend.h"

#include <msgpack.hpp>
#include <nlohmann/json.hpp>

#include <sstream>

namespace testsupport {

namespace {

// Answers the config, login and test-defined routes on a loopback server and records the logins it
// receives. Each request first passes Guarded, which answers for maintenance; protected routes
// then check the bearer token before giving their reply. Login decodes a MessagePack or JSON body,
// stores either the login or its fault, and issues the token that IsAuthorized later looks up. The
// settings and records are shared between the test and the request handlers, so they are read and
// written under mutex_.
const char* TypeName(msgpack::type::object_type type) {
    switch (type) {
    case msgpack::type::NIL:
        return "nil";
    case msgpack::type::BOOLEAN:
        return "bool";
    case msgpack::type::POSITIVE_INTEGER:
        return "positive integer";
    case msgpack::type::NEGATIVE_INTEGER:
        return "negative integer";
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        return "float";
    case msgpack::type::STR:
        return "string";
    case msgpack::type::BIN:
        return "binary";
    case msgpack::type::ARRAY:
        return "array";
    case msgpack::type::MAP:
        return "map";
    default:
        return "extension";
    }
}

} // namespace

FakeBackend::FakeBackend() {
    configReply_ = LoopbackReply::Json(
        R"({"environment":0,"data":"","enableLogError":false,"eventTypes":{},"domains":{}})");
    const std::string config = std::string(CONFIG) + CONFIG_PATH;
    // The reply is looked up when a request arrives, not when the route is added, so a later
    // SetConfigReply takes effect on the next request.
    server_.On("GET", config, [this](const RecordedRequest& request) {
        return Guarded(request, [this] {
            std::lock_guard lock(mutex_);
            return configReply_;
        });
    });
    for (const char* role : {SSO, DEVELOPMENT}) {
        // The inner lambda can hold request by reference because Guarded calls it before
        // returning.
        server_.On("POST", std::string(role) + LOGIN_PATH_MESSAGE_PACK,
                   [this](const RecordedRequest& request) {
                       return Guarded(request, [this, &request] { return Login(request, true); });
                   });
        server_.On("POST", std::string(role) + LOGIN_PATH_JSON, [this](const RecordedRequest& request) {
            return Guarded(request, [this, &request] { return Login(request, false); });
        });
    }
}

LoopbackReply FakeBackend::JsonError(int status, const std::string& message) {
    // The status goes out twice, in the JSON body and as the status of the response itself.
    return LoopbackReply::Json(nlohmann::json{{"StatusCode", status}, {"Message", message}}.dump(), status);
}

LoopbackReply FakeBackend::Protected(const RecordedRequest& request,
                                     const std::function<LoopbackReply()>& reply) const {
    return IsAuthorized(request) ? reply() : JsonError(401, "Unauthorized");
}

LoopbackReply FakeBackend::Guarded(const RecordedRequest&,
                                   const std::function<LoopbackReply()>& reply) const {
    {
        // The lock ends with this block, before reply() runs: the replies for config, login and
        // protected routes take mutex_ themselves, and holding it here would lock it twice on one
        // thread.
        std::lock_guard lock(mutex_);
        if (maintenance_) return JsonError(600, maintenanceMessage_);
    }
    return reply();
}

void FakeBackend::SetConfigReply(LoopbackReply reply) {
    std::lock_guard lock(mutex_);
    configReply_ = std::move(reply);
}

void FakeBackend::SetLoginReply(LoginReplySettings settings) {
    std::lock_guard lock(mutex_);
    loginReply_ = std::move(settings);
}

void FakeBackend::FailLogins(int status, std::string body) {
    std::lock_guard lock(mutex_);
    // A status of 0 turns the failure off again, as Login tests for a value other than 0.
    loginFailureStatus_ = status;
    loginFailureBody_ = std::move(body);
}

std::vector<DecodedLogin> FakeBackend::Logins() const {
    // The list is returned as a copy made under the lock, so the test can go through it while
    // further logins are being added.
    std::lock_guard lock(mutex_);
    return logins_;
}

std::vector<std::string> FakeBackend::LoginFaults() const {
    std::lock_guard lock(mutex_);
    return loginFaults_;
}

std::vector<std::string> FakeBackend::IssuedTokens() const {
    std::lock_guard lock(mutex_);
    return issued_;
}

void FakeBackend::RevokeTokens() {
    std::lock_guard lock(mutex_);
    // Only the accepted set is emptied. The issued list stays, so the numbering goes on: after one
    // login and a revocation the next token is number 2, not a repeat of the first.
    accepted_.clear();
}

void FakeBackend::SetMaintenance(bool on, std::string message) {
    std::lock_guard lock(mutex_);
    maintenance_ = on;
    maintenanceMessage_ = std::move(message);
}

bool FakeBackend::IsAuthorized(const RecordedRequest& request) const {
    const std::string header = request.Header("Authorization");
    constexpr std::string_view scheme = "Bearer ";
    // Matches only at the start of the header, case included, so a missing scheme or a lower-case
    // "bearer" counts as not authorized.
    if (header.rfind(scheme, 0) != 0) return false;
    std::lock_guard lock(mutex_);
    return accepted_.count(header.substr(scheme.size())) != 0;
}

void FakeBackend::AddProtected(const std::string& method, const std::string& path, LoopbackReply reply) {
    server_.On(method, path, [this, reply = std::move(reply)](const RecordedRequest& request) {
        // Maintenance is tested before the token, so a request with a revoked token gets 600
        // during maintenance and 401 after it.
        return Guarded(request,
                       [this, &request, &reply] { return Protected(request, [&reply] { return reply; }); });
    });
}

void FakeBackend::AddOpen(const std::string& method, const std::string& path, LoopbackReply reply) {
    server_.On(method, path, [this, reply = std::move(reply)](const RecordedRequest& request) {
        return Guarded(request, [&reply] { return reply; });
    });
}

std::optional<DecodedLogin> FakeBackend::DecodeMessagePack(const std::string& body,
                                                           std::string& fault) const {
    msgpack::object_handle handle;
    try {
        // Throws on bytes that do not form a complete value; the catch turns that into a fault
        // text so that Login can answer 400.
        handle = msgpack::unpack(body.data(), body.size());
    } catch (const std::exception& e) {
        fault = std::string("not MessagePack: ") + e.what();
        return std::nullopt;
    }
    // The object refers to memory owned by handle, which therefore has to live until the fields
    // are copied out.
    const msgpack::object& root = handle.get();
    if (root.type != msgpack::type::ARRAY) {
        fault = std::string("expected an array, got ") + TypeName(root.type);
        return std::nullopt;
    }
    // The members carry no names and are known by position alone, so one too many or too few makes
    // the meaning of the rest uncertain.
    if (root.via.array.size != 13) {
        fault = "expected 13 members, got " + std::to_string(root.via.array.size);
        return std::nullopt;
    }
    const msgpack::object* e = root.via.array.ptr;
    // In the order of the array; used only to name the offending member in a fault.
    static const char* const names[13] = {
        "appId",         "deviceId",       "version",         "os",         "pkName",
        "sdkVersion",    "deviceName",     "deviceModel",     "deviceType", "operatingSystemFamily",
        "processorType", "processorCount", "systemMemorySize"};
    for (int i = 0; i < 13; ++i) {
        // Positions 3, 11 and 12 are os, processorCount and systemMemorySize; the other ten must
        // be strings.
        const bool integer = i == 3 || i == 11 || i == 12;
        // MessagePack gives positive and negative integers different types, so both have to be
        // accepted.
        const bool ok = integer ? (e[i].type == msgpack::type::POSITIVE_INTEGER ||
                                   e[i].type == msgpack::type::NEGATIVE_INTEGER)
                                : e[i].type == msgpack::type::STR;
        if (!ok) {
            fault = std::string(names[i]) + ": expected " + (integer ? "an integer" : "a string") + ", got " +
                    TypeName(e[i].type);
            return std::nullopt;
        }
    }
    DecodedLogin login;
    login.appId = e[0].as<std::string>();
    login.deviceId = e[1].as<std::string>();
    login.version = e[2].as<std::string>();
    login.os = e[3].as<std::int64_t>();
    login.pkName = e[4].as<std::string>();
    login.sdkVersion = e[5].as<std::string>();
    login.deviceName = e[6].as<std::string>();
    login.deviceModel = e[7].as<std::string>();
    login.deviceType = e[8].as<std::string>();
    login.operatingSystemFamily = e[9].as<std::string>();
    login.processorType = e[10].as<std::string>();
    login.processorCount = e[11].as<std::int64_t>();
    login.systemMemorySize = e[12].as<std::int64_t>();
    return login;
}

std::optional<DecodedLogin> FakeBackend::DecodeJson(const std::string& body, std::string& fault) const {
    // With exceptions turned off a broken text yields a discarded value, which is not an object
    // either. Bad syntax and a valid array therefore end in the same fault.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) {
        fault = "not a JSON object";
        return std::nullopt;
    }
    try {
        DecodedLogin login;
        // at throws for a missing key and get for a wrong type, and the catch below reports both.
        // deviceName, deviceModel, deviceType, operatingSystemFamily and processorType are not
        // read here, so their absence is no fault in the JSON form.
        login.appId = json.at("appId").get<std::string>();
        login.deviceId = json.at("deviceId").get<std::string>();
        login.version = json.at("version").get<std::string>();
        login.os = json.at("os").get<std::int64_t>();
        login.pkName = json.at("pkName").get<std::string>();
        login.sdkVersion = json.at("sdkVersion").get<std::string>();
        login.processorCount = json.at("processorCount").get<std::int64_t>();
        login.systemMemorySize = json.at("systemMemorySize").get<std::int64_t>();
        return login;
    } catch (const std::exception& e) {
        fault = e.what();
        return std::nullopt;
    }
}

LoopbackReply FakeBackend::Login(const RecordedRequest& request, bool messagePack) {
    std::string fault;
    const std::string expectedType = messagePack ? "application/x-msgpack" : "application/json";
    std::optional<DecodedLogin> login;
    // An exact comparison: "application/json; charset=utf-8" is refused too, and the body is then
    // not decoded at all.
    if (request.Header("Content-Type") != expectedType) {
        fault = "Content-Type " + request.Header("Content-Type") + ", expected " + expectedType;
    } else {
        login = messagePack ? DecodeMessagePack(request.body, fault) : DecodeJson(request.body, fault);
    }
    // Taken only after decoding, then held to the end, so that two logins at once cannot draw the
    // same token number.
    std::lock_guard lock(mutex_);
    if (!login) {
        loginFaults_.push_back(fault);
        return JsonError(400, "bad login body: " + fault);
    }
    // Stored before the failure test below, so a login refused through FailLogins still appears in
    // Logins, but it gets no token.
    logins_.push_back(*login);
    if (loginFailureStatus_ != 0) return LoopbackReply::Json(loginFailureBody_, loginFailureStatus_);

    std::string token;
    if (loginReply_.issueToken) {
        // The number is one more than the tokens issued so far, and the port keeps the tokens of
        // two backends running at once apart. An override replaces the text but is counted as
        // well.
        token = "tok-" + std::to_string(issued_.size() + 1) + "-" + std::to_string(server_.Port()) +
                "-abcdef0123456789";
        if (!loginReply_.tokenOverride.empty()) token = loginReply_.tokenOverride;
        issued_.push_back(token);
        std::string accepted = token;
        // Only the accepted form loses its spaces. An override "a b" is sent to the client as it
        // stands, but the header must carry "ab" to be authorized.
        std::erase(accepted, ' ');
        accepted_.insert(accepted);
    }
    const LoginReplySettings& r = loginReply_;
    if (!messagePack) {
        // When no token is issued this is still a successful reply, with an empty accessToken.
        nlohmann::json reply{{"accessToken", token},
                             {"utcTime", r.utcTime},
                             {"userId", r.userId},
                             {"logBatchSize", r.logBatchSize},
                             {"delayTimeSendScore", r.delayTimeSendScore},
                             {"delaySendTimePlay", r.delaySendTimePlay},
                             {"isTest", r.isTest},
                             {"isNew", r.isNew},
                             {"allowTracking", r.allowTracking}};
        return LoopbackReply::Json(reply.dump());
    }
    std::stringstream bytes;
    msgpack::packer<std::stringstream> packer(bytes);
    // The count has to equal the number of pack calls below, and their order is the format: the
    // same nine values as in the JSON reply, without names.
    packer.pack_array(9);
    packer.pack(token);
    packer.pack(r.utcTime);
    packer.pack(r.userId);
    packer.pack(r.logBatchSize);
    packer.pack(r.delayTimeSendScore);
    packer.pack(r.delaySendTimePlay);
    packer.pack(r.isTest);
    packer.pack(r.isNew);
    packer.pack(r.allowTracking);
    return {200, bytes.str(), "application/x-msgpack", {}, 0};
}

} // namespace testsupport
