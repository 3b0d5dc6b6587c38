// The fake back end's services for the player: server time, user properties and custom data, invites,
// the install referrer and gift codes.
#include "support/FakeUserServices.h"

#include "engine/net/UrlEncoding.h"

#include <nlohmann/json.hpp>

namespace testsupport {

namespace {

std::string Services(const char* path) {
    return std::string(FakeBackend::SERVICES) + path;
}
std::string Game(const char* path) {
    return std::string(FakeBackend::GAME) + path;
}

} // namespace

// Each handler first passes the bearer check in Protected() and then locks `mutex_` inside the
// callback, so a rejected request neither records anything nor waits for the lock. Replies are
// read when the request arrives, so the setters also affect routes registered here.
FakeUserServices::FakeUserServices(FakeBackend& backend)
    : backend_(backend) {
    LoopbackServer& server = backend.server();
    server.On("GET", Services("/api/time/utctime"), [this](const RecordedRequest& r) {
        return backend_.Protected(r, [this] {
            std::lock_guard lock(mutex_);
            return LoopbackReply::Text(serverTime_);
        });
    });
    server.On("POST", Services("/api/user/set"), [this](const RecordedRequest& r) {
        // The request is captured by reference, which works because the callback's result is what
        // this handler returns, so `r` is still alive while it runs.
        return backend_.Protected(r, [this, &r] {
            std::lock_guard lock(mutex_);
            propertyWrites_.push_back(r.body);
            return LoopbackReply::Text("");
        });
    });
    server.On("POST", Services("/api/user/set/custom/data"), [this](const RecordedRequest& r) {
        return backend_.Protected(r, [this, &r] {
            std::lock_guard lock(mutex_);
            // Kept apart from the property writes, so order is known within each list but not
            // between the two.
            customDataWrites_.push_back(r.body);
            return LoopbackReply::Text("");
        });
    });
    server.On("GET", Services("/api/user/properties"), [this](const RecordedRequest& r) {
        return backend_.Protected(r, [this] {
            std::lock_guard lock(mutex_);
            return propertiesReply_;
        });
    });
    server.On("GET", Services("/api/user/get/custom/data"), [this](const RecordedRequest& r) {
        return backend_.Protected(r, [this] {
            std::lock_guard lock(mutex_);
            return customDataReply_;
        });
    });
    server.On("GET", Services("/api/user/log/referrer"), [this](const RecordedRequest& r) {
        return backend_.Protected(r, [this, &r] {
            std::lock_guard lock(mutex_);
            // The referrer carries its own parameters: everything after "referrer=", as the client gave it.
            const std::string prefix = "referrer=";
            // The remainder is decoded as one piece, so "a%3D1%26b%3D2" is stored as "a=1&b=2".
            // The prefix must open the query: "x=1&referrer=a" stores the placeholder, which still
            // shows that a call was made.
            referrers_.push_back(
                r.query.starts_with(prefix)
                    ? engine::UrlEncoding::Decode(std::string_view(r.query).substr(prefix.size()))
                    : std::string("<no referrer>"));
            return LoopbackReply::Text("");
        });
    });
    // Pairs each path with the member that holds its text, so one loop can register all three
    // routes. The texts are empty until SetInviteReplies() is called.
    const std::pair<const char*, std::string FakeUserServices::*> invites[] = {
        {"/api/user/inviteCode", &FakeUserServices::inviteCode_},
        {"/api/user/inviteCount", &FakeUserServices::inviteCount_},
        {"/api/user/inviteLink", &FakeUserServices::inviteLink_}};
    for (const auto& [path, member] : invites) {
        // Copies the member pointer into the handler. The binding refers to the local `invites`
        // array, which is gone once the constructor returns, while the handler lives on.
        server.On("GET", Game(path), [this, member = member](const RecordedRequest& r) {
            return backend_.Protected(r, [this, member] {
                std::lock_guard lock(mutex_);
                return LoopbackReply::Text(this->*member);
            });
        });
    }
}

// The text is sent as it stands, without being parsed, so a malformed time can be served too.
void FakeUserServices::SetServerTime(std::string text) {
    std::lock_guard lock(mutex_);
    serverTime_ = std::move(text);
}

std::vector<std::string> FakeUserServices::PropertyWrites() const {
    std::lock_guard lock(mutex_);
    return propertyWrites_;
}

std::vector<std::string> FakeUserServices::CustomDataWrites() const {
    std::lock_guard lock(mutex_);
    return customDataWrites_;
}

void FakeUserServices::SetPropertiesReply(LoopbackReply reply) {
    std::lock_guard lock(mutex_);
    propertiesReply_ = std::move(reply);
}

void FakeUserServices::SetCustomDataReply(LoopbackReply reply) {
    std::lock_guard lock(mutex_);
    customDataReply_ = std::move(reply);
}

// Replaces all three texts together; to change just one, pass the current values of the others.
void FakeUserServices::SetInviteReplies(std::string code, std::string count, std::string link) {
    std::lock_guard lock(mutex_);
    inviteCode_ = std::move(code);
    inviteCount_ = std::move(count);
    inviteLink_ = std::move(link);
}

std::vector<std::string> FakeUserServices::Referrers() const {
    std::lock_guard lock(mutex_);
    return referrers_;
}

// Give the code in plain, unencoded form, since it is appended to the path unchanged. The reply is
// fixed at registration and owned by the handler, so no lock is needed to read it.
void FakeUserServices::AddGiftCode(const std::string& code, std::string replyJson, int status) {
    backend_.server().On(
        "GET", Services("/api/giftcode/sdk/check/") + code,
        [this, reply = LoopbackReply::Json(std::move(replyJson), status)](const RecordedRequest& r) {
            return backend_.Protected(r, [&reply] { return reply; });
        });
}

} // namespace testsupport
