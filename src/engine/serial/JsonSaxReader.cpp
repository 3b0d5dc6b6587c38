// The streaming half of the plain-record mapper: RapidJSON SAX events routed into typed targets.
#include "engine/serial/JsonSaxReader.h"

#include "engine/serial/JsonRecord.h"
#include "engine/serial/ListLimit.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

// RapidJSON skips white space and copies plain runs of text sixteen bytes at a time where SSE2 is there
// (every x86-64). Its loads are aligned, so they never cross into another page, but they may read up to
// fifteen bytes past the text's end: the parse buffer keeps that many zero bytes after it. Only this file
// parses with it: RapidJSON's other users keep its plain code, which is a different overload, not a
// different definition of the same one.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The few steps every value of a read takes are put in line in RapidJSON's parse loop, which the compiler
// would otherwise leave as calls.
#if defined(__GNUC__)
#define ENGINE_JSON_INLINE [[gnu::always_inline]] inline
#else
#define ENGINE_JSON_INLINE inline
#endif

namespace engine {

namespace {

constexpr std::size_t kBufferTail = 16;

template <class Word> Word Load(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The first eight bytes of a member name met in the parse buffer, as JsonFieldEntry::head holds them: one
// load, the bytes past a shorter name masked off. The buffer ends in kBufferTail zero bytes, so the load
// stays inside it wherever the name lies.
ENGINE_JSON_INLINE std::uint64_t KeyHead(const char* name, std::size_t length) {
    const std::uint64_t word = Load<std::uint64_t>(name);
    if (length >= 8) return word;
    if constexpr (std::endian::native == std::endian::little) {
        return word & ((std::uint64_t{1} << (8 * length)) - 1);
    } else {
        return json_detail::NameHead(name, length);
    }
}

// Members of an unknown name, and everything inside them, are read and dropped.
constexpr JsonContainerOps kSkip{false, nullptr, 0, nullptr, 0, 0};

// An escaped lone low surrogate ("\udd7a") decodes to the three bytes ED A0..BF xx, which are not UTF-8:
// written out again they would change the text, and a reader that checks the encoding would refuse it.
// The input was checked as UTF-8, so such bytes can only come from an escape; each becomes U+FFFD
// (EF BF BD, as long), and read, write, read gives the same text. (A lone high surrogate is refused by the
// parser itself.)
void ReplaceLoneSurrogates(char* text, std::size_t length) {
    // Nearly every text holds no such byte: find the first lead byte at the speed of memchr.
    const void* first = length > 2 ? std::memchr(text, 0xED, length - 2) : nullptr;
    if (first == nullptr) return;
    for (std::size_t i = static_cast<std::size_t>(static_cast<const char*>(first) - text); i + 2 < length;
         ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xED && next >= 0xA0 && next <= 0xBF) {
            text[i] = static_cast<char>(0xEF);
            text[i + 1] = static_cast<char>(0xBF);
            text[i + 2] = static_cast<char>(0xBD);
            i += 2;
        }
    }
}

// What the copy into the parse buffer saw of the text on the way.
struct TextFacts {
    bool zeroByte = false;  // never valid JSON, and it would end the in-situ text early
    bool backslash = false; // a string may hold bytes decoded from an escape
    bool nonAscii = false;  // the text's UTF-8 needs checking
};

// Copies the text into `out` and notes what it holds, in one pass: sixteen bytes at a time where SSE2 is
// there (unaligned loads and stores, each inside the text and the buffer).
TextFacts CopyText(const char* text, std::size_t length, char* out) {
    TextFacts facts;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i backslash = _mm_set1_epi8('\\');
    __m128i zeros = zero, backslashes = zero, high = zero;
    for (; i + 16 <= length; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
        zeros = _mm_or_si128(zeros, _mm_cmpeq_epi8(bytes, zero));
        backslashes = _mm_or_si128(backslashes, _mm_cmpeq_epi8(bytes, backslash));
        high = _mm_or_si128(high, bytes);
    }
    facts.zeroByte = _mm_movemask_epi8(zeros) != 0;
    facts.backslash = _mm_movemask_epi8(backslashes) != 0;
    facts.nonAscii = _mm_movemask_epi8(high) != 0;
#endif
    for (; i < length; ++i) {
        const char c = text[i];
        out[i] = c;
        facts.zeroByte |= c == '\0';
        facts.backslash |= c == '\\';
        facts.nonAscii |= (static_cast<unsigned char>(c) & 0x80) != 0;
    }
    return facts;
}

// Whether the whole text is UTF-8 as RFC 3629 has it (no overlong forms, no surrogates, nothing past
// U+10FFFF), exactly the sequences RapidJSON's own check accepts. Runs of ASCII are taken eight bytes at a
// time.
bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = p + text.size();
    auto continuation = [](unsigned char c, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return c >= lo && c <= hi;
    };
    while (p < end) {
        if (end - p >= 8 &&
            (Load<std::uint64_t>(reinterpret_cast<const char*>(p)) & 0x8080808080808080u) == 0) {
            p += 8;
            continue;
        }
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        std::size_t length = 0;
        unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end - p) < length || !continuation(p[1], lo, hi)) return false;
        for (std::size_t i = 2; i < length; ++i)
            if (!continuation(p[i])) return false;
        p += length;
    }
    return true;
}

