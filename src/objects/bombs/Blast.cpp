// A bomb's blast.
#include "objects/bombs/Blast.h"

#include "data/accessors/player/DataWrapperItem.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "objects/minerals/Mineral.h"
#include "ui/framework/ItemProp.h"
#include "world/camera/CameraController.h"
#include "world/clouds/CloudManager.h"

#include <algorithm>

namespace game {

// `minerals` and `costs` are read in parallel: entry i of one is the price of entry i of the
// other, so both must keep the same order.
void Blast::Explode(std::vector<engine::WeakRef<Mineral>>& minerals, std::vector<int>& costs, int& sumEnergy,
                    int budget, engine::Vector3 origin) {
    for (std::size_t i = 0; i < minerals.size(); ++i) {
        Mineral* mineral = minerals[i].Get();
        bool harvested = false;
        if (mineral != nullptr && mineral->gameObject()->activeInHierarchy()) {
            mineral->CompleteHarvestResource(true);
            mineral->OnGetOutOfExplodeRange();
            // Success is read from the object itself: a mineral still active after the call was
            // not harvested, and its share comes off the sum below.
            harvested = !mineral->gameObject()->activeInHierarchy();
        }
        if (!harvested && i < costs.size()) sumEnergy -= costs[i];
    }
    minerals.clear();
    costs.clear();
    sumEnergy = std::max(sumEnergy, 0);

    // With a budget of 10 and costs 3, 4 and 2, the sum starts at 9; if the 4 is refused it drops
    // to 5, and 5 energy is credited.
    const int credit = std::max(budget - sumEnergy, 0);
    DataWrapperItem::SetEnergy(DataWrapperItem::Energy() + credit);
    // The energy is already credited here, so without a camera only the flying icon is skipped.
    if (CameraController* camera = CameraController::Instance()) {
        const engine::Vector3 at = camera->WorldToOverlay(origin);
        ItemProp::Spawn(DataWrapperItem::ENERGY, credit, engine::Vector2(at.x, at.y), true);
    }
}

void Blast::OpenClouds(engine::Vector2Int center, int range) {
    if (CloudManager* clouds = CloudManager::Instance())
        clouds->CheckCloudActive(center, range + CLOUD_RANGE_EXTRA);
}

} // namespace game
