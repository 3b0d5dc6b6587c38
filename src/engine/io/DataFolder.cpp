// The application's persistent data folder.
#include "engine/io/DataFolder.h"

#include <cstdlib>
#include <mutex>

#include "BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/OrderedFileWriter.h"

namespace engine {

namespace {

std::mutex& RootMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<DataFolder::Path>& RootSlot() {
    static std::optional<DataFolder::Path> root;
    return root;
}

bool Inside(const DataFolder::Path& path, const DataFolder::Path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue; // a trailing separator
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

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
    OrderedFileWriter::Instance().WaitFor(*path);
    return path;
}

} // namespace

DataFolder::Path DataFolder::DefaultRoot() {
    Path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = Path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / buildsettings::APP_IDENTIFIER;
}

DataFolder::Path DataFolder::Root() {
    std::lock_guard lock(RootMutex());
    if (!RootSlot()) RootSlot() = DefaultRoot();
    return *RootSlot();
}

void DataFolder::SetRoot(const Path& root) {
    // Writes still queued belong to the previous folder; let them land there first.
    OrderedFileWriter::Instance().WaitUntilIdle();
    Path normal = std::filesystem::absolute(root).lexically_normal();
    {
        std::lock_guard lock(RootMutex());
        RootSlot() = normal;
    }
    RemoveLeftoverTemporaries(normal);
}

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
    OrderedFileWriter::Instance().Write(*path, std::move(bytes), std::move(done));
    return true;
}

bool DataFolder::Delete(const Path& relative, std::string* error) {
    auto path = SettledPath(relative, error);
    if (!path) return false;
    std::string reason;
    bool ok = FileSystem::Instance().Remove(*path, reason);
    if (!ok && error) *error = reason;
    return ok;
}

bool DataFolder::Exists(const Path& relative) {
    auto path = SettledPath(relative, nullptr);
    return path && FileSystem::Instance().Exists(*path);
}

std::vector<std::string> DataFolder::ListFiles() {
    Path root = Root();
    return Relative(FileSystem::Instance().ListFiles(root, -1), root);
}

std::vector<std::string> DataFolder::ListFilesTwoLevelsDown() {
    Path root = Root();
    return Relative(FileSystem::Instance().ListFiles(root, 2), root);
}

bool DataFolder::DeleteFolder(const Path& folder) {
    std::error_code code;
    Path root = std::filesystem::weakly_canonical(Root(), code);
    Path target = std::filesystem::weakly_canonical(folder.is_absolute() ? folder : Root() / folder, code);
    if (code || target == root || !Inside(target, root)) {
        Log::Error("Refused to delete a folder outside the data folder: " + folder.string());
        return false;
    }
    OrderedFileWriter::Instance().WaitUntilIdle();
    std::string error;
    if (!FileSystem::Instance().RemoveFolder(target, error)) {
        Log::Error(error);
        return false;
    }
    return true;
}

} // namespace engine