// Takes the digits of a number written plainly ("-12", "3.25", at most 18 digits, no exponent) as it goes
// by, so the members need not read its text again. The parser has checked the number's form already.
void ReadPlainNumber(JsonScalar& v) {
    const char* p = v.text.data();
    const char* const end = p + v.text.size();
    if (p != end && *p == '-') {
        v.negative = true;
        ++p;
    }
    std::uint64_t digits = 0;
    int count = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p, ++count)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    int fraction = 0;
    if (p != end && *p == '.') {
        for (++p; p != end && *p >= '0' && *p <= '9'; ++p, ++fraction)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
    if (p != end || count + fraction > 18) return; // an exponent, or too long to be exact here
    v.plain = true;
    v.digits = digits;
    v.fractionDigits = static_cast<std::uint8_t>(fraction);
}

// A whole number of at most eighteen digits ("-12", "1767225600"), the form of nearly every number the
// game saves, read straight into an int member when it fits one. Any other form is left to the member's
// own conversion, which gives the same value for this one (and the message when it does not fit).
ENGINE_JSON_INLINE bool ReadWholeInt(std::string_view text, int& out) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    if (p == end || end - p > 18) return false;
    std::int64_t value = 0;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
        if (digit > 9) return false;
        value = value * 10 + digit;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

// Whether `entry` is named `name` (which lies in the parse buffer, see KeyHead): the first eight bytes as
// one word, then the rest (two overlapping word loads, never past either name, up to sixteen).
ENGINE_JSON_INLINE bool IsNamed(const JsonFieldEntry& entry, const char* name, std::size_t length,
                                std::uint64_t head) {
    if (entry.head != head || entry.length != length) return false;
    if (length <= 8) return true;
    if (length <= 16)
        return Load<std::uint64_t>(entry.name + length - 8) == Load<std::uint64_t>(name + length - 8);
    return std::memcmp(entry.name + 8, name + 8, length - 8) == 0;
}

} // namespace

// The parser's events, in line in its handler: these are most of what a read does.

// Nearly every value is a member of a record: its target is found here, in line, and the rest (elements,
// the root) by NextValue.
ENGINE_JSON_INLINE bool JsonSaxReader::ValueTarget(void*& target, const JsonValueOps*& ops) {
    if (!frames_.empty()) {
        const JsonFrame& frame = frames_.back();
        if (frame.ops->isRecord) {
            if (frame.field < 0) {
                ops = nullptr;
                return true;
            }
            const JsonFieldEntry& entry = frame.ops->fields[frame.field];
            target = entry.access(frame.target);
            ops = entry.ops;
            return true;
        }
    }
    return NextValue(target, ops);
}

// Numbers and strings are most of what a record holds, and most of them go to an int or a std::string
// member: those two are filled here without the call through the member's operations, which do the same.
ENGINE_JSON_INLINE bool JsonSaxReader::OnNumber(std::string_view text) {
    void* target = nullptr;
    const JsonValueOps* ops = nullptr;
    if (!ValueTarget(target, ops)) return false;
    if (ops == nullptr) return true;
    if (ops == &JsonCodec<int>::ops && ReadWholeInt(text, *static_cast<int*>(target))) return true;
    return DeliverNumber(target, ops, text);
}

