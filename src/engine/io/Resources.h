// Shipped text resources: the files under the content folder (design sheets, layouts, translations).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    using Path = std::filesystem::path;

    // "Config/ConfigBuildings", "MAPCONFIG_1", "build_version": the file content/<name>, else
    // content/<name>.txt, else content/<name>.json; none when absent, unreadable, or when the name is
    // absolute or climbs out of the content folder. A leading UTF-8 byte-order mark is dropped.
    static std::optional<std::string> LoadText(std::string_view name);
    static bool Exists(std::string_view name);

    // The content folder: the one set here, else the first "content" folder found in the folder of the
    // running program or one of its parents (so the game, the tests and the tools all find the shipped
    // content in a build tree or next to an installed program). None when there is none.
    static std::optional<Path> ContentRoot();
    // An empty path returns to the search.
    static void SetContentRoot(const Path& root);
};

} // namespace engine
