// The engine's log and its test capture.
#include "engine/base/Log.h"

#include <cstdio>
#include <shared_mutex>

namespace engine {

namespace {
// Writers share it for the whole call of the sink, so replacing the sink waits for the calls in flight:
// a capture being destroyed is never written to by a late thread.
std::shared_mutex& SinkMutex() {
    static std::shared_mutex mutex;
    return mutex;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
void WriteStderr(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "?";
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Exception(std::string_view context, const std::exception& error) {
    std::string text(context);
    text += ": ";
    text += error.what();
    Write(LogLevel::Exception, text);
}

void Log::Exception(std::string_view context, std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
        Write(LogLevel::Exception, std::string(context) + ": unknown error");
    } catch (const std::exception& e) {
        Exception(context, e);
    } catch (...) {
        Write(LogLevel::Exception, std::string(context) + ": non-standard exception");
    }
}

void Log::Write(LogLevel level, std::string_view message) {
    std::shared_lock lock(SinkMutex());
    if (const Sink& sink = CurrentSink()) {
        sink(level, message);
    } else {
        WriteStderr(level, message);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    std::unique_lock lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture(bool alsoPrint)
    : alsoPrint_(alsoPrint) {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
        {
            std::lock_guard lock(mutex_);
            entries_.push_back({level, std::string(message)});
        }
        if (alsoPrint_) WriteStderr(level, message);
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

int LogCapture::Count(LogLevel atLeast, std::string_view needle) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const auto& entry : entries_) {
        if (entry.level >= atLeast && (needle.empty() || entry.message.find(needle) != std::string::npos))
            ++count;
    }
    return count;
}

bool LogCapture::Contains(std::string_view needle) const {
    return Count(LogLevel::Info, needle) > 0;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

} // namespace engine
