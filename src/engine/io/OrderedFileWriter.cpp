// Whole-file writes off the main thread, in the order they were asked for, under one lock.
#include "engine/io/OrderedFileWriter.h"

#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/MainThreadDispatcher.h"

#include <utility>

namespace engine {

OrderedFileWriter& OrderedFileWriter::Instance() {
    // The writer finishes its queue when the program ends, so what it uses must outlive it: statics
    // are destroyed in reverse order of construction.
    MainThreadDispatcher::Instance();
    FileSystem::Instance();
    static OrderedFileWriter instance;
    return instance;
}

OrderedFileWriter::~OrderedFileWriter() {
    Shutdown();
}

std::mutex& OrderedFileWriter::WriteLock() {
    static std::mutex lock;
    return lock;
}

void OrderedFileWriter::Write(const Path& path, std::string bytes, Completion done) {
    jobs_.Push(path, [path, bytes = std::move(bytes), done = std::move(done)]() mutable {
        Perform(path, bytes, std::move(done));
    });
}

void OrderedFileWriter::Perform(const Path& path, const std::string& bytes, Completion done) {
    std::string error;
    bool ok;
    {
        std::lock_guard write(WriteLock());
        ok = FileSystem::Instance().WriteAtomically(path, bytes, error);
    }
    if (!ok) Log::Error("Background write of " + path.string() + " failed: " + error);
    if (done) {
        MainThreadDispatcher::Instance().Post([done = std::move(done), ok, error] { done(ok, error); });
    }
}

void OrderedFileWriter::WaitFor(const Path& path) {
    jobs_.WaitFor(path);
}

void OrderedFileWriter::WaitUntilIdle() {
    jobs_.WaitUntilIdle();
}

std::size_t OrderedFileWriter::Pending() const {
    return jobs_.Pending();
}

void OrderedFileWriter::Shutdown() {
    jobs_.Shutdown();
}

} // namespace engine
