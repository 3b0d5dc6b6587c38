// The one door to the disk for everything the game writes and reads: small steps that tests can fail one
// by one, and the atomic whole-file write built from them.
// Process-wide: the real one lives until the program ends; SetInstance puts a replacement in its place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every method is virtual so a test can derive, fail the N-th write, flush or rename, and pass the rest
// on to the real implementation here. Failures report a reason in `error`; nothing throws.
class FileSystem {
public:
    using Path = std::filesystem::path;
    virtual ~FileSystem() = default;

    // The instance in use; SetInstance(nullptr) restores the real one. A replacement must outlive its use,
    // including by the background file writer.
    static FileSystem& Instance();
    static void SetInstance(FileSystem* replacement);

    // Writes `bytes` whole to a new temporary file in the same folder, flushes it to the disk, closes it,
    // renames it over `path` and flushes the folder: a crash at any point leaves either the old file or
    // the new one, never a torn one. The temporary file is removed when a step fails.
    bool WriteAtomically(const Path& path, std::string_view bytes, std::string& error);

    // The same write in two halves, so they can run on different threads: Begin makes the temporary file
    // (a folder that takes no new file is known at once, before any bytes exist), Finish writes, flushes,
    // closes and renames it, and Abandon closes and removes it unwritten.
    struct AtomicWrite {
        Path path;
        Path temporary;
        int handle = -1;
    };
    std::optional<AtomicWrite> BeginAtomicWrite(const Path& path, std::string& error);
    // With `keepPrevious`, the file in place (if any) is renamed there just before the new one takes its
    // place: a crash in between leaves the previous file under that name and none under `path`; a failed
    // rename of the new one puts it back.
    bool FinishAtomicWrite(const AtomicWrite& write, std::string_view bytes, std::string& error,
                           const Path* keepPrevious = nullptr);
    void AbandonAtomicWrite(const AtomicWrite& write);

    // What a path names: nothing, a regular file, or something else (a folder, a device, a dangling link).
    enum class Kind { Absent, File, Other };
    virtual Kind KindOf(const Path& path);
    // Renames only when nothing is at `to`, so a kept copy never takes the place of an earlier one.
    virtual bool RenameNoReplace(const Path& from, const Path& to, std::string& error);

    // The name of a data folder's lock file: one that no loader, cleaner or listing picks up.
    static constexpr const char* kLockFileName = ".lock";

    // `relative` made normal, when it names a place beneath the folder it is taken from; none when it is
    // empty, absolute or climbs out ("../x", "a/../../x").
    static std::optional<Path> NormalRelative(const Path& relative);

    // Temporary files are named ".tmp-" and random hex, so they match no name the game looks for
    // (saves, "MAP_" files, anything ending ".dat").
    static bool IsTemporaryName(const std::string& fileName);

    // The steps. A handle is a file descriptor.
    virtual int CreateExclusive(const Path& path, std::string& error);
    virtual bool Write(int handle, std::string_view bytes, std::string& error);
    virtual bool Flush(int handle, std::string& error);
    virtual bool Close(int handle, std::string& error);
    virtual bool Rename(const Path& from, const Path& to, std::string& error);
    virtual bool FlushFolder(const Path& folder, std::string& error);

    virtual std::optional<std::string> ReadAll(const Path& path, std::string& error);
    virtual bool Remove(const Path& path, std::string& error);
    virtual bool Exists(const Path& path);
    virtual bool CreateFolders(const Path& folder, std::string& error);
    virtual bool RemoveFolder(const Path& folder, std::string& error);
    // Regular files under `folder`, `maxDepth` folder levels down (0: only its own files; negative: all),
    // sorted by path. Temporary files and lock files are left out.
    virtual std::vector<Path> ListFiles(const Path& folder, int maxDepth);
};

} // namespace engine
