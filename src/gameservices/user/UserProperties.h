// The reply of a full user-property read.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace Vorn {

struct UserProperties {
    std::string id;
    std::string name;
    std::string avatar;
    std::string facebookId;
    std::string email;
    std::string lang;
    std::string userType;
    std::string fcmToken;
    std::string scene;
    std::string deviceName;
    std::string vornid;
    std::map<std::string, nlohmann::json> data;
    double iapRevenue = 0;
    std::int32_t iapCount = 0;
    double maxIAP = 0;
    double avgIAP = 0;

    // Members by name; missing ones keep their defaults, a null text reads as "". Throws
    // std::invalid_argument with the reason when the text is not such an object.
    static UserProperties FromJson(const std::string& text);
};

} // namespace Vorn
