// The JSON reader of any plain record: members by name, absent ones at the record's defaults.
#pragma once

#include "engine/serial/JsonRecord.h"
#include "gameservices/requests/IResponseFormatter.h"

#include <string>
#include <string_view>

namespace Vorn {

// How the client reads a JSON reply: a number where the record declares a text is taken as its decimal
// text, as general JSON libraries do, so a back end that sends numeric ids still reads.
inline constexpr engine::JsonReadOptions REPLY_JSON{.numbersAsText = true, .refuseStandIns = false};

template <class T> class JsonFormatter : public IResponseFormatter<T> {
public:
    // Empty bytes give none; text that is not JSON of T (null included) throws.
    std::optional<T> Deserialize(Bytes bytes) override {
        if (bytes.empty()) return std::nullopt;
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::string error;
        std::optional<T> value = engine::JsonRecord::FromJson<T>(text, &error, REPLY_JSON);
        if (!value) throw DeserializeError(error.empty() ? std::string("unreadable JSON") : error);
        return value;
    }
};

} // namespace Vorn
