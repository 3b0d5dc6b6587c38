// The application's persistent data folder.
#include "engine/io/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

#include "BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/OrderedFileWriter.h"

namespace engine {

namespace {

// The root can be read from several threads, so every access to RootSlot happens under this mutex.
// As a function-local static it is ready at first use, whatever the order of static
// initialisation.
std::mutex& RootMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<DataFolder::Path>& RootSlot() {
    static std::optional<DataFolder::Path> root;
    return root;
}

// The lock this process holds: the folder and the open lock file (closing it releases the lock).
struct HeldLock {
    DataFolder::Path folder;
    int handle = -1;
};
HeldLock& Held() {
    static HeldLock held;
    return held;
}

// Kept copies: the first free name of `base`, `base-2`, `base-3`... The search is bounded; running out
// is reported apart from a failed write.
constexpr int kMaxCopies = 10000;
// With "save" and "save-2" taken, the result is "save-3". The name is only known to be free at the
// moment of the look, so a caller that must not overwrite has to check again when it uses it.
std::optional<std::string> FreeCopyName(const std::string& base) {
    for (int n = 1; n <= kMaxCopies; ++n) {
        std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        const auto path = DataFolder::Resolve(name);
        if (!path) return std::nullopt;
        if (FileSystem::Instance().KindOf(*path) == FileSystem::Kind::Absent) return name;
    }
    Log::Error("No free name left to keep a copy as " + base + " (" + std::to_string(kMaxCopies) + " taken)");
    return std::nullopt;
}

// Compares whole path components, so "/data/game2" is not inside "/data/game" although the text
// starts the same. A path equal to the root counts as inside.
bool Inside(const DataFolder::Path& path, const DataFolder::Path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue; // a trailing separator
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

// An error of the walk itself ends it, while an error on a single entry goes into its own code and
// leaves the walk running. Leftovers that cannot be removed are skipped silently.
void RemoveLeftoverTemporaries(const DataFolder::Path& root) {
    std::error_code code;
    for (auto it = std::filesystem::recursive_directory_iterator(root, code);
         !code && it != std::filesystem::recursive_directory_iterator(); it.increment(code)) {
        std::error_code entry;
        if (it->is_regular_file(entry) && FileSystem::IsTemporaryName(it->path().filename().string()))
            std::filesystem::remove(it->path(), entry);
    }
}

std::vector<std::string> Relative(const std::vector<FileSystem::Path>& files, const DataFolder::Path& root) {
    std::vector<std::string> out;
    out.reserve(files.size());
    for (const auto& file : files)
        out.push_back(file.lexically_relative(root).generic_string());
    return out;
}

// The full path of `relative` once no queued write of it is left, so the caller acts on its newest
// bytes; none (with the reason in `error`) for a path outside the folder.
std::optional<DataFolder::Path> SettledPath(const DataFolder::Path& relative, std::string* error) {
    auto path = DataFolder::Resolve(relative);
    if (!path) {
        if (error) *error = "not a path inside the data folder: " + relative.string();
        return std::nullopt;
    }
    // Blocks only for writes of this one file; writes queued for other files may still be under
    // way on return.
    OrderedFileWriter::Instance().WaitFor(*path);
    return path;
}

} // namespace

DataFolder::Path DataFolder::DefaultRoot() {
    Path base;
    // A relative XDG_DATA_HOME is ignored, as the XDG convention asks. With HOME as "/home/me" the
    // base is "/home/me/.local/share"; with neither variable usable it is the system's temporary
    // folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = Path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / buildsettings::APP_IDENTIFIER;
}

// The default is chosen on the first call and kept, so later changes to the environment have no
// effect. The result is a copy, because a reference would be read outside the mutex.
DataFolder::Path DataFolder::Root() {
    std::lock_guard lock(RootMutex());
    if (!RootSlot()) RootSlot() = DefaultRoot();
    return *RootSlot();
}

void DataFolder::SetRoot(const Path& root) {
    // Writes still queued belong to the previous folder; let them land there first.
    OrderedFileWriter::Instance().WaitUntilIdle();
    // An absolute path keeps the folder in place if the working directory changes. Lock normalises
    // in the same way, so HoldsLock can compare the two paths directly.
    Path normal = std::filesystem::absolute(root).lexically_normal();
    {
        // The mutex covers only the assignment, so other threads can read the root while the
        // folder is being locked and swept. The new root stays in force even when its lock cannot
        // be taken.
        std::lock_guard lock(RootMutex());
        RootSlot() = normal;
    }
    std::string error;
    // Another process's temporary files are its writes in progress: they are left alone.
    if (Lock(normal, &error)) {
        RemoveLeftoverTemporaries(normal);
    } else {
        Log::Warning(error);
    }
}

bool DataFolder::Lock(const Path& root, std::string* error) {
    const Path folder = std::filesystem::absolute(root).lexically_normal();
    HeldLock& held = Held();
    // This return is needed, not just quicker: flock belongs to the open file, so opening the lock
    // file again would conflict with the lock this process already holds.
    if (held.handle >= 0 && held.folder == folder) return true;
    std::error_code ignored;
    // A failure here is not reported on its own, because opening the lock file then fails too and
    // gives the reason.
    std::filesystem::create_directories(folder, ignored);
    const Path file = folder / FileSystem::kLockFileName;
    // The lock is the kernel's flock, not the existence of the file, so a lock file left by an
    // earlier run is no obstacle. O_CLOEXEC keeps a started program from inheriting the handle and
    // holding the lock on.
    const int handle = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (handle < 0) {
        if (error)
            *error =
                "cannot open the lock of the data folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int code = errno;
        ::close(handle);
        if (error) {
            *error =
                code == EWOULDBLOCK
                    ? "the data folder " + folder.string() + " is in use by another running copy of the game"
                    : "cannot lock the data folder " + folder.string() + ": " + std::strerror(code);
        }
        return false;
    }
    // One folder at a time: the previous one is free again.
    if (held.handle >= 0) ::close(held.handle);
    // Reached only once the new lock is held, so a failed attempt leaves the previous folder
    // locked.
    held = {folder, handle};
    return true;
}

// False after SetRoot moved to a folder whose lock was refused: the held lock then still names the
// earlier folder.
bool DataFolder::HoldsLock() {
    const HeldLock& held = Held();
    return held.handle >= 0 && held.folder == Root();
}

// The check works on the text of the path: "a/../b" becomes "b", while "../x", an absolute path
// and an empty path give none. Symbolic links are not resolved here.
std::optional<DataFolder::Path> DataFolder::Resolve(const Path& relative) {
    auto normal = FileSystem::NormalRelative(relative);
    if (!normal) return std::nullopt;
    return Root() / *normal;
}

std::optional<std::string> DataFolder::ReadAll(const Path& relative, std::string* error) {
    auto path = SettledPath(relative, error);
    if (!path) return std::nullopt;
    std::string reason;
    auto bytes = FileSystem::Instance().ReadAll(*path, reason);
    if (!bytes && error) *error = reason;
    return bytes;
}

bool DataFolder::Write(const Path& relative, std::string_view bytes, std::string* error) {
    // Waiting first keeps an older queued write from landing after this one and replacing the
    // newer bytes.
    auto path = SettledPath(relative, error);
    if (!path) return false;
    std::string reason;
    bool ok = FileSystem::Instance().WriteAtomically(*path, bytes, reason);
    if (!ok && error) *error = reason;
    return ok;
}

bool DataFolder::WriteInBackground(const Path& relative, std::string bytes,
                                   std::function<void(bool ok, const std::string& error)> done) {
    auto path = Resolve(relative);
    if (!path) {
        Log::Error("Not a path inside the data folder: " + relative.string());
        return false;
    }
    // True means only that the write was queued; whether it succeeded is told to done.
    OrderedFileWriter::Instance().Write(*path, std::move(bytes), std::move(done));
    return true;
}

bool DataFolder::Delete(const Path& relative, std::string* error) {
    // Without the wait, a queued write could bring the file back after it was deleted. A file that
    // is already missing counts as deleted.
    auto path = SettledPath(relative, error);
    if (!path) return false;
    std::string reason;
    bool ok = FileSystem::Instance().Remove(*path, reason);
    if (!ok && error) *error = reason;
    return ok;
}

// True only for a regular file. A folder at that path gives false here, while KindOf reports it as
// Other.
bool DataFolder::Exists(const Path& relative) {
    auto path = SettledPath(relative, nullptr);
    return path && FileSystem::Instance().Exists(*path);
}

FileSystem::Kind DataFolder::KindOf(const Path& relative) {
    auto path = SettledPath(relative, nullptr);
    return path ? FileSystem::Instance().KindOf(*path) : FileSystem::Kind::Absent;
}

std::optional<std::string> DataFolder::KeepAside(const Path& relative, const std::string& copyName) {
    const auto from = SettledPath(relative, nullptr);
    if (!from) return std::nullopt;
    // The second attempt covers another program taking the chosen name between the look and the
    // rename.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto name = FreeCopyName(copyName);
        if (!name) return std::nullopt;
        std::string error;
        auto& fs = FileSystem::Instance();
        if (fs.RenameNoReplace(*from, Root() / *name, error)) {
            // The move has already happened, so a failed flush does not change the result.
            fs.FlushFolder(Root(), error);
            return name;
        }
        // The name is still free, so the rename failed for another reason, such as a missing
        // source, and another name would not help.
        if (fs.KindOf(Root() / *name) == FileSystem::Kind::Absent) {
            Log::Error("Could not keep " + relative.string() + " as " + *name + ": " + error);
            return std::nullopt;
        }
        // Taken between the look and the rename: the next free name.
    }
    return std::nullopt;
}

std::optional<std::string> DataFolder::KeepCopy(const std::string& copyName, std::string_view bytes) {
    const auto name = FreeCopyName(copyName);
    if (!name) return std::nullopt;
    std::string error;
    if (!Write(*name, bytes, &error)) {
        Log::Error("Could not keep a copy as " + *name + ": " + error);
        return std::nullopt;
    }
    return name;
}

std::vector<std::string> DataFolder::ListFiles() {
    Path root = Root();
    return Relative(FileSystem::Instance().ListFiles(root, -1), root);
}

// The limit counts folders above the file: "a/b/c.txt" is listed, "a/b/d/e.txt" is not.
std::vector<std::string> DataFolder::ListFilesTwoLevelsDown() {
    Path root = Root();
    return Relative(FileSystem::Instance().ListFiles(root, 2), root);
}

bool DataFolder::DeleteFolder(const Path& folder) {
    std::error_code code;
    Path root = std::filesystem::weakly_canonical(Root(), code);
    // Unlike the file operations, this one accepts an absolute path. Links are resolved on both
    // sides, so a link inside the data folder that points elsewhere is judged by its target.
    Path target = std::filesystem::weakly_canonical(folder.is_absolute() ? folder : Root() / folder, code);
    if (code || target == root || !Inside(target, root)) {
        Log::Error("Refused to delete a folder outside the data folder: " + folder.string());
        return false;
    }
    // Waits for the whole queue, since a late write into the folder would create it again.
    OrderedFileWriter::Instance().WaitUntilIdle();
    std::string error;
    if (!FileSystem::Instance().RemoveFolder(target, error)) {
        Log::Error(error);
        return false;
    }
    return true;
}

} // namespace engine
