// Rich-text markup of interface texts: <b>, <i>, <color=...> and <size=...> into styled runs.
#pragma once

#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    float size = 14;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

struct RichText {
    // Tags apply only in matched pairs (<b>...</b>); a tag that is malformed, unknown or never closed
    // stays in the text as written, so a stray '<' in a translation shows instead of vanishing.
    // Colours: "#RRGGBB", "#RRGGBBAA" or a name (red, green, blue, yellow, white, black, grey, orange...),
    // optionally in quotes. Sizes are positive numbers.
    static std::vector<TextRun> Parse(std::string_view text, Color color, float size, bool bold, bool italic);
    // The text as it reads on screen.
    static std::string StripTags(std::string_view text);
    static std::optional<Color> ParseColor(std::string_view value);
};

} // namespace engine
