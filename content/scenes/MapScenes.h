// The island scenes "MAP_<id>", built from each island's layout.
#pragma once

namespace game {

struct MapLayout;

void RegisterMapScenes();

// The island's own objects (ground, grids, laid-out objects, map manager, story, camera) from a layout, in
// the scene being built; the scenes add the interface and the curtain.
void BuildIslandWorld(const MapLayout& layout);

} // namespace game
