// How the build menu's cards put a newly bought object into placement: the object's template is made (on a
// later frame) under its kind's parent, offered on the nearest free footprint around the cell under the
// middle of the screen, drawn in front and handed to the move bar, and the camera follows it.
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class MoveableObject;

struct PlacementRequest {
    // The template's name is the object's id.
    std::string templateId;
    // Where the object goes in the scene: the kind's node under the build grid, or none for the top level.
    engine::GameObject* parent = nullptr;
    // The start of the free-footprint search; none: the cell under the middle of the screen.
    std::optional<engine::Vector2Int> preferredCell = std::nullopt;
    // In front before it is moved to its cell (the building and farm cards), or after.
    bool overlayFirst = true;
    // The camera's offset from the object while it follows; none: no offset.
    engine::Vector3 cameraOffset{};
    // Runs once the object is made, before it is offered; false discards the object.
    std::function<bool(MoveableObject&)> accept = nullptr;
    // Runs once the object is in placement mode, after its own Yes and No: the card's own actions.
    std::function<void(MoveableObject&)> placed = nullptr;
};

class PlacementSpawn {
public:
    static constexpr int SEARCH_RANGE = 15;
    static constexpr float CAMERA_SECONDS = 1.0f;

    // Makes the template on a later frame and offers it; a template that is unknown or holds no placeable
    // object is logged and nothing is offered.
    static void Spawn(PlacementRequest request);
    // Offers an object already made, as Spawn does once its template has arrived.
    static void Offer(MoveableObject& object, const PlacementRequest& request);
    // The cell under the middle of the screen (integer halves of its size); (0, 0) without a grid or camera.
    static engine::Vector2Int ScreenCentreCell();
};

} // namespace game
