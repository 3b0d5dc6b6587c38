// Compact JSON text writer for the plain-record mapper (RapidJSON's SAX writer behind a small interface).
#include "engine/serial/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine {

struct JsonWriter::Impl {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer{buffer};
};

std::string JsonWriter::Write(void (*write)(JsonWriter&, const void*), const void* value) {
    static thread_local JsonWriter shared;
    static thread_local bool busy = false;
    if (busy) {
        JsonWriter writer;
        write(writer, value);
        return writer.Take();
    }
    struct Busy {
        Busy() { busy = true; }
        ~Busy() { busy = false; }
    } guard;
    shared.Clear();
    write(shared, value);
    return shared.Take();
}

JsonWriter::JsonWriter()
    : impl_(std::make_unique<Impl>()) {}
JsonWriter::~JsonWriter() = default;

void JsonWriter::StartObject() {
    impl_->writer.StartObject();
}
void JsonWriter::EndObject() {
    impl_->writer.EndObject();
}
void JsonWriter::StartArray() {
    impl_->writer.StartArray();
}
void JsonWriter::EndArray() {
    impl_->writer.EndArray();
}

void JsonWriter::Key(const char* name, std::size_t length) {
    // Member names are plain identifiers that need no escaping. The writer is told "a string value of no
    // characters" so it keeps its own comma and colon bookkeeping, and the quoted name is copied in one
    // go: the per-character escape test is otherwise the most expensive part of writing a record.
    impl_->writer.RawValue("", 0, rapidjson::kStringType);
    char* out = impl_->buffer.Push(length + 2);
    out[0] = '"';
    std::memcpy(out + 1, name, length);
    out[length + 1] = '"';
}

void JsonWriter::Clear() {
    impl_->buffer.Clear();
    impl_->writer.Reset(impl_->buffer);
}

void JsonWriter::String(std::string_view text) {
    impl_->writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void JsonWriter::Bool(bool value) {
    impl_->writer.Bool(value);
}
void JsonWriter::Int(std::int32_t value) {
    impl_->writer.Int(value);
}
void JsonWriter::Int64(std::int64_t value) {
    impl_->writer.Int64(value);
}
void JsonWriter::Uint64(std::uint64_t value) {
    impl_->writer.Uint64(value);
}
void JsonWriter::Null() {
    impl_->writer.Null();
}

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) {
        impl_->writer.Int(0);
        return;
    }
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    impl_->writer.RawValue(text, static_cast<std::size_t>(end - text), rapidjson::kNumberType);
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) {
        impl_->writer.Int(0);
        return;
    }
    char text[40];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    impl_->writer.RawValue(text, static_cast<std::size_t>(end - text), rapidjson::kNumberType);
}

std::string_view JsonWriter::View() const {
    return {impl_->buffer.GetString(), impl_->buffer.GetSize()};
}

std::string JsonWriter::Take() {
    std::string text(impl_->buffer.GetString(), impl_->buffer.GetSize());
    Clear();
    return text;
}

} // namespace engine
