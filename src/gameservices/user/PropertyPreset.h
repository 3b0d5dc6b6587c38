// The user properties the back end knows, sent under their member names.
#pragma once

#include <cstdint>
#include <string>

namespace Vorn {

enum class PropertyPreset : std::int32_t {
    name = 0,
    avatar = 1,
    facebookId = 2,
    email = 3,
    firebaseId = 4,
    lang = 5,
    userType = 6,
    fcmToken = 7,
    scene = 8,
    deviceName = 9,
    vornid = 10,
    receiveData = 11,
};

// The member name; a value that is no member travels as its number.
inline std::string ToString(PropertyPreset preset) {
    switch (preset) {
    case PropertyPreset::name:
        return "name";
    case PropertyPreset::avatar:
        return "avatar";
    case PropertyPreset::facebookId:
        return "facebookId";
    case PropertyPreset::email:
        return "email";
    case PropertyPreset::firebaseId:
        return "firebaseId";
    case PropertyPreset::lang:
        return "lang";
    case PropertyPreset::userType:
        return "userType";
    case PropertyPreset::fcmToken:
        return "fcmToken";
    case PropertyPreset::scene:
        return "scene";
    case PropertyPreset::deviceName:
        return "deviceName";
    case PropertyPreset::vornid:
        return "vornid";
    case PropertyPreset::receiveData:
        return "receiveData";
    }
    return std::to_string(static_cast<std::int32_t>(preset));
}

} // namespace Vorn
