// The island's view and input services: the map camera with the player's pan and zoom inside the
// island's bounds, the camera service, the pointer questions, the tap router and the build state.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

struct MapLayout;

// In the scene being built; `grid` is the island's grid node. Returns the camera's object.
engine::GameObject* BuildIslandCamera(const MapLayout& layout, engine::GameObject* grid);

} // namespace game
