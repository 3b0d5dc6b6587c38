// The registered crops and the addresses of their pictures.
#include "objects/farms/PlantCatalogue.h"

#include "engine/base/Log.h"

#include <set>

namespace game {

namespace {
// Holds one set of registered plant ids for the whole program and builds picture names only for
// ids found in it. Both builders ask Check first, which logs an unknown id, and they then return
// an empty string, so a crop must be registered before its pictures are requested.
std::set<std::string>& Known() {
    static std::set<std::string> known;
    return known;
}

bool Check(const std::string& plantId) {
    if (PlantCatalogue::IsKnown(plantId)) return true;
    engine::Log::Error("PlantCatalogue: no crop \"" + plantId +
                       "\" in the content; its pictures are refused");
    return false;
}
} // namespace

void PlantCatalogue::Register(const std::string& plantId) {
    if (!plantId.empty()) Known().insert(plantId);
}

bool PlantCatalogue::IsKnown(const std::string& plantId) {
    return Known().contains(plantId);
}

std::string PlantCatalogue::StageAddress(const std::string& plantId, int stage) {
    if (stage < 0 || stage >= STAGE_COUNT) {
        engine::Log::Error("PlantCatalogue: no growth stage " + std::to_string(stage));
        return {};
    }
    if (!Check(plantId)) return {};
    // The id appears twice: "corn" at stage 2 gives "Map_1_Foreground.png[corn-corn_2]".
    return "Map_1_Foreground.png[" + plantId + "-" + plantId + "_" + std::to_string(stage) + "]";
}

std::string PlantCatalogue::SeedlingSpriteId(const std::string& plantId) {
    return Check(plantId) ? plantId + "_0" : std::string();
}

} // namespace game
