// Object layers by name (0..31) and masks of them: cameras draw, and queries see, the layers in a mask.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int32_t kEverything = -1;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    // What point queries see unless told otherwise: every layer but "Ignore Raycast".
    static constexpr int32_t kDefaultQueryLayers = ~(1 << kIgnoreRaycast);

    // The built-ins are "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5; content
    // names the others. Naming a layer outside 0..31 is logged and ignored.
    static void Define(int layer, std::string name);
    static int NameToLayer(std::string_view name); // -1 when no layer has the name
    static std::string LayerToName(int layer);     // empty when unnamed
    // The mask of the named layers; unknown names are logged and left out.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr bool Includes(int32_t mask, int layer) {
        return layer >= 0 && layer < kLayerCount && (mask & (int32_t{1} << layer)) != 0;
    }
};

} // namespace engine
