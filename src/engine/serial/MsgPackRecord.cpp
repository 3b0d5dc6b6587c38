// MessagePack array-form records: decoding with a depth limit, and read errors with their path.
#include "engine/serial/MsgPackRecord.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Builds the value like nlohmann's own DOM builder, but stops at kMaxDepth: the decoder recurses once per
// nesting level, so a hostile body of nested arrays would otherwise exhaust the stack.
class DepthLimitedBuilder {
public:
    // Binds the DOM builder to `root`, which must outlive this object. The `false` stops
    // nlohmann's builder from throwing on parse errors.
    explicit DepthLimitedBuilder(Json& root)
        : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    // The depth check comes first, so a container past the limit is never opened in the DOM; the
    // false result ends the parse.
    bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
    bool key(Json::string_t& v) { return dom_.key(v); }
    bool end_object() {
        // Undoes the increment made in Deeper(), so depth_ counts the containers open now: a
        // thousand sibling arrays still count as one level.
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        error_ = ex.what();
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    // Counts one more open container. The 500th nested level still passes; the 501st sets the
    // error.
    bool Deeper() {
        if (++depth_ <= MsgPackRecord::kMaxDepth) return true;
        error_ = "nesting deeper than " + std::to_string(MsgPackRecord::kMaxDepth);
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::size_t depth_ = 0;
    std::string error_;
};

} // namespace

// Failing codecs return without calling Leave(), so path_ still leads to the bad value here. Steps
// "parameters", 1, "value" give "parameters[1].value: " and the message. The result is false so
// that callers can return it directly.
bool MsgPackReadContext::Fail(std::string message) {
    std::string path;
    for (const Step& step : path_) {
        if (step.name) {
            if (!path.empty()) path += '.';
            path += step.name;
        } else {
            path += '[' + std::to_string(step.index) + ']';
        }
    }
    error_ = path.empty() ? std::move(message) : path + ": " + message;
    return false;
}

bool MsgPackReadContext::TakeElements(std::size_t count, std::size_t limit, std::size_t size) {
    if (count > limit)
        return Fail(std::to_string(count) + " elements, more than the " + std::to_string(limit) +
                    " this list holds");
    // Dividing keeps `count * size` from overflowing. With 16777216 bytes left and 32-byte
    // elements, 524288 elements still fit.
    if (count > elementBudget_ / size)
        return Fail("the lists hold more elements than bytes of this size can need");
    // Taken room is not given back, so nested and sibling lists draw on one shared budget.
    elementBudget_ -= count * size;
    return true;
}

bool MsgPackReadContext::TypeError(const char* expected, const nlohmann::json& got) {
    return Fail(std::string("expected ") + expected + ", got " + got.type_name());
}

bool MsgPackRecord::Decode(std::span<const std::uint8_t> bytes, nlohmann::json& out, std::string* error) {
    Json decoded;
    DepthLimitedBuilder builder(decoded);
    bool ok = false;
    try {
        // The final `true` is strict mode: bytes left after the first value fail the read. The
        // library can still throw, for example on an impossible container size, hence the catch.
        ok = Json::sax_parse(bytes.begin(), bytes.end(), &builder, Json::input_format_t::msgpack, true);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    if (!ok) {
        if (error) *error = builder.Error().empty() ? "unreadable MessagePack" : builder.Error();
        return false;
    }
    // Reached only on success; a failed decode leaves `out` untouched.
    out = std::move(decoded);
    return true;
}

} // namespace engine
