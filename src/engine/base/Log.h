// The engine's log: four levels, stderr by default, a replaceable sink so tests can capture it.
#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view context, const std::exception& error);
    // For catch (...) blocks, where no exception object is at hand.
    static void Exception(std::string_view context, std::exception_ptr error);

    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink once the writes in flight on other threads are done; returns the previous one. An
    // empty sink restores stderr. A sink neither logs nor replaces the sink itself.
    static Sink SetSink(Sink sink);
};

// Collects every log line while alive (thread-safe); restores the previous sink on destruction.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };

    explicit LogCapture(bool alsoPrint = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    // Number of entries at `level` or above whose text contains `needle` (all when empty).
    int Count(LogLevel atLeast, std::string_view needle = {}) const;
    bool Contains(std::string_view needle) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    Log::Sink previous_;
    bool alsoPrint_;
};

} // namespace engine
