// The "|"-joined texts in which the ranking back end sends rank bands and board rows.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Events {

class RowText {
public:
    // Every part between the separators, empty ones included: "a||b" has three parts.
    static std::vector<std::string> Split(std::string_view text) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t bar = text.find('|', start);
            if (bar == std::string_view::npos) {
                parts.emplace_back(text.substr(start));
                return parts;
            }
            parts.emplace_back(text.substr(start, bar - start));
            start = bar + 1;
        }
    }

    // Fewer parts than the form needs is a malformed reply: the conversion fails, and the request task
    // reports it through the error callback.
    static void Require(const std::vector<std::string>& parts, std::size_t count, std::string_view what,
                        std::string_view text) {
        if (parts.size() >= count) return;
        throw std::out_of_range(std::string(what) + " \"" + std::string(text) + "\" has " +
                                std::to_string(parts.size()) + " parts, at least " + std::to_string(count) +
                                " expected");
    }
};

} // namespace Vorn::Events
