// The island's cloud service: the cloud tile on every cell, the clearing of a square of them around a
// cell, and at start the conversion of the old saved list of remaining clouds.
#pragma once

#include "core/container/SceneService.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/WeakRef.h"

#include <unordered_map>

namespace engine {
class GameObject;
}

namespace game {

class Cloud;

class CloudManager : public SceneService<CloudManager> {
public:
    // The callers' ranges.
    static constexpr int kBridgeRange = 10;
    static constexpr int kHarvestRange = 6;
    // A bomb clears its own range and this much more.
    static constexpr int kBombExtraRange = 4;

    engine::WeakRef<engine::GameObject> cloudTileMap; // parent of the cloud tiles

    void Start() override;

    Cloud* GetCloudAtPosition(engine::Vector2Int cell) const;
    // Clears every tile of the square with lowest corner (cell - range) and side 2 x range, x outer and y
    // inner, then saves with the island.
    void CheckCloudActive(engine::Vector2Int cell, int range);

private:
    std::unordered_map<engine::Vector2Int, engine::WeakRef<Cloud>> cloudDict_;
};

} // namespace game
