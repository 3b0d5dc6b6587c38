// Shipped text resources under the content folder.
#include "engine/io/Resources.h"

#include <cstdlib>
#include <mutex>

#include "BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"

namespace engine {

namespace {

// Maps resource names to files under one content folder and reads them as text. LoadText and
// Exists both go through Locate, which asks ContentRoot for the folder and then tries the name
// with three endings. ContentRoot prefers a folder given to SetContentRoot and otherwise runs
// FindContentRoot, keeping its answer in the one State behind the mutex. FindContentRoot itself
// touches none of that state, so it can be called separately to learn which places were tried.
struct State {
    std::mutex mutex;
    std::optional<Resources::Path> setRoot;
    // The outer optional tells whether the search has run, the inner one whether it found a
    // folder, so a failed search is remembered too and not repeated.
    std::optional<std::optional<Resources::Path>> found; // looked for once
};

State& TheState() {
    static State state;
    return state;
}

bool IsFolder(const Resources::Path& path) {
    std::error_code code;
    return !path.empty() && std::filesystem::is_directory(path, code);
}

Resources::Path Absolute(const Resources::Path& path) {
    std::error_code code;
    Resources::Path full = std::filesystem::absolute(path, code);
    return (code ? path : full).lexically_normal();
}

Resources::Place Look(std::string how, const Resources::Path& path) {
    // An empty path stays empty, so that IsFolder rejects it instead of it being resolved against
    // the current folder.
    Resources::Place place{std::move(how), path.empty() ? path : Absolute(path), false};
    place.folder = IsFolder(place.path);
    return place;
}

// The install prefix of a program in <prefix>/<bin folder>; empty when the program is elsewhere.
Resources::Path InstallPrefix(const Resources::Path& programFolder) {
    Resources::Path prefix = programFolder;
    Resources::Path bin = buildsettings::INSTALL_BIN_DIR;
    std::vector<Resources::Path> parts(bin.begin(), bin.end());
    // Compares the bin folder's parts from the last to the first, stripping one from the program's
    // folder each time. With "a/bin" and "/opt/a/bin", "bin" and then "a" match and "/opt" is
    // left.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (prefix.filename() != *part) return {};
        prefix = prefix.parent_path();
    }
    return prefix;
}

} // namespace

std::string Resources::Search::Describe() const {
    std::string text;
    for (const Place& place : looked) {
        text += "  " + place.how + ": " + place.path.string() + (place.folder ? "" : " (not there)") + "\n";
    }
    return text;
}

Resources::Search Resources::FindContentRoot(const std::optional<Path>& chosen) {
    Search search;
    auto take = [&search](Place place) {
        const bool found = place.folder;
        // The root is set only for a folder that exists, but the place is recorded either way so
        // that Describe can list the failures.
        if (found) search.root = place.path;
        search.looked.push_back(std::move(place));
        return found;
    };
    if (chosen) {
        take(Look("--content-dir", *chosen));
        return search;
    }
    // A variable that is set but empty counts as not set.
    if (const char* named = std::getenv("ISLAND_CONTENT_DIR"); named && *named) {
        take(Look("ISLAND_CONTENT_DIR", named));
        return search;
    }
    std::error_code code;
    const Path program = std::filesystem::read_symlink("/proc/self/exe", code);
    // When the link cannot be read the folder is empty, which makes InstallPrefix give nothing and
    // skips the walk upwards below.
    const Path programFolder = code ? Path() : program.parent_path();
    const Path installed = buildsettings::INSTALL_CONTENT_DIR;
    if (installed.is_absolute()) {
        if (take(Look("installed location", installed))) return search;
    } else if (const Path prefix = InstallPrefix(programFolder); !prefix.empty()) {
        if (take(Look("installed beside the program", prefix / installed))) return search;
    }
    if (take(Look("source tree", buildsettings::SOURCE_CONTENT_DIR))) return search;
    for (Path folder = programFolder; !folder.empty(); folder = folder.parent_path()) {
        if (IsFolder(folder / "content")) {
            take(Look("above the program", folder / "content"));
            return search;
        }
        // The parent of the root folder is the root itself, so without this break the walk would
        // not end.
        if (folder == folder.root_path()) break;
    }
    search.looked.push_back(Place{"a \"content\" folder in the program's folder or above",
                                  programFolder.empty() ? Path("(program unknown)") : programFolder, false});
    return search;
}

namespace {

std::optional<Resources::Path> Locate(std::string_view name) {
    auto relative = FileSystem::NormalRelative(std::string(name));
    if (!relative) return std::nullopt;
    auto root = Resources::ContentRoot();
    if (!root) return std::nullopt;
    Resources::Path base = *root / *relative;
    // The bare name is tried first and wins over the same name with an ending. The ending is
    // appended, not substituted, so "v1.2" becomes "v1.2.txt".
    for (const char* ending : {"", ".txt", ".json"}) {
        Resources::Path candidate = base;
        candidate += ending;
        if (FileSystem::Instance().Exists(candidate)) return candidate;
    }
    return std::nullopt;
}

} // namespace

std::optional<Resources::Path> Resources::ContentRoot() {
    State& state = TheState();
    // Held during the search as well, so two threads cannot both run it. FindContentRoot must
    // therefore not call back into ContentRoot: the mutex is not recursive.
    std::lock_guard lock(state.mutex);
    if (state.setRoot) return state.setRoot;
    if (!state.found) state.found = FindContentRoot().root;
    return *state.found;
}

void Resources::SetContentRoot(const Path& root) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (root.empty()) {
        // Only the override goes; an answer already found by the search is used again without a
        // new search.
        state.setRoot.reset();
    } else {
        state.setRoot = std::filesystem::absolute(root).lexically_normal();
    }
}

bool Resources::Exists(std::string_view name) {
    return Locate(name).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto path = Locate(name);
    if (!path) return std::nullopt;
    std::string error;
    auto text = FileSystem::Instance().ReadAll(*path, error);
    if (!text) {
        // A missing resource returns quietly above; only one that exists but cannot be read is
        // logged.
        Log::Error("Resource " + std::string(name) + " unreadable: " + error);
        return text;
    }
    // Text read from a shipped file starts after a byte-order mark, which editors like to add.
    if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
    return text;
}

} // namespace engine
