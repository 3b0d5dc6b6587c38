// Island file writes off the main thread.
#include "data/MapSaveQueue.h"

#include "data/SaveFile.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/OrderedFileWriter.h"

namespace game {

namespace {

std::string KeyOf(const std::filesystem::path& path) {
    return path.lexically_normal().string();
}

} // namespace

MapSaveQueue::~MapSaveQueue() {
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        worker = std::move(worker_);
        wake_.notify_all();
    }
    if (worker.joinable()) worker.join();
}

void MapSaveQueue::Write(const Path& path, std::string json, Completion done) {
    // Make sure the file writer exists before the worker can need it, so it outlives this queue's worker.
    engine::OrderedFileWriter::Instance();
    std::lock_guard lock(mutex_);
    Job job{path, KeyOf(path), std::move(json), std::move(done)};
    ++pendingByPath_[job.key];
    ++pending_;
    queue_.push_back(std::move(job));
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    wake_.notify_one();
}

void MapSaveQueue::HandOn(Job& job) {
    std::string bytes;
    try {
        bytes = SaveFile::Encode(job.json);
    } catch (...) {
        engine::Log::Exception("island save " + job.path.string(), std::current_exception());
        if (job.done) {
            engine::MainThreadDispatcher::Instance().Post(
                [done = std::move(job.done)] { done(false, "the island text could not be encoded"); });
        }
        return;
    }
    engine::OrderedFileWriter::Instance().Write(job.path, std::move(bytes), std::move(job.done));
}

void MapSaveQueue::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return; // stopping, and everything is handed on
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        // The file writer counts the write as pending before this queue stops counting it, so a waiter
        // always finds it in one of the two.
        HandOn(job);
        lock.lock();
        if (--pendingByPath_[job.key] == 0) pendingByPath_.erase(job.key);
        --pending_;
        settled_.notify_all();
    }
}

void MapSaveQueue::WaitFor(const Path& path) {
    const std::string key = KeyOf(path);
    {
        std::unique_lock lock(mutex_);
        settled_.wait(lock, [&] { return pendingByPath_.find(key) == pendingByPath_.end(); });
    }
    engine::OrderedFileWriter::Instance().WaitFor(path);
}

void MapSaveQueue::WaitUntilIdle() {
    {
        std::unique_lock lock(mutex_);
        settled_.wait(lock, [&] { return pending_ == 0; });
    }
    engine::OrderedFileWriter::Instance().WaitUntilIdle();
}

} // namespace game
