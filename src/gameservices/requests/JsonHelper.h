// JSON arrays through the one-member wrapper {"Items": [...]}.
#pragma once

#include "engine/serial/JsonRecord.h"
#include "gameservices/requests/IResponseFormatter.h"
#include "gameservices/requests/JsonFormatter.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Extension {

class JsonHelper {
public:
    // Reads "{ \"Items\": " + json + "}" as a reply (REPLY_JSON); text that is not a JSON array of T throws.
    template <class T> static std::vector<T> ArrayFromJson(std::string_view json) {
        std::string error;
        auto items = engine::JsonRecord::ArrayFromJson<T>(json, &error, REPLY_JSON);
        if (!items) throw DeserializeError(error.empty() ? std::string("not a JSON array") : error);
        return std::move(*items);
    }

    // {"Items":[...]}
    template <class T> static std::string ArrayToJsonString(const std::vector<T>& array) {
        return engine::JsonRecord::ArrayToJson(array);
    }
};

} // namespace Vorn::Extension
