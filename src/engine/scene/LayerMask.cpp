// The layer-name table, shared by every engine (it is project setup, like the sorting layers).
#include "engine/scene/LayerMask.h"

#include "engine/base/Log.h"

#include <array>
#include <mutex>

namespace engine {

namespace {
// Maps layer numbers to names in one table for the whole process, with every access under its
// mutex. Masks are built by looking up each name in turn and setting the bit of its layer.
struct LayerTable {
    std::mutex mutex;
    std::array<std::string, LayerMask::kLayerCount> names{"Default", "TransparentFX", "Ignore Raycast",
                                                          "",        "Water",         "UI"};
};
LayerTable& Table() {
    static LayerTable table;
    return table;
}
} // namespace

void LayerMask::Define(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("LayerMask: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    std::lock_guard lock(Table().mutex);
    Table().names[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match one of them.
    if (name.empty()) return -1;
    std::lock_guard lock(Table().mutex);
    for (int i = 0; i < kLayerCount; ++i) {
        // If two layers share a name, the lower number wins.
        if (Table().names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    std::lock_guard lock(Table().mutex);
    // Returned as a copy made under the lock, since Define may replace the string afterwards.
    return Table().names[static_cast<std::size_t>(layer)];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask: no layer named \"" + std::string(name) + "\"");
            continue;
        }
        // "Water" and "UI" are layers 4 and 5, giving 16 | 32 = 48.
        mask |= int32_t{1} << layer;
    }
    return mask;
}

} // namespace engine
