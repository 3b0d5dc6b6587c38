// A bridge joins the island's registry.
#include "world/zones/Bridge.h"

#include "world/map/MapManager.h"

namespace game {

void Bridge::Start() {
    if (MapManager* map = MapManager::Instance()) map->SubscribeBridge(this);
}

} // namespace game
