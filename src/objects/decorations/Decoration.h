// A placed decoration at its saved cell, registered with the island while it stands. Its timed reward
// comes with the decorations' own step.
#pragma once

#include "objects/MapGridObject.h"

namespace game {

class Decoration : public MapGridObject {
public:
    void Init(engine::Vector2Int cell) override;
    void OnDestroy() override;
};

} // namespace game
