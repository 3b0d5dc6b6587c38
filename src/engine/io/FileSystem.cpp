// The one door to the disk: small steps that tests can fail, and the atomic whole-file write.
#include "engine/io/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Read by the background writer while a test may swap it on the main thread.
std::atomic<FileSystem*>& Replacement() {
    static std::atomic<FileSystem*> replacement{nullptr};
    return replacement;
}

std::string Describe(const char* what, const std::filesystem::path& path, int code) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(code);
}

constexpr std::string_view kTemporaryPrefix = ".tmp-";

// A write past the process's file-size limit (RLIMIT_FSIZE) raises SIGXFSZ, whose default action ends the
// program mid-save. Ignored, the write fails with EFBIG instead and is reported like a full disk.
void IgnoreFileSizeSignal() {
    static const bool ignored = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

} // namespace

FileSystem& FileSystem::Instance() {
    IgnoreFileSizeSignal();
    static FileSystem real;
    FileSystem* replacement = Replacement();
    return replacement ? *replacement : real;
}

void FileSystem::SetInstance(FileSystem* replacement) {
    Replacement() = replacement;
}

std::optional<FileSystem::Path> FileSystem::NormalRelative(const Path& relative) {
    Path normal = relative.lexically_normal();
    if (normal.empty() || normal.is_absolute() || *normal.begin() == "..") return std::nullopt;
    return normal;
}

namespace {
// Temporary names must be unique, not secret: the exclusive create refuses a clash. They come from the
// system's random device rather than the crypto library, whose random source keeps state per thread for
// as long as the writer's thread lives.
std::string TemporarySuffix() {
    std::random_device device;
    const auto value = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}
} // namespace

bool FileSystem::IsTemporaryName(const std::string& fileName) {
    return fileName.rfind(kTemporaryPrefix, 0) == 0;
}

bool FileSystem::WriteAtomically(const Path& path, std::string_view bytes, std::string& error) {
    const auto write = BeginAtomicWrite(path, error);
    return write && FinishAtomicWrite(*write, bytes, error);
}

std::optional<FileSystem::AtomicWrite> FileSystem::BeginAtomicWrite(const Path& path, std::string& error) {
    const Path folder = path.parent_path().empty() ? Path(".") : path.parent_path();
    if (!CreateFolders(folder, error)) return std::nullopt;
    AtomicWrite write;
    write.path = path;
    write.temporary = folder / (std::string(kTemporaryPrefix) + TemporarySuffix());
    write.handle = CreateExclusive(write.temporary, error);
    if (write.handle < 0) return std::nullopt;
    return write;
}

void FileSystem::AbandonAtomicWrite(const AtomicWrite& write) {
    std::string ignored;
    Close(write.handle, ignored);
    Remove(write.temporary, ignored);
}

bool FileSystem::FinishAtomicWrite(const AtomicWrite& write, std::string_view bytes, std::string& error,
                                   const Path* keepPrevious) {
    const Path& path = write.path;
    const Path& temporary = write.temporary;
    const Path folder = path.parent_path().empty() ? Path(".") : path.parent_path();
    const int handle = write.handle;
    std::string ignored;
    if (!Write(handle, bytes, error) || !Flush(handle, error)) {
        Close(handle, ignored);
        Remove(temporary, ignored);
        return false;
    }
    if (!Close(handle, error)) {
        Remove(temporary, ignored);
        return false;
    }
    const bool keep = keepPrevious != nullptr && KindOf(path) == Kind::File;
    if (keep && !Rename(path, *keepPrevious, error)) {
        Remove(temporary, ignored);
        return false;
    }
    if (!Rename(temporary, path, error)) {
        Remove(temporary, ignored);
        // The file in place goes back where it was, so a failure (unlike a crash) never leaves it missing.
        if (keep) Rename(*keepPrevious, path, ignored);
        return false;
    }
    // The new file is complete and in place; a folder that cannot be flushed only risks the rename
    // itself in a power cut, and the old file is gone either way, so this is reported but not failed.
    if (!FlushFolder(folder, ignored)) Log::Warning("Could not flush folder: " + ignored);
    return true;
}

int FileSystem::CreateExclusive(const Path& path, std::string& error) {
    int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (handle < 0) error = Describe("cannot create", path, errno);
    return handle;
}

bool FileSystem::Write(int handle, std::string_view bytes, std::string& error) {
    IgnoreFileSizeSignal();
    while (!bytes.empty()) {
        ssize_t written = ::write(handle, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error = std::string("write failed: ") + std::strerror(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool FileSystem::Flush(int handle, std::string& error) {
    while (::fsync(handle) != 0) {
        if (errno == EINTR) continue;
        error = std::string("flush failed: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool FileSystem::Close(int handle, std::string& error) {
    if (::close(handle) != 0 && errno != EINTR) {
        error = std::string("close failed: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool FileSystem::Rename(const Path& from, const Path& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Describe("cannot rename over", to, errno);
        return false;
    }
    return true;
}

FileSystem::Kind FileSystem::KindOf(const Path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Kind::Absent : Kind::Other;
    return S_ISREG(info.st_mode) ? Kind::File : Kind::Other;
}

bool FileSystem::RenameNoReplace(const Path& from, const Path& to, std::string& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        error = Describe("cannot rename to", to, errno);
        return false;
    }
    // A file system without the flag: one process holds the data folder, so looking first is enough.
    if (KindOf(to) != Kind::Absent) {
        error = "cannot rename to " + to.string() + ": something is there";
        return false;
    }
    return Rename(from, to, error);
}

bool FileSystem::FlushFolder(const Path& folder, std::string& error) {
    int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        error = Describe("cannot open folder", folder, errno);
        return false;
    }
    bool ok = ::fsync(handle) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!ok) error = Describe("cannot flush folder", folder, errno);
    ::close(handle);
    return ok;
}

std::optional<std::string> FileSystem::ReadAll(const Path& path, std::string& error) {
    int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        error = Describe("cannot open", path, errno);
        return std::nullopt;
    }
    std::string bytes;
    struct stat info {};
    if (::fstat(handle, &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(handle, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot read", path, errno);
            ::close(handle);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(handle);
    return bytes;
}

bool FileSystem::Remove(const Path& path, std::string& error) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = Describe("cannot delete", path, errno);
        return false;
    }
    return true;
}

bool FileSystem::Exists(const Path& path) {
    std::error_code code;
    return std::filesystem::is_regular_file(path, code);
}

bool FileSystem::CreateFolders(const Path& folder, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code && !std::filesystem::is_directory(folder)) {
        error = "cannot create folder " + folder.string() + ": " + code.message();
        return false;
    }
    return true;
}

bool FileSystem::RemoveFolder(const Path& folder, std::string& error) {
    std::error_code code;
    std::filesystem::remove_all(folder, code); // does not follow symbolic links out of the folder
    if (code) {
        error = "cannot delete folder " + folder.string() + ": " + code.message();
        return false;
    }
    return true;
}

std::vector<FileSystem::Path> FileSystem::ListFiles(const Path& folder, int maxDepth) {
    std::vector<Path> files;
    std::error_code code;
    std::filesystem::recursive_directory_iterator it(
        folder, std::filesystem::directory_options::skip_permission_denied, code);
    for (; !code && it != std::filesystem::recursive_directory_iterator(); it.increment(code)) {
        std::error_code entry;
        if (maxDepth >= 0 && it.depth() >= maxDepth && it->is_directory(entry))
            it.disable_recursion_pending();
        if (!it->is_regular_file(entry)) continue;
        const std::string name = it->path().filename().string();
        if (IsTemporaryName(name) || name == kLockFileName) continue;
        files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace engine
