// The stored-object card and its placement.
#include "ui/panels/buildmenu/StorageElement.h"

#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "objects/decorations/Decoration.h"
#include "ui/panels/MoveObjectUI.h"
#include "ui/panels/buildmenu/PlacementSpawn.h"
#include "world/grid/BuildingManager.h"

namespace game {

// Fills a card with one kind of stored object and, on a tap, offers one of them for placement. The
// tap itself leaves the stock alone: the removal hangs on the move bar's Yes, so a placement that
// is not confirmed costs nothing. InitData can be called again on the same card with another
// object or quantity.
void StorageElement::InitData(const std::string& objectId, int quantity) {
    if (quantity <= 0) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    // A refresh that changes only the quantity keeps the picture already loaded.
    if (objectId != id) {
        id = objectId;
        LoadPicture(icon.Get(), id, true);
    }
    SetText(textName, GameUtils::GetTranslateText("name_" + id));
    SetText(textQuantity, std::to_string(quantity));
    DelayAppear();
}

void StorageElement::OnClick() {
    // Both nested callbacks keep their own copy, since the card may show another object or be gone
    // by the time Yes is pressed.
    const std::string stored = id;
    PlacementRequest request;
    request.templateId = stored;
    request.parent = BuildingManager::GetGridObjectParent<Decoration>();
    request.cameraOffset = {0, 1.5f, 0};
    request.placed = [stored](MoveableObject&) {
        if (MoveObjectUI* bar = MoveObjectUI::ExistingInstance())
            bar->SubscribeYesCallBack([stored] { DataWrapperStorage::RemoveObjectFromStorage(stored, 1); });
    };
    PlacementSpawn::Spawn(std::move(request));
    CloseMenu();
}

} // namespace game
