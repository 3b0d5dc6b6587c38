// The sorting layers in drawing order, back to front: a piece on a later layer is drawn over one on an
// earlier layer whatever their orders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SortingLayers {
    // By default "Background", "Default", "Midground", "Foreground", "UI". Content may replace the list;
    // "Default" is kept (put first) when the new list lacks it.
    static void Define(std::vector<std::string> backToFront);
    static std::vector<std::string> names();
    // Position in drawing order. An unknown name is logged once and sorts as "Default".
    static int IndexOf(std::string_view name);
    static bool Exists(std::string_view name);
};

} // namespace engine
