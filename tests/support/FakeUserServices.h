// The fake back end's services for the player: server time, user properties and custom data, invites,
// the install referrer and gift codes.
#pragma once

#include "support/FakeBackend.h"

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// Registers its routes under the services and game roles; every one needs a valid bearer (401 otherwise).
class FakeUserServices {
public:
    explicit FakeUserServices(FakeBackend& backend);
    // Stops the server first: its handlers use this object.
    ~FakeUserServices() { backend_.server().Stop(); }
    FakeUserServices(const FakeUserServices&) = delete;
    FakeUserServices& operator=(const FakeUserServices&) = delete;

    // GET /api/time/utctime answers this text.
    void SetServerTime(std::string text);

    // What the property and custom-data writes posted (JSON bodies as received), in order.
    std::vector<std::string> PropertyWrites() const;
    std::vector<std::string> CustomDataWrites() const;
    // Answers of the reads.
    void SetPropertiesReply(LoopbackReply reply);
    void SetCustomDataReply(LoopbackReply reply);
    void SetInviteReplies(std::string code, std::string count, std::string link);
    // The referrer values received (decoded once by the server).
    // The install referrers as the client gave them: the whole query after "referrer=", decoded.
    std::vector<std::string> Referrers() const;

    // A gift code the server knows: its check answers this JSON body. Codes are matched after the server
    // has decoded the path, so a code sent as one encoded segment reaches its own route.
    void AddGiftCode(const std::string& code, std::string replyJson, int status = 200);

private:
    FakeBackend& backend_;
    mutable std::mutex mutex_;
    std::string serverTime_ = "0";
    std::vector<std::string> propertyWrites_;
    std::vector<std::string> customDataWrites_;
    LoopbackReply propertiesReply_ = LoopbackReply::Json("{}");
    LoopbackReply customDataReply_ = LoopbackReply::Json("{}");
    std::string inviteCode_, inviteCount_, inviteLink_;
    std::vector<std::string> referrers_;
};

} // namespace testsupport
