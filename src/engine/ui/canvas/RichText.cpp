// Rich-text parsing: find the tags, pair them up, then cut the text into runs of one style each.
#include "engine/ui/canvas/RichText.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {

// Turns marked-up text into runs of one style each. FindTags scans for '<', lets ReadTag check
// each candidate, and keeps the tags that pair up; Parse then walks those in text order, cutting
// the text between them and tracking the current style with stacks and counters. Whatever is not a
// kept tag stays in the output as ordinary characters. StripTags reuses Parse and joins the
// pieces.
enum class Kind { Bold, Italic, Color, Size };

// `color` and `size` are filled in only for opening tags of those kinds; a closing tag just ends
// the latest value.
struct Tag {
    std::size_t begin = 0; // offset of '<'
    std::size_t end = 0;   // one past '>'
    Kind kind = Kind::Bold;
    bool closing = false;
    Color color;
    float size = 0;
    bool matched = false;
};

// Changes ASCII letters only, so the result does not depend on the locale and UTF-8 bytes pass
// through untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Removes one pair of matching quotes. A lone quote or a mismatched pair is left in, and the value
// then fails to parse.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\''))) {
        v = v.substr(1, v.size() - 2);
    }
    return v;
}

// Reads the tag whose '<' is at `at`, or returns none. For "<size=20>" at 0, `close` is 8, the
// body is "size=20" and `end` is 9.
std::optional<Tag> ReadTag(std::string_view text, std::size_t at) {
    const std::size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view body = text.substr(at + 1, close - at - 1);
    // A second '<' means the '>' belongs to a later tag. In "1 < 2 <b>x</b>" the first '<' is
    // refused here, and FindTags goes on to find "<b>" by itself.
    if (body.empty() || body.find('<') != std::string_view::npos) return std::nullopt;
    Tag tag;
    tag.begin = at;
    tag.end = close + 1;
    std::string_view name = body;
    std::string_view value;
    // A closing tag is not split at '=', so "</color=red>" has the unknown name "color=red" and
    // stays as text.
    if (body.front() == '/') {
        tag.closing = true;
        name = body.substr(1);
    } else if (const auto eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = Unquote(body.substr(eq + 1));
    }
    const std::string n = Lower(name);
    if (n == "b") {
        tag.kind = Kind::Bold;
        // The length check catches "<b=>", whose value is empty although the body is more than the
        // name.
        if (!value.empty() || (!tag.closing && body.size() != 1)) return std::nullopt;
    } else if (n == "i") {
        tag.kind = Kind::Italic;
        if (!value.empty() || (!tag.closing && body.size() != 1)) return std::nullopt;
    } else if (n == "color") {
        tag.kind = Kind::Color;
        if (!tag.closing) {
            const auto c = RichText::ParseColor(value);
            if (!c) return std::nullopt;
            tag.color = *c;
        }
    } else if (n == "size") {
        tag.kind = Kind::Size;
        if (!tag.closing) {
            float v = 0;
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            // The whole value must be a number, so "20px" is refused; `!(v > 0)` also refuses NaN,
            // which from_chars can read.
            if (ec != std::errc() || ptr != value.data() + value.size() || !(v > 0)) return std::nullopt;
            tag.size = v;
        }
    } else {
        return std::nullopt;
    }
    return tag;
}

std::vector<Tag> FindTags(std::string_view text) {
    std::vector<Tag> tags;
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        if (auto tag = ReadTag(text, i)) {
            tags.push_back(*tag);
            // The loop searches from i + 1, which is then the first character after '>'.
            i = tag->end - 1;
        }
    }
    // A closing tag pairs with the latest open tag of its kind that is still unpaired.
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (!tags[k].closing) {
            open.push_back(k);
            continue;
        }
        // Tags of other kinds are skipped, so pairs may cross: in "<b><i>x</b></i>" the "</b>"
        // passes over the open italic and both pairs match.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (tags[*it].kind == tags[k].kind) {
                tags[*it].matched = true;
                tags[k].matched = true;
                // A reverse iterator's base() is one element further on, so stepping once first
                // gives the element `it` refers to.
                open.erase(std::next(it).base());
                break;
            }
        }
    }
    // Parse cuts out every tag in this list, so dropping the unpaired ones is what keeps them
    // visible.
    std::erase_if(tags, [](const Tag& t) { return !t.matched; });
    return tags;
}

} // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') return Color::FromHex(value);
    struct Named {
        const char* name;
        uint32_t rgb;
    };
    static constexpr Named kNames[] = {
        {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
        {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
        {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
        {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
    };
    const std::string n = Lower(value);
    for (const auto& named : kNames) {
        if (n == named.name) {
            // Each cast keeps the low byte: 0xffa500 gives 255, 165 and 0.
            return Color::FromBytes(static_cast<uint8_t>(named.rgb >> 16),
                                    static_cast<uint8_t>(named.rgb >> 8), static_cast<uint8_t>(named.rgb));
        }
    }
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color color, float size, bool bold, bool italic) {
    const std::vector<Tag> tags = FindTags(text);
    std::vector<TextRun> runs;
    // The bottom entry is the caller's style and is not popped, so back() is valid throughout.
    std::vector<Color> colors{color};
    std::vector<float> sizes{size};
    // Counters rather than flags let tags nest: with a bold base, "<b>x</b>" goes from 1 to 2 and
    // back to 1, and the text after it is still bold.
    int bolds = bold ? 1 : 0, italics = italic ? 1 : 0;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        TextRun style{"", colors.back(), sizes.back(), bolds > 0, italics > 0};
        // Neighbours of equal style are joined, so "a<b></b>b" gives the single run "ab".
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.color == style.color && last.size == style.size && last.bold == style.bold &&
                last.italic == style.italic) {
                last.text.append(piece);
                return;
            }
        }
        style.text = std::string(piece);
        runs.push_back(std::move(style));
    };
    std::size_t pos = 0;
    for (const Tag& tag : tags) {
        append(text.substr(pos, tag.begin - pos));
        pos = tag.end;
        switch (tag.kind) {
        case Kind::Bold:
            bolds += tag.closing ? -1 : 1;
            break;
        case Kind::Italic:
            italics += tag.closing ? -1 : 1;
            break;
        case Kind::Color:
            if (tag.closing) {
                if (colors.size() > 1) colors.pop_back();
            } else {
                colors.push_back(tag.color);
            }
            break;
        case Kind::Size:
            if (tag.closing) {
                if (sizes.size() > 1) sizes.pop_back();
            } else {
                sizes.push_back(tag.size);
            }
            break;
        }
    }
    // The rest after the last tag, or the whole text when there are no tags; empty text gives no
    // runs.
    append(text.substr(pos));
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const auto& run : Parse(text, Color::white(), 1, false, false))
        out += run.text;
    return out;
}

} // namespace engine
