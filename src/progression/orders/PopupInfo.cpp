// The item info popup of the trade boat.
#include "progression/orders/PopupInfo.h"

#include "core/text/GameUtils.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/Camera.h"
#include "progression/orders/RequestTrade.h"
#include "progression/orders/TradeBoatUI.h"
#include "world/camera/CameraController.h"
#include "world/map/MapManager.h"

#include <cmath>

namespace game {

// Fills the item popup from a tapped order card and dismisses it on a press away from its find
// button. Init copies the card's item id into idItem, shifts the popup along x to stand over the
// card, and shows it. Find hands that stored id to the map, so it needs an Init before it.
void PopupInfo::Init(RequestTrade* card) {
    if (card == nullptr) return;
    idItem = card->IdItem();
    engine::Transform& t = transform();
    engine::Vector3 at = t.position();
    at.x = card->transform().position().x;
    t.SetPosition(at);
    if (engine::Text* name = nameText.Get()) name->text = GameUtils::GetTranslateText("name_" + idItem);
    // An item without a description shows none rather than its raw key.
    if (engine::Text* text = description.Get())
        text->text = GameUtils::ContainTranslateText("des_" + idItem)
                         ? GameUtils::GetTranslateText("des_" + idItem)
                         : std::string();
    gameObject()->SetActive(true);
}

void PopupInfo::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    CameraController* camera = CameraController::Instance();
    const engine::GameObject* find = iconFind.Get();
    // Without the camera or the button the distance cannot be measured, so the press simply hides
    // the popup.
    if (camera == nullptr || find == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    const engine::Vector3 press = camera->ScreenToOverlay(engine::Input::mousePosition());
    const engine::Vector3 button = find->transform().position();
    // The kept area is a square: a press 20 units off in both x and y leaves the popup open, while
    // 26 off in x alone hides it.
    if (std::fabs(press.x - button.x) > HIDE_DISTANCE || std::fabs(press.y - button.y) > HIDE_DISTANCE)
        gameObject()->SetActive(false);
}

void PopupInfo::Find() {
    if (MapManager* map = MapManager::Instance()) map->FindSource(idItem);
    gameObject()->SetActive(false);
    if (TradeBoatUI* boat = TradeBoatUI::ExistingInstance()) boat->Close();
}

} // namespace game
