// The island's map objects as they are restored from the save.
#include "data/accessors/island/DataWrapperPlant.h"
#include "data/records/saved/FarmState.h"
#include "objects/animals/Animal.h"
#include "objects/decorations/Decoration.h"
#include "objects/farms/Farm.h"
#include "world/map/MapManager.h"

namespace game {

// Sets up animals, farm plots and decorations from their saved data, handing the cell to
// GridObject::Init. Decorations also sign on with the map manager here.
void Animal::Init(const AnimalState& state) {
    index = state.index;
    GridObject::Init(state.position);
}

void Farm::InitFarm(int plotIndex, engine::Vector2Int cell) {
    index = plotIndex;
    // A plot without a saved state counts as unplanted.
    const FarmState* state = DataWrapperPlant::GetFarmStateByIndex(plotIndex);
    HasPlant = state != nullptr && state->IsPlanting();
    GridObject::Init(cell);
}

void Decoration::Init(engine::Vector2Int cell) {
    GridObject::Init(cell);
    if (MapManager* map = MapManager::Instance()) map->SubscribeDecoration(this);
}

void Decoration::OnDestroy() {
    // Signing off comes before the base teardown, while the decoration is still whole.
    if (MapManager* map = MapManager::Instance()) map->UnsubscribeDecoration(this);
    GridObject::OnDestroy();
}

} // namespace game
