// The decoration card and its placement.
#include "ui/panels/buildmenu/DecorationElement.h"

#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "objects/decorations/Decoration.h"
#include "ui/panels/MoveObjectUI.h"
#include "ui/panels/buildmenu/PlacementSpawn.h"
#include "world/grid/BuildingManager.h"
#include "world/map/MapManager.h"

namespace game {

namespace {

// Shows a decoration's price, lock state and owned count, and starts its placement. InitData
// stores the row and requests both pictures, and Init, which needs that row, recounts what is
// owned at each refresh and hides the card at the limit. OnClick checks the balance before it
// spawns anything, and the price is removed only by the callback that runs when the player
// confirms. The colouring of coin prices goes through PriceText and Format.
std::string Format(const char* format, int held, int cost) {
    std::string text = format;
    // Replaces the first occurrence of a slot, and a format without that slot is left as it is.
    const auto put = [&text](const std::string& slot, const std::string& value) {
        if (const auto at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), value);
    };
    put("{0}", std::to_string(held));
    put("{1}", std::to_string(cost));
    return text;
}

} // namespace

// Adds up the counts of all storage entries with this id, then each one placed: a stack of 2 in
// storage and 1 on the island give 3. Without a map only the stored ones count.
int DecorationElement::Owned(const std::string& id) {
    int owned = 0;
    for (const CountObject& entry : DataWrapperStorage::GetAllObjectsInStorage())
        if (entry.id == id) owned += entry.count;
    if (const MapManager* map = MapManager::Instance())
        owned += static_cast<int>(map->GetAllDecorOnMapById(id).size());
    return owned;
}

std::string DecorationElement::PriceText(const CountObject& cost, int held) {
    if (cost.id != DataWrapperItem::COIN) return std::to_string(cost.count);
    // Holding exactly the price is enough. With 30 coins against 50 the short format gives a
    // coloured 30 followed by "/50", and with 50 the other format is used.
    return Format(held < cost.count ? SHORT_FORMAT : ENOUGH_FORMAT, held, cost.count);
}

void DecorationElement::InitData(const DecorationData& row) {
    data = row;
    LoadPicture(icon.Get(), row.id);
    LoadPicture(iconCost.Get(), row.cost.id);
    SetText(textPrice, std::to_string(row.cost.count));
}

void DecorationElement::Init() {
    const int owned = Owned(data.id);
    // Also covers owning more than the limit. It returns before DelayAppear, so a hidden card
    // starts no pop-in.
    if (owned >= data.maxQuantity) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    SetText(textName, GameUtils::GetTranslateText("name_" + data.id));
    // The coin text contains the player's balance and has to be rebuilt at each refresh. Other
    // currencies keep the plain number InitData wrote.
    if (data.cost.id == DataWrapperItem::COIN)
        SetText(textPrice, PriceText(data.cost, DataWrapperItem::Coin()));
    const bool unlocked = DataWrapperInfo::Level() >= data.unlockLevel;
    SetShown(lockPanel, !unlocked);
    SetShown(bgUnlock, unlocked);
    SetShown(unlockPanel, unlocked);
    SetText(textRequire, GameUtils::GetTranslateText("Level_", {std::to_string(data.unlockLevel)}));
    SetText(textQuantity, std::to_string(owned) + "/" + std::to_string(data.maxQuantity));
    SetShown(noti, engine::PlayerPrefs::GetInt(NEW_PREF + data.id, 0) == 1);
    DelayAppear();
}

void DecorationElement::OnClick() {
    // Closing comes first because both outcomes leave the menu. It takes effect a frame later, so
    // the card can still be read below.
    CloseMenu();
    if (DataWrapperItem::GetItem(data.cost.id) < data.cost.count) {
        if (MapManager* map = MapManager::Instance()) map->FindSource(DataWrapperItem::COIN);
        return;
    }
    // The callbacks run after this method has returned, so they take copies and do not reach back
    // into the card.
    const CountObject cost = data.cost;
    const std::string id = data.id;
    PlacementRequest request;
    request.templateId = id;
    request.parent = BuildingManager::GetGridObjectParent<Decoration>();
    // The charge is attached only once the object is in placement, and answering no costs nothing.
    request.placed = [cost, id](MoveableObject&) {
        if (MoveObjectUI* bar = MoveObjectUI::ExistingInstance())
            bar->SubscribeYesCallBack([cost, id] {
                DataWrapperItem::RemoveItem(cost.id, cost.count);
                GameUtils::LogCurrencySpend(cost.id, "decoration_" + id, cost.count);
            });
    };
    // No accept test is set on the request, because the balance was already checked at the tap.
    PlacementSpawn::Spawn(std::move(request));
}

} // namespace game
