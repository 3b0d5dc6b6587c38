// Player preferences: small per-device int, float and string values under text keys, kept in one file
// of the data folder and written atomically by Save.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A key holds one kind of value; setting another kind replaces it, and reading it as a kind it does
// not hold gives the default. Reads never write. While an engine runs, changes are saved by themselves
// at the end of the frame (at most once a second), when the application pauses or quits, and when the
// engine ends; Save writes at once. Main thread only. Booleans are stored as ints by the callers.
class PlayerPrefs {
public:
    static constexpr const char* kFileName = "PlayerPrefs.json";

    static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file when something changed. On failure the error is logged, the old file stays as
    // it was and the changes stay pending for the next Save; false is returned.
    static bool Save();

    // Drops what is in memory and reads the file again (done by itself when the data folder changes).
    // An unreadable file is kept aside as "PlayerPrefs.json.unreadable" and the store starts empty.
    static void Reload();
};

} // namespace engine
