// The application's persistent data folder: where saves, preferences and stand-in documents live.
#pragma once

#include "engine/io/FileSystem.h"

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
    // Tests give each case a fresh temporary folder. The folder is locked for this process (Lock), and
    // only then are leftover temporary files of interrupted writes removed from it.
    static void SetRoot(const Path& root);
    static Path DefaultRoot();

    // Takes the folder's advisory lock (a lock file held open for the life of the process, or until the
    // root moves elsewhere), so that one process at a time saves there. False, with a message naming the
    // folder, when another process holds it; true at once when this process does.
    static bool Lock(const Path& root, std::string* error = nullptr);
    // Whether this process holds the lock of the current root.
    static bool HoldsLock();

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
    // What the path names, once no queued write of it is left.
    static FileSystem::Kind KindOf(const Path& relative);

    // Copies of what could not be read, kept under `copyName` or, when that is taken, `copyName-2`,
    // `copyName-3`...: a later copy never takes the place of an earlier one. KeepAside moves the file (or
    // whatever is at that path) there, KeepCopy writes `bytes` there. The name used; none (logged) when it
    // could not be kept.
    static std::optional<std::string> KeepAside(const Path& relative, const std::string& copyName);
    static std::optional<std::string> KeepCopy(const std::string& copyName, std::string_view bytes);

    // Files relative to the folder, sorted: every file, or only those at most two folder levels down.
    static std::vector<std::string> ListFiles();
    static std::vector<std::string> ListFilesTwoLevelsDown();

    // Deletes a folder and everything in it, only when it lies strictly inside the data folder (after
    // resolving symbolic links); anything else is refused and logged.
    static bool DeleteFolder(const Path& folder);
};

} // namespace engine