ENGINE_JSON_INLINE bool JsonSaxReader::OnString(std::string_view text) {
    void* target = nullptr;
    const JsonValueOps* ops = nullptr;
    if (!ValueTarget(target, ops)) return false;
    if (ops == nullptr) return true;
    if (ops == &JsonCodec<std::string>::ops) {
        // A member of a new record or element is empty, and appending to it is the plainer step.
        std::string& member = *static_cast<std::string*>(target);
        if (member.empty()) {
            member.append(text);
        } else {
            member.assign(text);
        }
        return true;
    }
    JsonScalar value;
    value.kind = JsonScalar::Kind::String;
    value.text = text;
    return Deliver(target, ops, value);
}

ENGINE_JSON_INLINE bool JsonSaxReader::OnStartObject() {
    void* target = nullptr;
    const JsonValueOps* ops = nullptr;
    if (!ValueTarget(target, ops)) return false;
    if (ops == nullptr) return PushContainer(&kSkip, nullptr);
    if (ops->startObject == nullptr) return TypeError(ops->expected, "an object");
    return ops->startObject(*this, target);
}

// Members usually arrive in declared order, so the one after the last match is tried first, in line;
// the others are looked for out of line.
ENGINE_JSON_INLINE bool JsonSaxReader::OnKey(const char* name, std::size_t length) {
    JsonFrame& frame = frames_.back();
    const JsonContainerOps& ops = *frame.ops;
    if (!ops.isRecord) return true;
    const std::uint64_t head = KeyHead(name, length);
    const auto next = static_cast<std::size_t>(frame.field + 1); // 0 when none matched yet
    if (next < ops.fieldCount && IsNamed(ops.fields[next], name, length, head)) [[likely]] {
        frame.field = static_cast<std::ptrdiff_t>(next);
        return true;
    }
    return FindField(frame, name, length, head, next);
}

inline bool JsonSaxReader::OnEnd() {
    frames_.pop_back();
    return true;
}

namespace {

class Handler {
public:
    // `escapes`: the text holds a backslash, so a string may hold bytes decoded from an escape.
    Handler(JsonSaxReader& reader, bool escapes)
        : reader_(reader)
        , escapes_(escapes) {}

