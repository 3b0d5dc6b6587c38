// The island scenes "MAP_<id>": for now a shell with the opening curtain.
#pragma once

namespace game {

void RegisterMapScenes();

} // namespace game
