// Save file writes: made and written on the ordered file writer's worker.
#include "data/save/SaveWriter.h"

#include "data/save/SaveFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileSystem.h"
#include "engine/io/OrderedFileWriter.h"
#include "engine/serial/Nrbf.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace game {

namespace {

// Whether the file in place reads whole: its trailer matches (when it has one) and it is one wrapped
// string. The text itself is not unscrambled: the check guards against damage, and that is where it shows.
bool ReadsWhole(const std::filesystem::path& path) {
    // Only a regular file can count as whole, so a first save, with nothing in place yet, gives
    // false and no previous generation is kept.
    auto& fs = engine::FileSystem::Instance();
    if (fs.KindOf(path) != engine::FileSystem::Kind::File) return false;
    std::string error;
    const auto bytes = fs.ReadAll(path, error);
    if (!bytes) return false;
    // Bytes without the trailer mark come back unchanged, so for them the string read on the next
    // line is the only check.
    const auto stream = SaveFile::Unseal(*bytes);
    return stream && engine::Nrbf::ReadString(*stream).has_value();
}

// The worker's part of one save write.
bool WriteSave(const std::filesystem::path& path, std::string_view json,
               const std::optional<engine::FileSystem::AtomicWrite>& started,
               const SaveWriter::Round* recordOf, SaveWriter::Round* islandOf, uint64_t generation,
               std::string& error) {
    auto& fs = engine::FileSystem::Instance();
    // The islands of a round are queued before its record and one worker runs them in order, so
    // the flag is final by the time the record gets here. The temporary file already made for the
    // record has to be given up, since nothing will finish it.
    if (recordOf != nullptr && recordOf->islandFailed) {
        if (started) fs.AbandonAtomicWrite(*started);
        error = "not written, since an island of the same save was not";
        return false;
    }
    // Encoding and sealing happen before the lock is taken, so the lock is held only for the work
    // on the files.
    const std::string bytes = SaveFile::Seal(SaveFile::Encode(json), generation);
    bool ok;
    {
        // Held from the check of the old file to its replacement, so the file found whole is the
        // same one that becomes the previous generation.
        std::lock_guard lock(engine::OrderedFileWriter::WriteLock());
        const std::filesystem::path previous = path.string() + ".prev";
        // Must be read before the new bytes take the place of the old ones. When false, a null
        // name is passed below and an existing ".prev" is not offered up for replacement.
        const bool keep = ReadsWhole(path);
        if (started) {
            ok = fs.FinishAtomicWrite(*started, bytes, error, keep ? &previous : nullptr);
        } else {
            // Nothing was prepared on the main thread, so the temporary file is made here; if that
            // fails, the finish is skipped and `error` holds the reason.
            const auto begun = fs.BeginAtomicWrite(path, error);
            ok = begun && fs.FinishAtomicWrite(*begun, bytes, error, keep ? &previous : nullptr);
        }
    }
    // Raises the flag that the record of the same round checks before it writes. Writes without a
    // round pass null and affect no other file.
    if (!ok && islandOf != nullptr) islandOf->islandFailed = true;
    return ok;
}

} // namespace

// Does the same steps as a queued write, but in the caller's thread and without scrambling:
// `stream` must already be a wrapped string. The result is known on return.
bool SaveWriter::WriteSealedNow(const std::string& fileName, std::string stream, std::string& error) {
    const auto path = engine::DataFolder::Resolve(fileName);
    if (!path) {
        error = "not a path inside the data folder: " + fileName;
        return false;
    }
    auto& fs = engine::FileSystem::Instance();
    // No generation is passed, so only the 8-byte trailer is added: a stream of 100 bytes makes a
    // file of 108.
    const std::string bytes = SaveFile::Seal(std::move(stream));
    const std::filesystem::path previous = PreviousName(path->string());
    const bool keep = ReadsWhole(*path);
    const auto begun = fs.BeginAtomicWrite(*path, error);
    return begun && fs.FinishAtomicWrite(*begun, bytes, error, keep ? &previous : nullptr);
}

