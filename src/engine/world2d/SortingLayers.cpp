// The sorting-layer table, shared by every engine like other project setup.
#include "engine/world2d/SortingLayers.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace engine {

namespace {
// Keeps one process-wide list of layer names and turns a name into its position, which sort keys
// compare as a number. The public functions take the mutex around their use of the table; Find
// takes no lock itself, so a caller that passes the table's names must already hold it. Define
// keeps "Default" in the list, and IndexOf relies on that for its fallback.
struct LayerTable {
    std::mutex mutex;
    std::vector<std::string> names{"Background", "Default", "Midground", "Foreground", "UI"};
    std::set<std::string, std::less<>> warned;
};
LayerTable& Table() {
    static LayerTable table;
    return table;
}
int Find(const std::vector<std::string>& names, std::string_view name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}
} // namespace

void SortingLayers::Define(std::vector<std::string> backToFront) {
    if (Find(backToFront, "Default") < 0) backToFront.insert(backToFront.begin(), "Default");
    std::lock_guard lock(Table().mutex);
    Table().names = std::move(backToFront);
    // A name that was reported against the old list is reported again if the new one lacks it too.
    Table().warned.clear();
}

std::vector<std::string> SortingLayers::names() {
    std::lock_guard lock(Table().mutex);
    return Table().names;
}

int SortingLayers::IndexOf(std::string_view name) {
    std::lock_guard lock(Table().mutex);
    const int index = Find(Table().names, name);
    if (index >= 0) return index;
    if (Table().warned.insert(std::string(name)).second) {
        Log::Warning("SortingLayers: no sorting layer named \"" + std::string(name) + "\"; using Default");
    }
    return Find(Table().names, "Default");
}

bool SortingLayers::Exists(std::string_view name) {
    std::lock_guard lock(Table().mutex);
    return Find(Table().names, name) >= 0;
}

} // namespace engine
