// The art table's reading and look-ups, and the size of an SVG document from its root element.
#include "engine/world2d/ArtTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace engine {

namespace {
using nlohmann::json;

// Reads a JSON table of pictures and aliases and answers look-ups by address; apart from that, it
// reads a size from SVG text. Parse checks everything up front, including that each alias chain
// ends at a picture, and on the first bad entry returns nothing with a message in error. Resolve
// and Find depend on those checks and report no errors of their own. SvgSize needs no table: it
// cuts out the root tag and scans it as text with Attribute and Pixels.
float Number(const json& object, const char* key, float fallback) {
    auto it = object.find(key);
    // A value of the wrong type counts as absent: a pixelsPerUnit written as a quoted "50" reads
    // as the fallback 100.
    if (it == object.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of attribute `name` inside one element's tag text; none when absent.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !IsSpace(tag[at - 1])) continue; // "stroke-width" is no "width"
        std::size_t i = at + name.size();
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        // The name can also turn up inside another attribute's value, so a match without an equals
        // sign is passed over and the search goes on.
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const char quote = tag[i];
        const std::size_t end = tag.find(quote, i + 1);
        // Without a closing quote the rest of the tag cannot be split into attributes, so the
        // search ends here.
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// A length in pixels: a number, optionally followed by "px". Percentages and other units give none.
std::optional<float> Pixels(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    // "24px" leaves "24". "50%" keeps its sign and fails below, since the number must use up the
    // whole text.
    if (text.ends_with("px")) text.remove_suffix(2);
    float v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also accepts "inf" and "nan", so both are ruled out here along with zero and
    // negative lengths.
    if (ec != std::errc() || end != text.data() + text.size() || !(v > 0) || !std::isfinite(v))
        return std::nullopt;
    return v;
}
} // namespace

std::optional<ArtTable> ArtTable::Parse(std::string_view text, std::string& error) {
    // The false argument turns parse exceptions off: malformed text gives a discarded value, which
    // is not an object and is caught by the next test.
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    ArtTable table;
    // A missing section is accepted and leaves its part of the table empty.
    if (auto it = root.find("pictures"); it != root.end()) {
        if (!it->is_object()) {
            error = "\"pictures\" is not an object";
            return std::nullopt;
        }
        for (const auto& [address, value] : it->items()) {
            Picture picture;
            if (value.is_string()) {
                // The short form gives only the file; the other fields keep the defaults of
                // Picture. An entry in neither form leaves the file empty and is refused below.
                picture.file = value.get<std::string>();
            } else if (value.is_object() && value.contains("file") && value["file"].is_string()) {
                picture.file = value["file"].get<std::string>();
                picture.pivot = {Number(value, "pivotX", 0.5f), Number(value, "pivotY", 0.5f)};
                picture.pixelsPerUnit = Number(value, "pixelsPerUnit", 100);
                if (auto b = value.find("border"); b != value.end()) {
                    if (!b->is_array() || b->size() != 4 ||
                        !std::all_of(b->begin(), b->end(),
                                     [](const json& n) { return n.is_number() && n.get<double>() >= 0; })) {
                        error = "picture " + address + ": border is not four lengths";
                        return std::nullopt;
                    }
                    // The order changes on the way in: [1, 2, 3, 4] in the file is stored as 1, 3,
                    // 4, 2.
                    picture.border = {(*b)[0].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>(),
                                      (*b)[1].get<float>()};
                }
            }
            // The empty test must come first, because front() on an empty string is undefined. Two
            // dots are refused anywhere in the name, so "a..b.png" fails too.
            if (picture.file.empty() || picture.file.find("..") != std::string::npos ||
                picture.file.front() == '/') {
                error = "picture " + address + " names no file inside the art folder";
                return std::nullopt;
            }
            // Zero and negative values are replaced rather than refused, so the stored scale is
            // above zero.
            if (!(picture.pixelsPerUnit > 0)) picture.pixelsPerUnit = 100;
            table.pictures_.emplace(address, std::move(picture));
        }
    }
    if (auto it = root.find("aliases"); it != root.end()) {
        if (!it->is_object()) {
            error = "\"aliases\" is not an object";
            return std::nullopt;
        }
        for (const auto& [address, target] : it->items()) {
            if (!target.is_string() || target.get<std::string>().empty()) {
                error = "alias " + address + " names no address";
                return std::nullopt;
            }
            // Resolve looks at aliases first, so a picture under the same address could not be
            // reached.
            if (table.pictures_.contains(address)) {
                error = "address " + address + " is both a picture and an alias";
                return std::nullopt;
            }
            table.aliases_.emplace(address, target.get<std::string>());
        }
    }
    // Follows each alias to its end. For a to b to a, seen starts with a, then takes b, and the
    // second insert of a fails.
    for (const auto& [address, target] : table.aliases_) {
        std::set<std::string_view> seen{address};
        std::string_view at = target;
        for (auto next = table.aliases_.find(at); next != table.aliases_.end();
             next = table.aliases_.find(at)) {
            // The starting alias counts in seen, so the longest chain accepted has kMaxAliasSteps
            // hops, which is just as many as Resolve follows.
            if (!seen.insert(at).second || seen.size() > kMaxAliasSteps) {
                error = "alias " + address + " goes round in a circle";
                return std::nullopt;
            }
            at = next->second;
        }
        if (!table.pictures_.contains(at)) {
            error = "alias " + address + " ends at " + std::string(at) + ", which has no picture";
            return std::nullopt;
        }
    }
    return table;
}

// An address that is no alias comes back as the same reference that was passed in, so the result
// must not outlive the argument. Otherwise it refers to a string inside the table.
const std::string& ArtTable::Resolve(const std::string& address) const {
    const std::string* at = &address;
    // Parse checked that every chain ends at a picture within the step limit.
    for (int step = 0; step < kMaxAliasSteps; ++step) {
        auto it = aliases_.find(*at);
        if (it == aliases_.end()) break;
        at = &it->second;
    }
    return *at;
}

const ArtTable::Picture* ArtTable::Find(const std::string& address) const {
    auto it = pictures_.find(Resolve(address));
    // The pointer refers into the table and is only good while the table keeps that entry.
    return it == pictures_.end() ? nullptr : &it->second;
}

std::optional<Vector2> ArtTable::SvgSize(std::string_view svg) {
    std::size_t open = svg.find("<svg");
    // Skips longer tag names that merely begin with the same letters.
    while (open != std::string_view::npos && open + 4 < svg.size() && !IsSpace(svg[open + 4]) &&
           svg[open + 4] != '>')
        open = svg.find("<svg", open + 1);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(open, close - open);
    const auto width = Attribute(tag, "width"), height = Attribute(tag, "height");
    if (width && height) {
        const auto w = Pixels(*width), h = Pixels(*height);
        // Both lengths must be usable; one alone falls through to the viewBox, as do percentages.
        // With width and height "100%" and viewBox "0 0 24 48", the size is 24 by 48.
        if (w && h) return Vector2(*w, *h);
    }
    const auto box = Attribute(tag, "viewBox");
    if (!box) return std::nullopt;
    float v[4] = {};
    const char* p = box->data();
    const char* end = box->data() + box->size();
    for (float& n : v) {
        // Numbers may be separated by spaces, commas or both.
        while (p < end && (IsSpace(*p) || *p == ','))
            ++p;
        const auto [next, ec] = std::from_chars(p, end, n);
        if (ec != std::errc()) return std::nullopt;
        p = next;
    }
    // Only the third and fourth numbers are the size; the first two are the origin and may be zero
    // or negative.
    if (!(v[2] > 0 && v[3] > 0) || !std::isfinite(v[2]) || !std::isfinite(v[3])) return std::nullopt;
    return Vector2(v[2], v[3]);
}

} // namespace engine
