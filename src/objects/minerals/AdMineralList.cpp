// The ad minerals under the island's laid-out objects.
#include "objects/minerals/AdMineralList.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "objects/minerals/MineralAds.h"

namespace game {

// Collects the ad minerals below a given object, each as its advert name, its cell and a callback
// that takes it off the map. The callback holds its mineral weakly and does nothing once it is
// gone.
std::vector<IAdMinerals::AdMineral> AdMineralList::LaidOutUnder(engine::GameObject* templates) const {
    std::vector<AdMineral> found;
    if (templates == nullptr) return found;
    for (MineralAds* mineral : templates->GetComponentsInChildren<MineralAds>()) {
        engine::WeakRef<MineralAds> ref(mineral);
        found.push_back({mineral->adsName, mineral->Cell(), [ref] {
                             if (MineralAds* live = ref.Get()) live->DeactivateMineral();
                         }});
    }
    return found;
}

} // namespace game
