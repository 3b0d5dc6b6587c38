// Shipped text resources: the files under the content folder (design sheets, layouts, translations).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    using Path = std::filesystem::path;

    // "Config/ConfigBuildings", "MAPCONFIG_1", "build_version": the file content/<name>, else
    // content/<name>.txt, else content/<name>.json; none when absent, unreadable, or when the name is
    // absolute or climbs out of the content folder. A leading UTF-8 byte-order mark is dropped.
    static std::optional<std::string> LoadText(std::string_view name);
    static bool Exists(std::string_view name);

    // One place the content folder was looked for: how it was named and whether a folder is there.
    struct Place {
        std::string how; // "--content-dir", "ISLAND_CONTENT_DIR", "installed beside the program", ...
        Path path;
        bool folder = false;
    };
    // Where the content folder was looked for, in order, and the one chosen (none when none is there).
    struct Search {
        std::optional<Path> root;
        std::vector<Place> looked;
        // One line per place, indented, for a message that says every place that was tried.
        std::string Describe() const;
    };
    // The content folder of a run, looked for in this order:
    //   1. `chosen` (a program's --content-dir), when given;
    //   2. the environment variable ISLAND_CONTENT_DIR, when set;
    //   3. the installed location beside the program (<prefix>/share/island/content for <prefix>/bin);
    //   4. the source tree's content folder, as the build was configured;
    //   5. the first "content" folder in the program's folder or one of its parents.
    // A folder named by the option or the variable is the only place looked: a wrong one is an error to
    // report, never a reason to play with some other content.
    static Search FindContentRoot(const std::optional<Path>& chosen = std::nullopt);

    // The content folder: the one set here, else the one FindContentRoot() finds (looked for once).
    // None when there is none.
    static std::optional<Path> ContentRoot();
    // An empty path returns to the search.
    static void SetContentRoot(const Path& root);
};

} // namespace engine
