// The login record: filled from the device, and its MessagePack form.
#include "gameservices/core/LoginInfo.h"

#include "gameservices/core/AppInfoUtils.h"
#include "gameservices/core/Platform.h"
#include "gameservices/core/SdkVersion.h"

#include "engine/io/DeviceInfo.h"
#include "engine/serial/MsgPackRecord.h"

namespace Vorn {

namespace {

// Builds the login record from the running device and turns it into a MessagePack array and back.
// Each constructor starts from the default one, which sets the library version, and FillFromDevice
// supplies the device facts. Arguments that overlap those facts are written after it, so they win.
// Decoding ends in the five-value constructor, which is how the reader's own device facts get into
// a decoded record.
std::int32_t RunningPlatformNumber(engine::PlatformKind platform) {
    switch (platform) {
    case engine::PlatformKind::IOS:
        return Core::Platform::IOS;
    case engine::PlatformKind::Web:
        return Core::Platform::WEBGL;
    default:
        return Core::Platform::ANDROID;
    }
}

} // namespace

LoginInfo::LoginInfo()
    : sdkVersion(Core::SDK_VERSION) {}

LoginInfo::LoginInfo(std::string appId)
    : LoginInfo() {
    this->appId = Utilities::Utils::Trim(appId);
    FillFromDevice();
}

LoginInfo::LoginInfo(std::string appId, std::int32_t os)
    : LoginInfo(std::move(appId)) {
    this->os = os;
    // The package name was chosen for the running platform, so a given 3 must clear it; a web
    // build given 1 still keeps it empty.
    if (os == Core::Platform::WEBGL) pkName.clear();
}

LoginInfo::LoginInfo(std::string appId, std::string deviceId, std::string version, std::int32_t os,
                     std::string pkName)
    : LoginInfo() {
    // Has to run before the assignments below, because it overwrites deviceId, version, os and
    // pkName. Unlike the one-argument constructor, this one stores appId untrimmed.
    FillFromDevice();
    this->appId = std::move(appId);
    this->deviceId = std::move(deviceId);
    this->version = std::move(version);
    this->os = os;
    this->pkName = std::move(pkName);
}

void LoginInfo::FillFromDevice() {
    const engine::DeviceInfo::Facts facts = engine::DeviceInfo::Current();
    deviceId = engine::DeviceInfo::DeviceId();
    version = facts.appVersion;
    os = RunningPlatformNumber(facts.platform);
    // Reads the os member, so it must stay after the assignment above.
    pkName = os == Core::Platform::WEBGL ? std::string() : Utilities::Utils::GetPackageName();
    deviceName = facts.deviceName;
    deviceModel = facts.deviceModel;
    deviceType = facts.deviceType;
    operatingSystemFamily = facts.operatingSystemFamily;
    processorType = facts.processorType;
    processorCount = facts.processorCount;
    systemMemorySize = facts.systemMemoryMB;
}

} // namespace Vorn

namespace engine {

nlohmann::json MsgPackCodec<Vorn::LoginInfo>::To(const Vorn::LoginInfo& v) {
    nlohmann::json array = nlohmann::json::array();
    // Writes the members in ENGINE_FIELDS order; From reads by position, so reordering that list
    // breaks decoding.
    std::apply([&](const auto&... field) { (msgpack_detail::PutField(array, v, field), ...); },
               recordFields<Vorn::LoginInfo>);
    return array;
}

bool MsgPackCodec<Vorn::LoginInfo>::From(const nlohmann::json& j, Vorn::LoginInfo& out,
                                         MsgPackReadContext& context) {
    // Nil counts as success and leaves the target as it was.
    if (j.is_null()) return true;
    if (!j.is_array()) return context.TypeError("an array", j);
    // Only the first five members are the sender's; the rest describe the sender's device and are
    // skipped unread, so the record describes the reading device instead.
    std::string appId, deviceId, version, pkName;
    std::int32_t os = 0;
    const std::size_t present = j.size();
    auto read = [&](std::size_t index, const char* name, auto& target) {
        // A short array is accepted: with three entries, os becomes 0 and pkName empty, replacing
        // the device's values.
        if (index >= present) return true;
        context.Enter(name);
        using Target = std::remove_reference_t<decltype(target)>;
        if (!MsgPackCodec<Target>::From(j[index], target, context)) return false;
        context.Leave();
        return true;
    };
    if (!read(0, "appId", appId) || !read(1, "deviceId", deviceId) || !read(2, "version", version) ||
        !read(3, "os", os) || !read(4, "pkName", pkName))
        return false;
    // Reached only when every read succeeded, so a failed decode leaves the target unchanged.
    out = Vorn::LoginInfo(std::move(appId), std::move(deviceId), std::move(version), os, std::move(pkName));
    return true;
}

} // namespace engine