std::optional<std::string> SaveWriter::ReadSealed(const std::string& fileName, std::string& error) {
    const auto bytes = engine::DataFolder::ReadAll(fileName, &error);
    if (!bytes) return std::nullopt;
    const auto stream = SaveFile::Unseal(*bytes, &error);
    if (!stream) return std::nullopt;
    // Unseal returns a view into `bytes`, which ends with this function, so the stream is copied
    // out.
    return std::string(*stream);
}

SaveWriter::~SaveWriter() {
    // The queue belongs to the shared file writer, so this waits for whatever is queued there, not
    // only for writes asked through this object.
    WaitUntilIdle();
}

// The entry leaves the list together with its buffer, so one storage is never handed out twice. A
// second call for the same file before the worker gives the buffer back gets a new, empty one.
engine::TextBuffer SaveWriter::Buffers::Take(const std::string& fileName) {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [&fileName](const auto& entry) { return entry.first == fileName; });
    if (found == kept_.end()) return {};
    engine::TextBuffer buffer = std::move(found->second);
    kept_.erase(found);
    buffer.Clear();
    return buffer;
}

void SaveWriter::Buffers::Give(const std::string& fileName, engine::TextBuffer buffer) {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [&fileName](const auto& entry) { return entry.first == fileName; });
    if (found != kept_.end()) {
        // Two writes of the file were under way: the larger storage is the one to keep.
        if (found->second.capacity() >= buffer.capacity()) return;
        // Erased rather than replaced in place, so the file moves to the end of the list and
        // counts as the newest.
        kept_.erase(found);
    }
    // The front entry is the one handed back longest ago; with four files kept, a fifth pushes it
    // out.
    if (kept_.size() >= KEPT_BUFFERS) kept_.erase(kept_.begin());
    kept_.emplace_back(fileName, std::move(buffer));
}

engine::TextBuffer SaveWriter::TakeBuffer(const std::string& fileName) {
    return buffers_->Take(fileName);
}

// Runs on the caller's thread and leaves a temporary file behind, so a successful result should go
// on to Write, which finishes or abandons it.
std::optional<engine::FileSystem::AtomicWrite> SaveWriter::Prepare(const std::string& fileName,
                                                                   std::string& error) {
    const auto path = engine::DataFolder::Resolve(fileName);
    if (!path) {
        error = "not a path inside the data folder: " + fileName;
        return std::nullopt;
    }
    return engine::FileSystem::Instance().BeginAtomicWrite(*path, error);
}

void SaveWriter::Write(engine::FileSystem::AtomicWrite prepared, engine::TextBuffer json, Completion done,
                       std::shared_ptr<Round> recordOf, uint64_t generation) {
    // Copied out first, because `prepared` is moved into the task below while the path is still
    // needed there and as the queue's key.
    const Path path = prepared.path;
    engine::OrderedFileWriter::Instance().Run(
        path,
        [path, json = std::move(json), prepared = std::optional(std::move(prepared)),
         recordOf = std::move(recordOf), buffers = buffers_, generation](std::string& failure) mutable {
            // The view points into `json`, so the write has to end before the buffer is moved away
            // below.
            const bool ok =
                WriteSave(path, json.View(), prepared, recordOf.get(), nullptr, generation, failure);
            // The buffer goes back whether the write succeeded or not, under the bare file name
            // without its folder, which is the name TakeBuffer must be asked for.
            buffers->Give(path.filename().string(), std::move(json));
            return ok;
        },
        std::move(done));
}

void SaveWriter::Write(const Path& path, engine::TextBuffer json, Completion done,
                       std::shared_ptr<Round> islandOf, uint64_t generation) {
    engine::OrderedFileWriter::Instance().Run(
        path,
        [path, json = std::move(json), islandOf = std::move(islandOf), buffers = buffers_,
         generation](std::string& failure) mutable {
            // No prepared file and no record round: the worker makes the temporary file itself,
            // and a failure is noted in `islandOf` when there is one.
            const bool ok =
                WriteSave(path, json.View(), std::nullopt, nullptr, islandOf.get(), generation, failure);
            buffers->Give(path.filename().string(), std::move(json));
            return ok;
        },
        std::move(done));
}

void SaveWriter::WaitFor(const Path& path) {
    engine::OrderedFileWriter::Instance().WaitFor(path);
}

void SaveWriter::WaitUntilIdle() {
    engine::OrderedFileWriter::Instance().WaitUntilIdle();
}

} // namespace game
