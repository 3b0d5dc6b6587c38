// Stand-in for the platform's secure credential store: sign-in tokens kept under "secure/" in the data
// folder, in a file only its owner may read or write (0600, the folder 0700). Each value is sealed with
// AES-256-GCM under a key of its own file beside it, so no token stands in the clear on the disk, and a
// file that was changed or cut short reads as no value (logged) rather than as a wrong token. Values never
// reach a log. Stateless: every call reads or replaces the files of the data folder as it is now.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class SecureStore {
public:
    static constexpr const char* FOLDER = "secure";
    static constexpr const char* FILE_NAME = "credentials";
    static constexpr const char* KEY_FILE_NAME = "credentials.key";

    // None when absent or when the store cannot be opened (logged without the value).
    static std::optional<std::string> Get(const std::string& key);
    static bool Has(const std::string& key) { return Get(key).has_value(); }
    // False (logged) when the store could not be written; the previous file then stays whole.
    static bool Set(const std::string& key, const std::string& value);
    static bool Delete(const std::string& key);
    // Every credential of the application.
    static bool DeleteAll();

    static std::filesystem::path Folder();
};

} // namespace engine
