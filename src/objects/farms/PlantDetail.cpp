// The seed picker's detail bubble.
#include "objects/farms/PlantDetail.h"

#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/records/sheets/PlantData.h"
#include "data/tables/ConfigWrapperPlant.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Text.h"

namespace game {

// Switches the bubble on and fills it from the translated crop name and the growing time in the
// crop's sheet row.
void PlantDetail::Show(const std::string& plantId) {
    gameObject()->SetActive(true);
    if (engine::Text* name = textPlant.Get()) name->text = GameUtils::GetTranslateText("name_" + plantId);
    const PlantData* row = ConfigWrapperPlant::GetPlantData(plantId);
    // Without a row the time is emptied, so the previous crop's time does not stay.
    if (engine::Text* time = textTime.Get())
        time->text = row != nullptr ? Utils::FormatTime(row->harvestTime) : "";
}

} // namespace game
