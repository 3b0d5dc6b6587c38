// The save files' writes: the JSON is taken on the main thread; scrambling, wrapping, the integrity trailer
// and the atomic write (keeping the previous generation) run on the engine's ordered file writer, in
// request order, under the one save lock.
#pragma once

#include "engine/io/FileSystem.h"
#include "engine/serial/TextBuffer.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// One worker (the OrderedFileWriter's) takes every save write first come, first served, so two writes of the
// same file reach it in the order asked and a read or delete that waits for a file (WaitFor, or the data
// folder's own reads and deletes) sees the newest bytes. The JSON is taken on the main thread, so the worker
// never reads live records. Completions run on the main thread through the dispatcher, a later frame.
//
// Each write keeps the file it replaces as "<name>.prev" when that file reads whole (a damaged one is not
// allowed to take the place of a good previous generation).
//
// The texts travel to the worker in buffers that it hands back once their file is written, one kept per
// file: the next text of that file is written into storage of the right size that is already touched,
// so the main thread neither copies a text nor waits for fresh pages.
class SaveWriter {
public:
    using Path = std::filesystem::path;
    using Completion = std::function<void(bool ok, const std::string& error)>;

    // The writes of one save: its islands are asked first, the record last; the record is not written when
    // an island of its round was not, so the two never describe different moments.
    struct Round {
        std::atomic<bool> islandFailed{false};
    };

    SaveWriter() = default;
    // Finishes every queued write first.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // "<name>.prev".
    static std::string PreviousName(const std::string& fileName) { return fileName + ".prev"; }

    // A file of the data folder written whole at once on the calling thread: `stream`, a one-string record
    // stream, sealed with the integrity trailer; the file in place is kept as its previous generation when
    // it reads whole. For the small saves beside the record and the islands ("ads_data.dat").
    static bool WriteSealedNow(const std::string& fileName, std::string stream, std::string& error);
    // The stream such a file holds, its trailer checked; none (with the reason) when it is absent or
    // damaged. Files written before trailers read as they are.
    static std::optional<std::string> ReadSealed(const std::string& fileName, std::string& error);

    // The first half of a write whose answer the caller needs now: the temporary file of a save file of the
    // data folder, made here, so a folder that takes no new file (read-only, gone, out of handles) is known
    // at once; none then, with the reason.
    std::optional<engine::FileSystem::AtomicWrite> Prepare(const std::string& fileName, std::string& error);
    // A buffer for the next text of the data folder's file `fileName`: the one the last written text of
    // that file came back in, else a new one. Empty either way.
    engine::TextBuffer TakeBuffer(const std::string& fileName);
    // Queues the rest of that write; with `recordOf` it is that round's record. `generation` is the save
    // generation the file's trailer carries (0: none).
    void Write(engine::FileSystem::AtomicWrite prepared, engine::TextBuffer json, Completion done,
               std::shared_ptr<Round> recordOf = {}, uint64_t generation = 0);
    // Queues a whole write, the temporary file included (`path` is absolute); with `islandOf` it is an
    // island of that round.
    void Write(const Path& path, engine::TextBuffer json, Completion done = {},
               std::shared_ptr<Round> islandOf = {}, uint64_t generation = 0);

    // Blocks until no write of `path` is queued or running: a read or delete after this sees the newest
    // bytes.
    void WaitFor(const Path& path);
    void WaitUntilIdle();

    // Buffers kept for this many files at most (the record and the islands written last); the oldest goes.
    static constexpr std::size_t KEPT_BUFFERS = 4;

private:
    // The buffers handed back, by file name; filled by the worker, emptied by the main thread.
    class Buffers {
    public:
        engine::TextBuffer Take(const std::string& fileName);
        void Give(const std::string& fileName, engine::TextBuffer buffer);

    private:
        std::mutex mutex_;
        std::vector<std::pair<std::string, engine::TextBuffer>> kept_; // the newest last
    };

    // Shared with the queued writes, which may still hand a buffer back while the writer goes.
    std::shared_ptr<Buffers> buffers_ = std::make_shared<Buffers>();
};

} // namespace game
