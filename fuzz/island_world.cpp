// An island's layout ("Maps/MAP_1") and zone sheet ("MAPCONFIG_1") as the content folder ships them: the
// text up to the first zero byte is the layout, the text after it the zone sheet. The game boots into
// island 1 built from them and plays a moment of it; whatever the bytes, it reaches the island (a layout or
// sheet it refuses falls back as the loader says) within the memory cap. What reads as a layout or a zone
// sheet is written and read back to the same text.
#include "FuzzIsland.h"

#include "world/map/MapLayout.h"
#include "world/map/ZoneConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    const fuzzing::TwoParts parts = fuzzing::SplitAtZero(fuzzing::Text(data, size));
    if (const auto layout = engine::JsonRecord::FromJson<game::MapLayout>(parts.first))
        fuzzing::RequireStableJson(*layout, "the layout");
    if (const auto zones = engine::JsonRecord::FromJson<game::ZoneConfig>(parts.second))
        fuzzing::RequireStableJson(*zones, "the zone sheet");
    fuzzing::IslandContent::Instance().Write(parts.first, parts.second);
    fuzzing::RunToIsland1();
    return 0;
}
