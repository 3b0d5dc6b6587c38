// Cell and world conversions of a grid layout, for scene objects that want them without the build grid.
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class Grid;
}

namespace game {

class GroundGrid : public engine::Component {
public:
    engine::WeakRef<engine::Grid> gridLayout;

    engine::Vector3 CellToWorld(engine::Vector2Int cell) const;
    // The point is read at the grid layout's own depth.
    engine::Vector2Int WorldToCell(engine::Vector3 worldPosition) const;
};

} // namespace game
