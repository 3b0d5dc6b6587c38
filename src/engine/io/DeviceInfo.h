// Device and application facts: a stable device id, the machine, the build, the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class PlatformKind { Desktop, Android, IOS, Web };

class DeviceInfo {
public:
    static constexpr const char* kDeviceIdFile = "device_id";

    // Generated once (a random UUID) and kept in the data folder, so it stays the same across runs;
    // a missing or damaged file gets a new id. When it cannot be stored the id still holds for this run.
    static std::string DeviceId();

    // What is reported about the machine; a test or a headless setting may replace any of it.
    struct Facts {
        std::string deviceName;  // the host name
        std::string deviceModel; // the machine's product name, else "PC"
        std::string deviceType = "Desktop";
        std::string operatingSystem; // "Linux 6.1.0-18-amd64"
        std::string operatingSystemFamily = "Linux";
        std::string processorType; // the CPU model
        std::int32_t processorCount = 1;
        std::int32_t systemMemoryMB = 0;
        std::string appVersion;    // build setting
        std::string appIdentifier; // build setting
        PlatformKind platform = PlatformKind::Desktop;
    };
    static Facts Current();
    static void Override(const Facts& facts);
    static void ClearOverride();

    // The window's size, or the headless setting (Screen::SetSize).
    static int ScreenWidth();
    static int ScreenHeight();
};

} // namespace engine
