// The player preferences file as the engine reads it from the data folder: any text loads (an unreadable
// one is kept aside), and what loaded is written, loaded again and written again to the same text.
#include "FuzzSupport.h"

#include "engine/io/DataFolder.h"
#include "engine/io/PlayerPrefs.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// A data folder of this process, in memory where the system offers it: each input is one file write.
void UseOwnDataFolder() {
    static const bool done = [] {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        const std::filesystem::path folder =
            std::filesystem::path(base) / ("island-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine::DataFolder::SetRoot(folder);
        std::atexit([] { std::filesystem::remove_all(engine::DataFolder::Root()); });
        return true;
    }();
    (void)done;
}

std::string SaveAndRead() {
    // A change, so the save has something to write.
    engine::PlayerPrefs::SetString("fuzz.mark", "1");
    fuzzing::Require(engine::PlayerPrefs::Save(), "the preferences cannot be saved");
    return engine::DataFolder::ReadAll(engine::PlayerPrefs::kFileName).value_or("<missing>");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    UseOwnDataFolder();
    fuzzing::Require(engine::DataFolder::Write(engine::PlayerPrefs::kFileName, fuzzing::Text(data, size)),
                     "the input cannot be written to the data folder");
    engine::PlayerPrefs::Reload();
    // Every kind of read, whatever the file held.
    (void)engine::PlayerPrefs::GetInt("CurrentMap");
    (void)engine::PlayerPrefs::GetFloat("volume", 1.0f);
    (void)engine::PlayerPrefs::GetString("lang");
    const std::string first = SaveAndRead();
    engine::PlayerPrefs::Reload();
    fuzzing::Require(SaveAndRead() == first, "the preferences change when they are loaded and saved again");
    return 0;
}
