// Reserves the cells of a box of the build grid while its step is shown: nothing can be placed there and
// the workers walk around them. The box starts at the cell under the object when the step shows; the same
// cells are given back when it hides, even if the object moved meanwhile.
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/scene/Component.h"
#include "world/grid/GridBound.h"

#include <optional>

namespace game {

class TutorialObstacle : public engine::Component {
public:
    // Scene data: the footprint in cells.
    engine::Vector2Int size{1, 1};

    void OnEnable() override;
    void OnDisable() override;

private:
    // The box under the object as it stands now; none without a build grid.
    std::optional<GridBound> Box() const;

    std::optional<GridBound> taken_;
};

} // namespace game
