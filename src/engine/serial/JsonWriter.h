// Compact JSON text writer for the plain-record mapper: the text RapidJSON's writer gives for the same
// calls, written straight into a buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TextBuffer;

class JsonWriter {
public:
    // Runs `write` on this thread's writer and returns the text. The same large records are written again
    // and again (every save), so the writer keeps its buffer and a save costs no fresh pages; a write
    // started inside another (a converter writing JSON itself) gets a writer of its own.
    static std::string Write(void (*write)(JsonWriter&, const void*), const void* value);
    // The same into `out`, whose text is replaced: written straight into its storage, so a buffer that held
    // the last such text costs neither a copy nor fresh pages.
    static void Write(void (*write)(JsonWriter&, const void*), const void* value, TextBuffer& out);

    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void StartObject();
    void EndObject();
    void StartArray();
    void EndArray();
    // Starts over with an empty text, keeping the buffer.
    void Clear();

    // Keys are written as given: they are member names, plain identifiers. Values are escaped.
    void Key(const char* name, std::size_t length);
    void String(std::string_view text);
    void Bool(bool value);
    void Int(std::int32_t value);
    void Int64(std::int64_t value);
    void Uint64(std::uint64_t value);
    // Shortest text that reads back to the same single-precision value; not-a-number and infinities,
    // which JSON cannot hold, are written as 0.
    void Float(float value);
    void Double(double value);
    void Null();

    // The text so far; valid until the next write.
    std::string_view View() const;
    // The text so far; the writer starts over empty, keeping its buffer.
    std::string Take();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
