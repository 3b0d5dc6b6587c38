// A file interface that passes every step on to the real disk and fails the N-th step of one kind.
#pragma once

#include "engine/io/FileSystem.h"

#include <mutex>
#include <string>
#include <string_view>

namespace testsupport {

// Steps are counted from 1 on any thread; a failing write leaves half the bytes behind and a failing
// close still closes, as a full disk would.
class FailingFileSystem : public engine::FileSystem {
public:
    enum class Step { Create, Write, Flush, Close, Rename, FlushFolder };

    FailingFileSystem() = default;
    FailingFileSystem(Step step, int nth) { FailNth(step, nth); }

    // 0: fail nothing.
    void FailNth(Step step, int nth) {
        std::lock_guard lock(mutex_);
        failStep_ = step;
        failAt_ = nth;
        seen_ = 0;
    }
    // Steps of the failing kind seen since FailNth.
    int Seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    int CreateExclusive(const Path& path, std::string& error) override {
        if (Fails(Step::Create)) return error = "injected create failure", -1;
        return FileSystem::CreateExclusive(path, error);
    }
    bool Write(int handle, std::string_view bytes, std::string& error) override {
        if (Fails(Step::Write)) {
            FileSystem::Write(handle, bytes.substr(0, bytes.size() / 2), error);
            return error = "injected write failure", false;
        }
        return FileSystem::Write(handle, bytes, error);
    }
    bool Flush(int handle, std::string& error) override {
        if (Fails(Step::Flush)) return error = "injected flush failure", false;
        return FileSystem::Flush(handle, error);
    }
    bool Close(int handle, std::string& error) override {
        if (Fails(Step::Close)) {
            FileSystem::Close(handle, error);
            return error = "injected close failure", false;
        }
        return FileSystem::Close(handle, error);
    }
    bool Rename(const Path& from, const Path& to, std::string& error) override {
        if (Fails(Step::Rename)) return error = "injected rename failure", false;
        return FileSystem::Rename(from, to, error);
    }
    bool FlushFolder(const Path& folder, std::string& error) override {
        if (Fails(Step::FlushFolder)) return error = "injected folder flush failure", false;
        return FileSystem::FlushFolder(folder, error);
    }

private:
    bool Fails(Step step) {
        std::lock_guard lock(mutex_);
        if (step != failStep_ || failAt_ == 0) return false;
        return ++seen_ == failAt_;
    }
    std::mutex mutex_;
    Step failStep_ = Step::Create;
    int failAt_ = 0;
    int seen_ = 0;
};

} // namespace testsupport
