// The crops the shipped content has pictures for. A plant id read from a save, a cloud copy or a design
// sheet becomes a sprite address only through here: an id the content did not register is refused with an
// error, so no saved text is ever joined into an address.
#pragma once

#include <string>

namespace game {

class PlantCatalogue {
public:
    static constexpr int STAGE_COUNT = 3; // 0 and 1 while growing, 2 ripe

    // The content registers each crop it draws, once at start-up.
    static void Register(const std::string& plantId);
    static bool IsKnown(const std::string& plantId);
    // "Map_1_Foreground.png[<id>-<id>_<stage>]" for a known id and a stage 0..2; empty otherwise, with the
    // refusal logged.
    static std::string StageAddress(const std::string& plantId, int stage);
    // The gameplay picture shown at planting ("<id>_0"); empty, logged, for an unknown id.
    static std::string SeedlingSpriteId(const std::string& plantId);
};

} // namespace game
