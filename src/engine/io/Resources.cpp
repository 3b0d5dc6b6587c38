// Shipped text resources under the content folder.
#include "engine/io/Resources.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"

namespace engine {

namespace {

struct State {
    std::mutex mutex;
    std::optional<Resources::Path> setRoot;
    std::optional<std::optional<Resources::Path>> found; // searched once
};

State& TheState() {
    static State state;
    return state;
}

std::optional<Resources::Path> Search() {
    std::error_code code;
    Resources::Path program = std::filesystem::read_symlink("/proc/self/exe", code);
    if (code) return std::nullopt;
    for (Resources::Path folder = program.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        Resources::Path candidate = folder / "content";
        if (std::filesystem::is_directory(candidate, code)) return candidate;
        if (folder == folder.root_path()) break;
    }
    return std::nullopt;
}

std::optional<Resources::Path> Locate(std::string_view name) {
    auto relative = FileSystem::NormalRelative(std::string(name));
    if (!relative) return std::nullopt;
    auto root = Resources::ContentRoot();
    if (!root) return std::nullopt;
    Resources::Path base = *root / *relative;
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
    std::lock_guard lock(state.mutex);
    if (state.setRoot) return state.setRoot;
    if (!state.found) state.found = Search();
    return *state.found;
}

void Resources::SetContentRoot(const Path& root) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (root.empty()) {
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
        Log::Error("Resource " + std::string(name) + " unreadable: " + error);
        return text;
    }
    // Text read from a shipped file starts after a byte-order mark, which editors like to add.
    if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
    return text;
}

} // namespace engine
