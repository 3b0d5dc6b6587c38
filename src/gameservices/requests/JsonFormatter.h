// The JSON reader of any plain record: members by name, absent ones at the record's defaults.
#pragma once

#include "engine/serial/JsonRecord.h"
#include "gameservices/requests/IResponseFormatter.h"

#include <string>
#include <string_view>

namespace Vorn {

template <class T> class JsonFormatter : public IResponseFormatter<T> {
public:
    // Empty bytes give none; text that is not JSON of T throws.
    std::optional<T> Deserialize(Bytes bytes) override {
        if (bytes.empty()) return std::nullopt;
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::string error;
        std::optional<T> value = engine::JsonRecord::FromJson<T>(text, &error);
        if (!value) throw DeserializeError(error.empty() ? std::string("unreadable JSON") : error);
        return value;
    }
};

} // namespace Vorn
