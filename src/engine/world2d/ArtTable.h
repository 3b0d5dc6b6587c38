// The table of drawn pictures: which vector file draws each sprite address, and which addresses share a
// picture with another (aliases). Read from "Art/art.json" under the content folder:
//
//   {"pictures": {"Minerals/r_101.png": "minerals/tree_1.svg",
//                 "UI/frame.png": {"file": "ui/frame.svg", "border": [30, 30, 30, 30],
//                                  "pivotX": 0.5, "pivotY": 0, "pixelsPerUnit": 100}},
//    "aliases": {"Buildings/b_02.png": "Buildings/b_02x1.png"}}
//
// Files are relative to the "Art" folder. A border (left, bottom, right, top, in the picture's own pixels)
// marks the edges that keep their size when an interface image stretches the picture. An alias names
// another address, which may itself be an alias; chains end at a picture.
#pragma once

#include "engine/math/RectOffset.h"
#include "engine/math/Vector2.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ArtTable {
public:
    static constexpr const char* kPath = "Art/art.json";
    static constexpr const char* kFolder = "Art/";
    static constexpr int kMaxAliasSteps = 16;

    struct Picture {
        std::string file; // under the "Art" folder
        Vector2 pivot{0.5f, 0.5f};
        RectOffset border;
        float pixelsPerUnit = 100;
    };

    // None (with the reason) for text that is not a table, an entry without a file, or aliases that go
    // round in a circle or end nowhere.
    static std::optional<ArtTable> Parse(std::string_view text, std::string& error);

    // The address an alias chain ends at (the address itself when it is no alias).
    const std::string& Resolve(const std::string& address) const;
    // The picture drawing an address, after its aliases; none when the table has no art for it.
    const Picture* Find(const std::string& address) const;
    bool IsAlias(const std::string& address) const { return aliases_.contains(address); }

    const std::map<std::string, Picture, std::less<>>& pictures() const { return pictures_; }
    const std::map<std::string, std::string, std::less<>>& aliases() const { return aliases_; }

    // The drawn size of an SVG document in pixels: its root's width and height (plain numbers or "px"),
    // else its view box. None when neither is there or they are not positive.
    static std::optional<Vector2> SvgSize(std::string_view svg);

private:
    std::map<std::string, Picture, std::less<>> pictures_;
    std::map<std::string, std::string, std::less<>> aliases_;
};

} // namespace engine
