// Device and application facts.
#include "engine/io/DeviceInfo.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

#include "BuildSettings.h"
#include "engine/base/Crypto.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/Screen.h"

namespace engine {

namespace {

// One mutex guards all of it. The override sits beside the detected facts instead of replacing
// them, so clearing it brings the real ones back. The id is valid only for the data folder in
// idFolder.
struct State {
    std::mutex mutex;
    std::optional<DeviceInfo::Facts> detected;
    std::optional<DeviceInfo::Facts> override;
    std::optional<std::filesystem::path> idFolder;
    std::string id;
};

State& TheState() {
    static State state;
    return state;
}

// Text of only white space becomes empty: the first erase removes everything, and in the second
// npos + 1 wraps to 0.
std::string Trim(std::string text) {
    const char* white = " \t\r\n";
    text.erase(0, text.find_first_not_of(white));
    text.erase(text.find_last_not_of(white) + 1);
    return text;
}

// A file that cannot be opened gives an empty string, which Detect replaces with its own fallback.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

std::string CpuModel() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("model name", 0) == 0) {
            auto colon = line.find(':');
            if (colon != std::string::npos) return Trim(line.substr(colon + 1));
        }
    }
    return "unknown";
}

DeviceInfo::Facts Detect() {
    DeviceInfo::Facts facts;
    char host[256] = {};
    // One byte is held back so that a cut-off host name still ends in a zero.
    facts.deviceName = gethostname(host, sizeof host - 1) == 0 && host[0] ? host : "localhost";
    facts.deviceModel = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (facts.deviceModel.empty()) facts.deviceModel = "PC";
    utsname name{};
    facts.operatingSystem = uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : "Linux";
    facts.processorType = CpuModel();
    // hardware_concurrency may return 0 when the count is unknown.
    facts.processorCount = static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for an unknown value, and the size then stays 0. For example, 4194304 pages
    // of 4096 bytes make 16384 MB.
    if (pages > 0 && pageSize > 0)
        facts.systemMemoryMB =
            static_cast<std::int32_t>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    facts.appVersion = buildsettings::APP_VERSION;
    facts.appIdentifier = buildsettings::APP_IDENTIFIER;
    return facts;
}

// Accepts 36 characters: 32 lower-case hex digits with dashes at 8, 13, 18 and 23. Upper-case
// digits are refused.
bool LooksLikeId(const std::string& id) {
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        char c = id[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

} // namespace

std::string DeviceInfo::DeviceId() {
    State& state = TheState();
    // Held through the read and the write, so two threads asking at once cannot each make an id.
    std::lock_guard lock(state.mutex);
    const auto root = DataFolder::Root();
    // The cached id counts only for the folder it came from; after SetRoot the new folder's file
    // is read.
    if (state.idFolder == root && !state.id.empty()) return state.id;
    state.idFolder = root;
    std::string error;
    if (auto stored = DataFolder::ReadAll(kDeviceIdFile, &error)) {
        std::string id = Trim(*stored);
        if (LooksLikeId(id)) return state.id = id;
        Log::Warning("The stored device id is damaged; a new one is made");
    }
    // Set before the write, so later calls return the same id even if storing it fails.
    state.id = Crypto::NewGuid();
    if (!DataFolder::Write(kDeviceIdFile, state.id, &error))
        Log::Error("Could not store the device id: " + error);
    return state.id;
}

DeviceInfo::Facts DeviceInfo::Current() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (state.override) return *state.override;
    // Detection runs once, on the first call without an override, and its result is reused.
    if (!state.detected) state.detected = Detect();
    return *state.detected;
}

void DeviceInfo::Override(const Facts& facts) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.override = facts;
}

void DeviceInfo::ClearOverride() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.override.reset();
}

int DeviceInfo::ScreenWidth() {
    return Screen::width();
}
int DeviceInfo::ScreenHeight() {
    return Screen::height();
}

} // namespace engine
