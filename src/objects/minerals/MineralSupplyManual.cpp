// The offer mineral.
#include "objects/minerals/MineralSupplyManual.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/ResourceState.h"
#include "data/records/sheets/MaterialData.h"
#include "data/records/sheets/SpecialItemData.h"
#include "data/records/sheets/ToolData.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/SpriteRenderer.h"
#include "objects/minerals/MineralSupply.h"
#include "world/harvest/HarvestMineralUI.h"

#include <algorithm>
#include <cmath>

namespace game {

// Restore turns the template's item, amount and discount into a sale: it works out the gem price,
// then builds a private row with that price as the cost and the item as the reward. Once that row
// is stored, Data() answers with it instead of the sheet's, so code that asks for this mineral's
// row sees the offer's terms. OnClick lets the base class open the bubble and then shows the price
// in it. CompleteHarvestResource detects a purchase by comparing HarvestPaid() before and after
// the base call.
const ResourceData* MineralSupplyManual::Data() const {
    return row_ ? &*row_ : Mineral::Data();
}

std::optional<float> MineralSupplyManual::UnitPrice(const std::string& itemId) {
    if (itemId.starts_with("m_")) {
        if (const MaterialData* row = ConfigWrapperItem::GetMaterialData(itemId)) return row->gemPerOne;
    } else if (itemId.starts_with("t_")) {
        if (const ToolData* row = ConfigWrapperItem::GetToolData(itemId)) return row->gemPerOne;
    } else if (itemId.starts_with("s_")) {
        if (const SpecialItemData* row = ConfigWrapperItem::GetSpecialItemData(itemId)) return row->gemPerOne;
    }
    // An empty result, not 0, lets Restore tell an item without a price from one priced at 0, and
    // log it.
    return std::nullopt;
}

void MineralSupplyManual::Restore() {
    area.position = Cell();
    mapId = PlayerPrefController::CurrentMap();
    const engine::Vector2Int cell = area.position;
    const ResourceState* state = State();
    // This test comes before Init and before the row is built, so a cell already harvested is only
    // switched off.
    if (state != nullptr && state->timeStampHarvest != 0) {
        // Bought once: it never comes back.
        gameObject()->SetActive(false);
        return;
    }
    Init(cell);
    // Restore can run again on the same object; without this reset an item with no unit price
    // would keep the price of the earlier run.
    price = 0;
    if (engine::SpriteRenderer* picture = icon.Get()) {
        // The picture stays hidden until the callback runs, so the template's image is not shown
        // for the wrong item. A null sprite leaves the old image but still shows the renderer.
        picture->SetEnabled(false);
        if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
            engine::WeakRef<engine::SpriteRenderer> weak(picture);
            sprites->GetIconSprite(
                rewardId,
                [weak](engine::SpritePtr sprite) {
                    engine::SpriteRenderer* renderer = weak.Get();
                    if (renderer == nullptr) return;
                    if (sprite) renderer->sprite = std::move(sprite);
                    renderer->SetEnabled(true);
                },
                this);
        }
    }
    if (engine::Text* label = textReward.Get()) label->text = std::to_string(amount);

    // A sale of 120 counts as 100 and gives a price of 0; a negative one counts as 0 and gives the
    // full price.
    const int off = std::clamp(sale, 0, 100);
    if (const std::optional<float> unit = UnitPrice(rewardId)) {
        const float whole = *unit * static_cast<float>(amount);
        if (engine::Text* label = textOriginPrice.Get())
            label->text = std::to_string(static_cast<int>(std::ceil(whole)));
        // The discount applies to the unrounded total. At 2.5 gems, amount 1 and 20 percent off,
        // the label shows 3 and the price is 2; discounting the rounded 3 would give 2.4, so 3.
        price = static_cast<int>(std::ceil(whole * static_cast<float>(100 - off) / 100.0f));
    } else {
        engine::Log::Warning("offer " + id + ": no gem price for \"" + rewardId + "\"; it is offered for 0");
    }

    ResourceData row;
    // The sheet is read directly because Data() may still return the row of an earlier Restore.
    if (const ResourceData* sheet = ConfigWrapperResource::GetResourceData(id)) {
        row.id = sheet->id;
        row.exp = sheet->exp;
        row.respawnRate = sheet->respawnRate;
        row.spawn = sheet->spawn;
        row.unlockLevel = sheet->unlockLevel;
        row.unlockQuest = sheet->unlockQuest;
        row.createFrom = sheet->createFrom;
    } else {
        engine::Log::Error("offer " + id + ": no design row; it is offered without experience or locks");
        row.id = id;
    }
    row.cost = CountObject(DataWrapperItem::GEM, price);
    row.rewards = {CountObject(rewardId, amount)};
    row_ = std::move(row);
    gameObject()->SetName(id);
    SetOutline(false);
}

void MineralSupplyManual::OnClick() {
    HarvestMineralUI* bubble = harvestUI.Get();
    // Read before the base call, which can change whether the bubble is shown.
    const bool confirming = bubble != nullptr && bubble->IsShown();
    Mineral::OnClick();
    // The offer has no level lock: the bubble it opened shows the price. (A tap on an open bubble confirms
    // and opens nothing.)
    bubble = harvestUI.Get();
    if (!confirming && bubble != nullptr && bubble->IsShown())
        bubble->Show(true, CountObject(DataWrapperItem::GEM, price), 0);
}

void MineralSupplyManual::CompleteHarvestResource(bool isExplode) {
    // A harvest that was already paid before this call, or is still unpaid after it, is not
    // reported as a purchase.
    const bool before = HarvestPaid();
    const ResourceData* row = Data();
    // Copied by value, so the logged cost does not depend on the row after the base call.
    const CountObject cost = row != nullptr ? row->cost : CountObject{};
    Mineral::CompleteHarvestResource(isExplode);
    if (before || !HarvestPaid()) return;
    GameUtils::LogCurrencySpend(cost.id, "supply_" + rewardId, cost.count);
    if (rewardId.starts_with("t_")) MineralSupply::CountAsCrafted(rewardId, amount);
}

} // namespace game
