// JSON arrays through the one-member wrapper {"Items": [...]}, as every design sheet is read.
#pragma once

#include "engine/serial/JsonRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class JsonHelper {
public:
    template <class T> using Wrapper = engine::JsonItems<T>;

    // Reads a bare JSON array as the member Items of an object; none when the text is not such an array.
    template <class T>
    static std::optional<std::vector<T>> ArrayFromJson(std::string_view json, std::string* error = nullptr,
                                                       engine::JsonReadOptions options = {}) {
        return engine::JsonRecord::ArrayFromJson<T>(json, error, options);
    }

    // Reads text that already has the form {"Items": [...]}.
    template <class T>
    static std::optional<std::vector<T>> FromJsonString(std::string_view json, std::string* error = nullptr) {
        return engine::JsonRecord::ItemsFromJson<T>(json, error);
    }

    template <class T>
    static std::string ArrayToJsonString(const std::vector<T>& array, bool prettyPrint = false) {
        std::string compact = engine::JsonRecord::ArrayToJson(array);
        if (!prettyPrint) return compact;
        return Indented(compact);
    }

private:
    // The same JSON, four spaces a level; in the .cpp, which alone needs nlohmann-json's full header.
    static std::string Indented(const std::string& compact);
};

} // namespace game
