// The login record: the application and the device, as the back end is told about them.
#pragma once

#include "engine/serial/MsgPackCodec.h"
#include "engine/serial/RecordFields.h"

#include <cstdint>
#include <string>

namespace Vorn {

struct LoginInfo {
    std::string appId;
    std::string deviceId;
    std::string version;
    std::int32_t os = 0;
    std::string pkName;
    std::string sdkVersion;
    std::string deviceName;
    std::string deviceModel;
    std::string deviceType;
    std::string operatingSystemFamily;
    std::string processorType;
    std::int32_t processorCount = 0;
    std::int32_t systemMemorySize = 0; // megabytes

    // Empty texts and counts, only the library's version set.
    LoginInfo();
    // Every member from the running device (a fact it cannot read gives "" or 0), the id trimmed, the
    // platform number of the running platform.
    explicit LoginInfo(std::string appId);
    // The same with the platform number given.
    LoginInfo(std::string appId, std::int32_t os);
    // The device-filled record with these five put in.
    LoginInfo(std::string appId, std::string deviceId, std::string version, std::int32_t os,
              std::string pkName);

    bool IsValid() const { return !appId.empty() && !deviceId.empty() && !version.empty(); }

    ENGINE_FIELDS(LoginInfo, appId, deviceId, version, os, pkName, sdkVersion, deviceName, deviceModel,
                  deviceType, operatingSystemFamily, processorType, processorCount, systemMemorySize)

private:
    void FillFromDevice();
};

} // namespace Vorn

// Written as all 13 members; read back, only the first five count and the device facts are the reader's.
template <> struct engine::MsgPackCodec<Vorn::LoginInfo> {
    static nlohmann::json To(const Vorn::LoginInfo& v);
    static bool From(const nlohmann::json& j, Vorn::LoginInfo& out, MsgPackReadContext& context);
};
