// The application's persistent data folder: where saves, preferences and stand-in documents live.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Paths given to these operations are relative to the folder. A path that is absolute or climbs out of
// the folder ("../x") is refused. Reads, writes and deletes of a file first wait for any write of it
// still queued on the background writer, so they see and act on the newest bytes.
class DataFolder {
public:
    using Path = std::filesystem::path;

    // By default "<XDG data home>/<application identifier>" ($XDG_DATA_HOME, else ~/.local/share).
    static Path Root();
    // Tests give each case a fresh temporary folder. Leftover temporary files of interrupted writes
    // in the new folder are removed.
    static void SetRoot(const Path& root);
    static Path DefaultRoot();

    // The full path of a relative one; none when it would leave the folder.
    static std::optional<Path> Resolve(const Path& relative);

    static std::optional<std::string> ReadAll(const Path& relative, std::string* error = nullptr);
    // Atomic: a failure (logged by the caller from `error`) leaves the previous file as it was.
    static bool Write(const Path& relative, std::string_view bytes, std::string* error = nullptr);
    // The same write on the background writer (OrderedFileWriter): queued in request order, `done` runs
    // on the main thread afterwards. False (nothing queued) for a path outside the folder.
    static bool WriteInBackground(const Path& relative, std::string bytes,
                                  std::function<void(bool ok, const std::string& error)> done = {});
    static bool Delete(const Path& relative, std::string* error = nullptr);
    static bool Exists(const Path& relative);

    // Files relative to the folder, sorted: every file, or only those at most two folder levels down.
    static std::vector<std::string> ListFiles();
    static std::vector<std::string> ListFilesTwoLevelsDown();

    // Deletes a folder and everything in it, only when it lies strictly inside the data folder (after
    // resolving symbolic links); anything else is refused and logged.
    static bool DeleteFolder(const Path& folder);
};

} // namespace engine
