// The streaming half of the plain-record mapper: RapidJSON SAX events routed into typed targets.
#include "engine/serial/JsonSaxReader.h"

#include "engine/serial/JsonRecord.h"

#include <charconv>
#include <cstring>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace engine {

namespace {

template <class Word> Word Load(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Member names are short: two overlapping word loads (never past either name) beat a byte loop or
// a call to memcmp, and the reader compares one name per member it meets.
bool SameName(const char* a, const char* b, std::size_t length) {
    if (length >= 8) {
        if (length > 16) return std::memcmp(a, b, length) == 0;
        return Load<std::uint64_t>(a) == Load<std::uint64_t>(b) &&
               Load<std::uint64_t>(a + length - 8) == Load<std::uint64_t>(b + length - 8);
    }
    if (length >= 4) {
        return Load<std::uint32_t>(a) == Load<std::uint32_t>(b) &&
               Load<std::uint32_t>(a + length - 4) == Load<std::uint32_t>(b + length - 4);
    }
    for (std::size_t i = 0; i < length; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Members of an unknown name, and everything inside them, are read and dropped.
constexpr JsonContainerOps kSkip{false, nullptr, 0, nullptr};

class Handler {
public:
    explicit Handler(JsonSaxReader& reader)
        : reader_(reader) {}

    bool Null() { return Scalar(JsonScalar::Kind::Null); }
    bool Bool(bool b) {
        JsonScalar v;
        v.kind = JsonScalar::Kind::Bool;
        v.boolean = b;
        return reader_.OnScalar(v);
    }
    bool Int(int i) { return Integer(i); }
    bool Uint(unsigned u) { return Integer(u); }
    bool Int64(std::int64_t i) { return Integer(i); }
    bool Uint64(std::uint64_t u) {
        if (u <= static_cast<std::uint64_t>(INT64_MAX)) return Integer(static_cast<std::int64_t>(u));
        JsonScalar v;
        v.kind = JsonScalar::Kind::Uint;
        v.unsignedInteger = u;
        return reader_.OnScalar(v);
    }
    bool Double(double d) {
        JsonScalar v;
        v.kind = JsonScalar::Kind::Double;
        v.number = d;
        return reader_.OnScalar(v);
    }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        JsonScalar v;
        v.kind = JsonScalar::Kind::String;
        v.text = std::string_view(text, length);
        return reader_.OnScalar(v);
    }
    bool StartObject() { return reader_.OnStartObject(); }
    bool Key(const char* text, rapidjson::SizeType length, bool) { return reader_.OnKey(text, length); }
    bool EndObject(rapidjson::SizeType) { return reader_.OnEnd(); }
    bool StartArray() { return reader_.OnStartArray(); }
    bool EndArray(rapidjson::SizeType) { return reader_.OnEnd(); }

private:
    bool Scalar(JsonScalar::Kind kind) {
        JsonScalar v;
        v.kind = kind;
        return reader_.OnScalar(v);
    }
    bool Integer(std::int64_t i) {
        JsonScalar v;
        v.kind = JsonScalar::Kind::Int;
        v.integer = i;
        return reader_.OnScalar(v);
    }

    JsonSaxReader& reader_;
};

} // namespace

namespace json_detail {

std::string NumberText(const JsonScalar& value) {
    char buffer[32];
    std::to_chars_result result{};
    switch (value.kind) {
    case JsonScalar::Kind::Int:
        result = std::to_chars(buffer, buffer + sizeof buffer, value.integer);
        break;
    case JsonScalar::Kind::Uint:
        result = std::to_chars(buffer, buffer + sizeof buffer, value.unsignedInteger);
        break;
    case JsonScalar::Kind::Double:
        result = std::to_chars(buffer, buffer + sizeof buffer, value.number);
        break;
    default:
        return {};
    }
    return std::string(buffer, result.ptr);
}

} // namespace json_detail

const char* JsonScalar::KindName() const {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "a boolean";
    case Kind::Int:
    case Kind::Uint:
        return "an integer";
    case Kind::Double:
        return "a number";
    case Kind::String:
        return "a string";
    }
    return "a value";
}

bool JsonSaxReader::Read(std::string_view text, void* target, const JsonValueOps* ops, std::string* error,
                         JsonReadOptions options) {
    static thread_local JsonSaxReader shared;
    static thread_local bool busy = false;
    if (busy) {
        JsonSaxReader reader;
        if (reader.Parse(text, target, ops, options)) return true;
        if (error) *error = reader.Error();
        return false;
    }
    struct Busy {
        Busy() { busy = true; }
        ~Busy() { busy = false; }
    } guard;
    if (shared.Parse(text, target, ops, options)) return true;
    if (error) *error = shared.Error();
    return false;
}

bool JsonSaxReader::Parse(std::string_view text, void* target, const JsonValueOps* ops,
                          JsonReadOptions options) {
    frames_.clear();
    error_.clear();
    options_ = options;
    rootOps_ = ops;
    rootTarget_ = target;
    // In-situ parsing decodes strings inside our own copy, so no string is copied twice. The copy ends at
    // its terminating zero, so a zero byte inside the text (never valid JSON) would cut it short: refuse it.
    if (std::memchr(text.data(), 0, text.size()) != nullptr) return Fail("the text holds a zero byte");
    buffer_.assign(text.data(), text.size());
    Handler handler(*this);
    rapidjson::Reader reader;
    rapidjson::InsituStringStream stream(buffer_.data());
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseFullPrecisionFlag |
                                rapidjson::kParseValidateEncodingFlag;
    rapidjson::ParseResult result = reader.Parse<kFlags>(stream, handler);
    if (result) return true;
    if (error_.empty()) {
        error_ = std::string(rapidjson::GetParseError_En(result.Code())) + " (at offset " +
                 std::to_string(result.Offset()) + ")";
    }
    return false;
}

const JsonValueOps* JsonSaxReader::NextValue(void*& target) {
    if (frames_.empty()) {
        const JsonValueOps* ops = rootOps_;
        target = rootTarget_;
        rootOps_ = nullptr;
        return ops;
    }
    JsonFrame& frame = frames_.back();
    if (frame.ops->isRecord) {
        if (frame.field < 0) return nullptr;
        const JsonFieldEntry& entry = frame.ops->fields[frame.field];
        target = entry.access(frame.target);
        return entry.ops;
    }
    if (frame.ops->element == nullptr) return nullptr;
    ++frame.index;
    return frame.ops->element(frame, target);
}

bool JsonSaxReader::OnScalar(const JsonScalar& value) {
    // A text that is nothing but null holds no value: no record, list or text is read from it (a reply of
    // "null" is not a record of defaults). Inside a record a null member still keeps the member's value.
    if (frames_.empty() && rootOps_ != nullptr && value.kind == JsonScalar::Kind::Null)
        return TypeError(rootOps_->expected, value.KindName());
    void* target = nullptr;
    const JsonValueOps* ops = NextValue(target);
    if (ops == nullptr) return true;
    if (ops->scalar == nullptr) return TypeError(ops->expected, value.KindName());
    return ops->scalar(*this, target, value);
}

bool JsonSaxReader::OnStartObject() {
    void* target = nullptr;
    const JsonValueOps* ops = NextValue(target);
    if (ops == nullptr) {
        return PushContainer(&kSkip, nullptr);
    }
    if (ops->startObject == nullptr) return TypeError(ops->expected, "an object");
    return ops->startObject(*this, target);
}

bool JsonSaxReader::OnStartArray() {
    void* target = nullptr;
    const JsonValueOps* ops = NextValue(target);
    if (ops == nullptr) {
        return PushContainer(&kSkip, nullptr);
    }
    if (ops->startArray == nullptr) return TypeError(ops->expected, "an array");
    return ops->startArray(*this, target);
}

bool JsonSaxReader::OnKey(const char* name, std::size_t length) {
    JsonFrame& frame = frames_.back();
    if (!frame.ops->isRecord) return true;
    const JsonFieldEntry* fields = frame.ops->fields;
    const std::size_t count = frame.ops->fieldCount;
    // Members usually arrive in declared order, so the one after the last match is tried first.
    std::size_t first = static_cast<std::size_t>(frame.field + 1);
    if (frame.field < 0) first = 0;
    for (std::size_t n = 0; n < count; ++n) {
        std::size_t i = first + n;
        if (i >= count) i -= count;
        if (fields[i].length == length && SameName(fields[i].name, name, length)) {
            frame.field = static_cast<std::ptrdiff_t>(i);
            return true;
        }
    }
    frame.field = -1;
    return true;
}

bool JsonSaxReader::OnEnd() {
    frames_.pop_back();
    return true;
}

bool JsonSaxReader::PushContainer(const JsonContainerOps* ops, void* target) {
    if (frames_.size() >= kMaxDepth) return Fail("nesting deeper than " + std::to_string(kMaxDepth));
    frames_.push_back(JsonFrame{ops, target, -1, 0});
    return true;
}

bool JsonSaxReader::TypeError(const char* expected, const char* got) {
    return Fail(std::string("expected ") + expected + ", got " + got);
}

bool JsonSaxReader::Fail(std::string_view message) {
    std::string path = Path();
    error_ = path.empty() ? std::string(message) : path + ": " + std::string(message);
    return false;
}

std::string JsonSaxReader::Path() const {
    std::string path;
    for (const JsonFrame& frame : frames_) {
        if (frame.ops->isRecord) {
            if (frame.field < 0) break;
            if (!path.empty()) path += '.';
            path += frame.ops->fields[frame.field].name;
        } else if (frame.ops->element != nullptr) {
            if (frame.index == 0) break;
            path += '[' + std::to_string(frame.index - 1) + ']';
        } else {
            break;
        }
    }
    return path;
}

} // namespace engine
