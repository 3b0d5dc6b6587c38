// The detail card's rows.
#include "ui/panels/production/crafting/ToolDetails.h"

#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "ui/panels/production/crafting/MaterialUI.h"

namespace game {

// Fills the crafting detail card from one tool's row and activates it last, once the texts and
// rows are set. A tool without a row still gets its translated name, with a craft time of 0, no
// materials and no energy; ToolId is stored either way, so the card keeps the tool it was last
// asked for.
void ToolDetails::Init(const std::string& id) {
    ToolId = id;
    const ToolData* row = ConfigWrapperItem::GetToolData(id);
    if (engine::Text* label = nameText.Get()) label->text = GameUtils::GetTranslateText("name_" + id);
    if (engine::Text* label = timeText.Get())
        label->text = Utils::FormatTime(row != nullptr ? row->craftTime : 0);
    // All rows are hidden before filling, so a tool with one material does not keep the second and
    // third row of the tool before it.
    for (auto& slot : materialUI)
        if (MaterialUI* material = slot.Get()) material->gameObject()->SetActive(false);
    if (row != nullptr) {
        if (row->requirements.size() > ROWS)
            engine::Log::Warning("ToolDetails: " + id +
                                 " needs more than three materials; the card shows three");
        for (std::size_t i = 0; i < row->requirements.size() && i < ROWS; ++i)
            if (MaterialUI* material = materialUI[i].Get())
                material->Init(row->requirements[i].id, row->requirements[i].count);
    }
    const bool food = row != nullptr && row->IsFood();
    if (engine::GameObject* mark = energyIcon.Get()) mark->SetActive(food);
    if (engine::Text* label = energyText.Get()) {
        label->gameObject()->SetActive(food);
        if (food) label->text = std::to_string(row->energy);
    }
    gameObject()->SetActive(true);
}

} // namespace game
