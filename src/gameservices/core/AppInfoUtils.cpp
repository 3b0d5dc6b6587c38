// Application facts the client sends.
#include "gameservices/core/AppInfoUtils.h"

#include "engine/io/DeviceInfo.h"

namespace Vorn::Utilities {

// Reads application facts afresh from the engine's device information on each call and strips
// white space for the report records.
std::string Utils::GetPackageName() {
    const engine::DeviceInfo::Facts facts = engine::DeviceInfo::Current();
    return facts.platform == engine::PlatformKind::Web ? std::string() : facts.appIdentifier;
}

std::string Utils::GetAppVersion() {
    return engine::DeviceInfo::Current().appVersion;
}

std::string Utils::Trim(std::string_view text) {
    constexpr std::string_view white = " \t\n\v\f\r";
    // Both ends are inclusive indexes: two spaces, "ab" and one space give first 2, last 3 and a
    // length of 2.
    const auto first = text.find_first_not_of(white);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(white);
    return std::string(text.substr(first, last - first + 1));
}

} // namespace Vorn::Utilities
