// One of the island's workers: it stands on a cell of the map and answers whether, and by which route, it
// can reach another cell through the open zones.
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "world/CharacterName.h"

#include <vector>

namespace game {

class Character : public engine::Component {
public:
    // How far a character standing on a taken cell looks for a free one before a route is searched.
    static constexpr int FREE_CELL_RANGE = 10;

    CharacterName characterName = CharacterName::Karl;

    // The build-grid cell under the character.
    engine::Vector2Int CellPos() const;
    // Whether a route to the cell exists through open zones, and the route (from the character, or from
    // the anchor of the target's zone when the two zones do not border), in `path`; empty when there is
    // none. A character standing on a taken cell first steps to the nearest free cell within 10.
    bool CanMoveTo(engine::Vector2Int cell, std::vector<engine::Vector2Int>& path);
    // True at the first cell of the list, in order, that the character can reach.
    bool CanMoveTo(const std::vector<engine::Vector2Int>& cells);
    // Puts the character at the world position of the cell.
    virtual void SetPositionOnLoadMap(engine::Vector2Int cell);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
