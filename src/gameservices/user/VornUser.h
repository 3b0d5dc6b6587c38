// The user-profile calls: properties and custom data (parked until the client can send them), reads,
// invite code, count and link, the install referrer and the deep link.
#pragma once

#include "gameservices/user/Property.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vorn {

// Declared only: the record holds JSON values, so its header brings nlohmann-json's full header, which
// only the readers of the record need.
struct UserProperties;

// Main thread only. Every call that reaches the back end does nothing at all while no client component
// exists; GetReferrer and the text form of GetInviteReferrerCode are plain text functions.
class VornUser {
public:
    using TextCallback = std::function<void(const std::string&)>;
    using ErrorCallback = std::function<void(std::int64_t status, const std::string& error)>;

    static constexpr const char* SET_PROPERTIES_PATH = "/api/user/set";
    static constexpr const char* SET_CUSTOM_DATA_PATH = "/api/user/set/custom/data";
    static constexpr const char* GET_PROPERTIES_PATH = "/api/user/properties?fields={0}";
    static constexpr const char* GET_CUSTOM_DATA_PATH = "/api/user/get/custom/data?keys={0}";
    static constexpr const char* INSTALL_REFERRER_PATH = "/api/user/log/referrer?referrer={0}";
    static constexpr const char* INVITE_CODE_PATH = "/api/user/inviteCode";
    static constexpr const char* INVITE_COUNT_PATH = "/api/user/inviteCount";
    static constexpr const char* INVITE_LINK_PATH = "/api/user/inviteLink";

    // Each property under its preset's member name, in order (a repeated preset keeps the last value).
    static void SetUserProperties(const std::vector<Property>& properties);
    // Sent at once while logged in and online; otherwise parked, replacing whatever was parked, and sent
    // by a main-loop task as soon as both hold. Writes have no callbacks.
    static void SetUserProperties(const PropertyMap& properties);
    static void SetCustomData(const PropertyMap& data);

    // The reply text of a read of these fields (all of them when none).
    static void GetProperties(const std::optional<std::vector<PropertyPreset>>& fields,
                              TextCallback onSuccess, ErrorCallback onError);
    // All fields, read as a record: an empty reply is onError(200, "Not Found Data"), an unreadable one
    // onError(200, the reason).
    static void GetProperties(std::function<void(const UserProperties&)> onSuccess, ErrorCallback onError);
    static void GetCustomData(const std::vector<std::string>& keys, TextCallback onSuccess,
                              ErrorCallback onError);

    // Upper-cased; nothing on failure.
    static void GetInviteCode(TextCallback onComplete);
    // Nothing on failure or when the reply is not a whole number.
    static void GetInviteCount(std::function<void(std::int32_t)> onComplete);
    static void GetInviteLink(TextCallback onComplete);
    // "inviteCode=" + code, form-encoded as a whole ("=" included).
    static std::string GetInviteReferrerCode(const std::string& inviteCode);
    // The same for the player's own code.
    static void GetInviteReferrerCode(TextCallback onComplete);

    // The "referrer" query value of a received link, decoded once; "" when missing or empty.
    static std::string GetReferrer(const std::string& link);
    // Reports an install referrer (nothing for an empty one); the reply is ignored.
    static void LogInstallReferrer(const std::string& referrer);
    // Once per run, while logged in: the link's query is reported as the install referrer.
    static void SendDeepLink(const std::string& link);

    // The property request body: skips empty keys ("Property name is null or empty!!") and, for a name
    // or avatar, texts with "|" ("Invalid character in " + value), through the client's error log.
    static std::string BuildPropertyBody(const PropertyMap& properties, bool checkCharacters);

    // Forgets the parked map, the task and the deep-link mark, as a new run would (tests).
    static void ResetForNewRun();
    // Whether a map waits to be sent.
    static bool HasParked();
};

} // namespace Vorn
