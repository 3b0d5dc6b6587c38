// The salvage detail card's rows.
#include "ui/panels/production/salvage/SalvageToolDetails.h"

#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "ui/panels/production/salvage/SalvageMateriaUI.h"

namespace game {

// Fills the salvage card from one tool's row, hiding old rows before new ones are set. Activating
// the card at the end matters beyond display: SalvageUI reads that state to tell a tap that shows
// details from a tap that salvages.
void SalvageToolDetails::Init(const std::string& id) {
    const ToolData* row = ConfigWrapperItem::GetToolData(id);
    if (engine::Text* label = nameText.Get()) label->text = GameUtils::GetTranslateText("name_" + id);
    if (engine::Text* label = timeText.Get())
        label->text = Utils::FormatTime(row != nullptr ? row->craftTime : 0);
    for (auto& slot : materialUI)
        if (SalvageMateriaUI* material = slot.Get()) material->gameObject()->SetActive(false);
    if (row != nullptr) {
        // A tool with four requirements logs the warning and shows its first three; the loop's
        // second bound keeps the index inside materialUI.
        if (row->requirements.size() > ROWS)
            engine::Log::Warning("SalvageToolDetails: " + id +
                                 " needs more than three materials; the card shows three");
        for (std::size_t i = 0; i < row->requirements.size() && i < ROWS; ++i)
            if (SalvageMateriaUI* material = materialUI[i].Get())
                material->Init(row->requirements[i].id, row->requirements[i].count);
    }
    gameObject()->SetActive(true);
}

} // namespace game