    bool Null() { return Scalar(JsonScalar::Kind::Null); }
    bool Bool(bool b) {
        JsonScalar v;
        v.kind = JsonScalar::Kind::Bool;
        v.boolean = b;
        return reader_.OnScalar(v);
    }
    // Numbers arrive as their text (the reader's number-as-string mode): RapidJSON's own conversion reads
    // some texts wrongly ("0." and two dozen zeros as 1e31) and crashes on others, so it is never used.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(std::int64_t) { return false; }
    bool Uint64(std::uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        return reader_.OnNumber(std::string_view(text, length));
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        // The text lies decoded in the reader's own buffer (in-situ parsing), so it may be mended in place.
        if (escapes_) ReplaceLoneSurrogates(const_cast<char*>(text), length);
        return reader_.OnString(std::string_view(text, length));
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

    JsonSaxReader& reader_;
    bool escapes_;
};

} // namespace

namespace json_detail {

bool FailNumber(JsonSaxReader& reader, std::string_view text, std::string_view what) {
    std::string message = "number ";
    message.append(text.substr(0, 40));
    if (text.size() > 40) message.append("...");
    message.append(" ").append(what);
    return reader.Fail(message);
}

} // namespace json_detail

const char* JsonScalar::KindName() const {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "a boolean";
    case Kind::Number:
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
    elementBudget_ = ElementBudget::For(text.size());
    // In-situ parsing decodes strings inside our own copy, so no string is copied twice. The copy ends at
    // its terminating zero, so a zero byte inside the text (never valid JSON) would cut it short: refuse it.
    if (capacity_ < text.size() + kBufferTail) {
        capacity_ = std::max(text.size() + kBufferTail, 2 * capacity_);
        buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
    }
    const TextFacts facts = CopyText(text.data(), text.size(), buffer_.get());
    if (facts.zeroByte) return Fail("the text holds a zero byte");
    // What the sixteen-byte loads may read past the text (see above), and the in-situ text's end.
    std::memset(buffer_.get() + text.size(), 0, kBufferTail);
    // Bytes that are not UTF-8 can only come from an escape: a text without a backslash has none to mend.
    Handler handler(*this, facts.backslash);
    rapidjson::Reader reader;
    rapidjson::InsituStringStream stream(buffer_.get());
    // Strings must be UTF-8. RapidJSON checks them code point by code point, which costs about as much as
    // the rest of the parse; a text that is UTF-8 throughout (every text the game writes) is checked here in
    // one quick pass (none when it is all ASCII) and parsed unchecked. Any other text is parsed with
    // RapidJSON's check, which fails it where and as it always has.
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::ParseResult result =
        !facts.nonAscii || IsUtf8(text)
            ? reader.Parse<kFlags>(stream, handler)
            : reader.Parse<kFlags | rapidjson::kParseValidateEncodingFlag>(stream, handler);
    if (result) return true;
    if (error_.empty()) {
        error_ = std::string(rapidjson::GetParseError_En(result.Code())) + " (at offset " +
                 std::to_string(result.Offset()) + ")";
    }
    return false;
}

bool JsonSaxReader::NextValue(void*& target, const JsonValueOps*& ops) {
    ops = nullptr;
    if (frames_.empty()) {
        ops = rootOps_;
        target = rootTarget_;
        rootOps_ = nullptr;
        return true;
    }
    JsonFrame& frame = frames_.back();
    if (frame.ops->isRecord) {
        if (frame.field < 0) return true;
        const JsonFieldEntry& entry = frame.ops->fields[frame.field];
        target = entry.access(frame.target);
        ops = entry.ops;
        return true;
    }
    if (frame.ops->element == nullptr) return true;
    // Each element costs a few bytes of text but a whole T in memory: the list's cap keeps a short text of
    // many "{}" from allocating gigabytes.
    ++frame.index; // from here the path names the element that begins
    if (frame.index > frame.ops->maxElements)
        return Fail("more than " + std::to_string(frame.ops->maxElements) +
                    " elements, the most this list holds");
    if (frame.ops->elementSize > elementBudget_)
        return Fail("the lists hold more elements than a text of this size can need");
    elementBudget_ -= frame.ops->elementSize;
    ops = frame.ops->element(frame, target);
    return true;
}

bool JsonSaxReader::OnScalar(const JsonScalar& value) {
    // A text that is nothing but null holds no value: no record, list or text is read from it (a reply of
    // "null" is not a record of defaults). Inside a record a null member still keeps the member's value.
    if (frames_.empty() && rootOps_ != nullptr && value.kind == JsonScalar::Kind::Null)
        return TypeError(rootOps_->expected, value.KindName());
    void* target = nullptr;
    const JsonValueOps* ops = nullptr;
    if (!ValueTarget(target, ops)) return false;
    if (ops == nullptr) return true;
    return Deliver(target, ops, value);
}

bool JsonSaxReader::DeliverNumber(void* target, const JsonValueOps* ops, std::string_view text) {
    JsonScalar value;
    value.kind = JsonScalar::Kind::Number;
    value.text = text;
    ReadPlainNumber(value);
    return Deliver(target, ops, value);
}

bool JsonSaxReader::Deliver(void* target, const JsonValueOps* ops, const JsonScalar& value) {
    if (ops->scalar == nullptr) return TypeError(ops->expected, value.KindName());
    return ops->scalar(*this, target, value);
}

bool JsonSaxReader::OnStartArray() {
    void* target = nullptr;
    const JsonValueOps* ops = nullptr;
    if (!ValueTarget(target, ops)) return false;
    if (ops == nullptr) return PushContainer(&kSkip, nullptr);
    if (ops->startArray == nullptr) return TypeError(ops->expected, "an array");
    return ops->startArray(*this, target);
}

bool JsonSaxReader::FindField(JsonFrame& frame, const char* name, std::size_t length, std::uint64_t head,
                              std::size_t tried) {
    const JsonContainerOps& ops = *frame.ops;
    // From the one after the member tried, round to it.
    const std::size_t count = ops.fieldCount;
    const std::size_t first = tried < count ? tried + 1 : 0;
    for (std::size_t n = 0; n < count; ++n) {
        std::size_t i = first + n;
        if (i >= count) i -= count;
        if (i != tried && IsNamed(ops.fields[i], name, length, head)) {
            frame.field = static_cast<std::ptrdiff_t>(i);
            return true;
        }
    }
    frame.field = -1; // unknown: its value is skipped
    return true;
}

bool JsonSaxReader::PushContainer(const JsonContainerOps* ops, void* target) {
    if (frames_.size() >= kMaxDepth) [[unlikely]]
        return Fail("nesting deeper than " + std::to_string(kMaxDepth));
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
