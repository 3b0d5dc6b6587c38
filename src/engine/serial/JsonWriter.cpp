// Compact JSON text writer for the plain-record mapper: the text RapidJSON's writer gives for the same
// calls (the same escapes, numbers and separators), written straight into a buffer.
#include "engine/serial/JsonWriter.h"

#include "engine/serial/TextBuffer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {

namespace {

// For each byte: 0 when it is written as it is, else the letter after the backslash ('u': \u00XX).
constexpr auto kEscapes = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[static_cast<std::size_t>(c)] = 'u';
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}();

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Copies a few characters without a call to memcpy, which costs more than the copy for names and ids of a
// handful of characters: two fixed-size copies that may overlap cover any length up to 16.
inline void CopyShort(char* out, const char* in, std::size_t count) {
    if (count >= 8) {
        if (count > 16) {
            std::memcpy(out, in, count);
            return;
        }
        std::memcpy(out, in, 8);
        std::memcpy(out + count - 8, in + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(out, in, 4);
        std::memcpy(out + count - 4, in + count - 4, 4);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = in[i];
    }
}

} // namespace

// The text, and whether the next key or value follows another item and so needs a comma. That one flag is
// all the bookkeeping compact JSON needs: an opening bracket and a key are followed by no comma, a value
// and a closing bracket by one before whatever comes next at their level.
struct JsonWriter::Impl {
    TextBuffer text;
    bool afterItem = false;

    // The comma the next item needs, and room for `count` more characters after it.
    void Begin(std::size_t count) {
        text.Reserve(count + 1);
        if (afterItem) text.PushUnchecked(',');
    }
    void Value(std::string_view literal) {
        Begin(literal.size());
        text.Append(literal);
        afterItem = true;
    }
    // A number's shortest text, written in place: at most 20 characters for an integer, 24 for a double.
    template <class Numeric> void Number(Numeric value) {
        constexpr std::size_t room = 32;
        Begin(room);
        char* out = text.End(room);
        text.Commit(static_cast<std::size_t>(std::to_chars(out, out + room, value).ptr - out));
        afterItem = true;
    }
    template <class Real> void Floating(Real value) {
        // JSON holds no not-a-number and no infinity.
        if (!std::isfinite(value)) {
            Value("0");
            return;
        }
        Number(value);
    }
    void Open(char bracket) {
        Begin(1);
        text.PushUnchecked(bracket);
        afterItem = false;
    }
    void Close(char bracket) {
        text.Push(bracket);
        afterItem = true;
    }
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

void JsonWriter::Write(void (*write)(JsonWriter&, const void*), const void* value, TextBuffer& out) {
    JsonWriter writer;
    writer.impl_->text = std::move(out);
    writer.Clear();
    write(writer, value);
    out = std::move(writer.impl_->text);
}

JsonWriter::JsonWriter()
    : impl_(std::make_unique<Impl>()) {}
JsonWriter::~JsonWriter() = default;

void JsonWriter::StartObject() {
    impl_->Open('{');
}
void JsonWriter::EndObject() {
    impl_->Close('}');
}
void JsonWriter::StartArray() {
    impl_->Open('[');
}
void JsonWriter::EndArray() {
    impl_->Close(']');
}

void JsonWriter::Key(const char* name, std::size_t length) {
    // Member names are plain identifiers that need no escaping: the quoted name is copied in one go.
    Impl& self = *impl_;
    self.Begin(length + 3);
    TextBuffer& text = self.text;
    char* out = text.Extend(length + 3);
    out[0] = '"';
    CopyShort(out + 1, name, length);
    out[length + 1] = '"';
    out[length + 2] = ':';
    self.afterItem = false;
}

void JsonWriter::Clear() {
    impl_->text.Clear();
    impl_->afterItem = false;
}

void JsonWriter::String(std::string_view value) {
    Impl& self = *impl_;
    TextBuffer& text = self.text;
    std::size_t plain = 0;
    while (plain < value.size() && kEscapes[static_cast<unsigned char>(value[plain])] == 0)
        ++plain;
    if (plain == value.size()) {
        // The usual case: nothing to escape, the text is copied whole.
        self.Begin(value.size() + 2);
        char* out = text.Extend(value.size() + 2);
        out[0] = '"';
        CopyShort(out + 1, value.data(), value.size());
        out[value.size() + 1] = '"';
        self.afterItem = true;
        return;
    }
    // Six characters at most for each byte ("\u00XX"); bytes from 0x80 on are copied as they are.
    self.Begin(value.size() * 6 + 2);
    text.PushUnchecked('"');
    text.Append(value.substr(0, plain));
    for (const char c : value.substr(plain)) {
        const char escape = kEscapes[static_cast<unsigned char>(c)];
        if (escape == 0) {
            text.PushUnchecked(c);
            continue;
        }
        text.PushUnchecked('\\');
        text.PushUnchecked(escape);
        if (escape == 'u') {
            text.PushUnchecked('0');
            text.PushUnchecked('0');
            text.PushUnchecked(kHexDigits[static_cast<unsigned char>(c) >> 4]);
            text.PushUnchecked(kHexDigits[static_cast<unsigned char>(c) & 0xF]);
        }
    }
    text.PushUnchecked('"');
    self.afterItem = true;
}

void JsonWriter::Bool(bool value) {
    impl_->Value(value ? "true" : "false");
}
void JsonWriter::Int(std::int32_t value) {
    impl_->Number(value);
}
void JsonWriter::Int64(std::int64_t value) {
    impl_->Number(value);
}
void JsonWriter::Uint64(std::uint64_t value) {
    impl_->Number(value);
}
void JsonWriter::Null() {
    impl_->Value("null");
}

void JsonWriter::Float(float value) {
    impl_->Floating(value);
}

void JsonWriter::Double(double value) {
    impl_->Floating(value);
}

std::string_view JsonWriter::View() const {
    return impl_->text.View();
}

std::string JsonWriter::Take() {
    std::string text = impl_->text.ToString();
    Clear();
    return text;
}

} // namespace engine
