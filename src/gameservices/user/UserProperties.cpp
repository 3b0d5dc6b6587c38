// The reply of a full user-property read.
#include "gameservices/user/UserProperties.h"

#include <stdexcept>

namespace Vorn {

namespace {

// A number stands for its decimal text: a back end that numbers its users sends "id": 1234.
void ReadText(const nlohmann::json& object, const char* key, std::string& out) {
    // A missing or null member returns before out is touched, so the record keeps the default it
    // was built with.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    if (it->is_number()) {
        out = it->dump();
        return;
    }
    // Flags, arrays and objects are refused here with the member's name in the message, which
    // GetProperties hands on as its error text.
    if (!it->is_string()) throw std::invalid_argument(std::string("member \"") + key + "\" is not a text");
    out = it->get<std::string>();
}

template <class T> void ReadNumber(const nlohmann::json& object, const char* key, T& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    // Without this check a wrong type would surface as nlohmann's own exception type instead of
    // the std::invalid_argument that FromJson promises.
    if (!it->is_number()) throw std::invalid_argument(std::string("member \"") + key + "\" is not a number");
    out = it->get<T>();
}

} // namespace

UserProperties UserProperties::FromJson(const std::string& text) {
    nlohmann::json json;
    try {
        // Parse errors are rethrown as std::invalid_argument, so a caller has one type to catch
        // for malformed text and for wrong members alike.
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::invalid_argument(e.what());
    }
    // Valid JSON such as [] or null parses without error but has no members to look up, so it is
    // refused before the first find.
    if (!json.is_object()) throw std::invalid_argument("the user properties are not a JSON object");
    UserProperties out;
    ReadText(json, "id", out.id);
    ReadText(json, "name", out.name);
    ReadText(json, "avatar", out.avatar);
    ReadText(json, "facebookId", out.facebookId);
    ReadText(json, "email", out.email);
    ReadText(json, "lang", out.lang);
    ReadText(json, "userType", out.userType);
    ReadText(json, "fcmToken", out.fcmToken);
    ReadText(json, "scene", out.scene);
    ReadText(json, "deviceName", out.deviceName);
    ReadText(json, "vornid", out.vornid);
    if (const auto it = json.find("data"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) throw std::invalid_argument("member \"data\" is not an object");
        // Values stay as JSON of whatever type they arrived in; only the container has to be an
        // object.
        for (const auto& [key, value] : it->items())
            out.data[key] = value;
    }
    ReadNumber(json, "iapRevenue", out.iapRevenue);
    if (const auto it = json.find("iapCount"); it != json.end() && !it->is_null()) {
        // A number written with a fraction is refused even when it is whole: 3 passes, 3.0 does
        // not.
        if (!it->is_number_integer())
            throw std::invalid_argument("member \"iapCount\" is not a whole number");
        // Read in 64 bits first so the range test sees the real value: 3000000000 is reported as
        // out of range, where a direct 32-bit read would wrap to a negative count.
        const auto count = it->get<std::int64_t>();
        if (count < INT32_MIN || count > INT32_MAX)
            throw std::invalid_argument("member \"iapCount\" is out of range");
        out.iapCount = static_cast<std::int32_t>(count);
    }
    ReadNumber(json, "maxIAP", out.maxIAP);
    ReadNumber(json, "avgIAP", out.avgIAP);
    return out;
}

} // namespace Vorn
