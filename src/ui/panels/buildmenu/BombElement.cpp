// The build menu's bomb card.
#include "ui/panels/buildmenu/BombElement.h"

#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperEnergyPack.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "objects/bombs/Bomb.h"
#include "ui/hud/UIPlay.h"
#include "ui/panels/MoveObjectUI.h"
#include "ui/panels/buildmenu/PlacementSpawn.h"

namespace game {

namespace {

// Shows a bomb card's stock or price and starts the bomb's placement by one of two routes. OnClick
// goes through PlacementSpawn::Spawn and settles how the bomb is paid once the template is there,
// while SpawnForPlacement creates the object itself and is told by its caller. Both build on
// BombRequest, which marks the bomb's source and clears its drawn range if the player answers no.
// No gems or items are taken here: SetSource only tells the bomb which of the two it came from.
void ClearRangeOnNo(Bomb& bomb) {
    if (MoveObjectUI* bar = MoveObjectUI::ExistingInstance()) {
        // The callback may run after the bomb has been destroyed, so it holds a weak reference and
        // then does nothing.
        engine::WeakRef<Bomb> weak(&bomb);
        bar->SubscribeNoCallBack([weak] {
            if (Bomb* placed = weak.Get()) placed->UndrawExplodeRange();
        });
    }
}

PlacementRequest BombRequest(const std::string& bombId, bool bought) {
    PlacementRequest request;
    request.templateId = bombId;
    request.accept = [bought](MoveableObject& object) {
        auto* bomb = dynamic_cast<Bomb*>(&object);
        // An object without a Bomb is refused before placement, since there would be nothing to
        // carry the source.
        if (bomb == nullptr) {
            engine::Log::Error("build menu: the template \"" + object.gameObject()->name() + "\" is no bomb");
            return false;
        }
        bomb->SetSource(bought);
        return true;
    };
    request.placed = [](MoveableObject& object) {
        if (auto* bomb = dynamic_cast<Bomb*>(&object)) ClearRangeOnNo(*bomb);
    };
    return request;
}

} // namespace

void BombElement::OnEnable() {
    if (!loaded_) {
        // Set before the lookup, so a missing row is logged once and not at every enabling.
        loaded_ = true;
        if (const GemToEnergy* row = ConfigWrapperEnergyPack::GetEnergyPackById(id))
            pack = *row;
        else
            engine::Log::Error("build menu: no energy pack row for the bomb \"" + id + "\"");
        if (pack) SetText(textPrice, std::to_string(pack->gem));
    }
    DelayAppear();
    // Without a pack row the name key falls back to the card's own id.
    SetText(textName, GameUtils::GetTranslateText("name_" + (pack ? pack->id : id)));
    const int held = DataWrapperItem::GetItem(id);
    // Exactly one of the two panels shows: holding 2 gives "x2", holding 0 gives the price.
    SetShown(panelQuantity, held > 0);
    SetText(textQuantity, "x" + std::to_string(held));
    SetShown(panelPrice, held <= 0);
}

void BombElement::OnClick() {
    const GemToEnergy* row = ConfigWrapperEnergyPack::GetEnergyPackById(id);
    const int held = DataWrapperItem::GetItem(id);
    const int price = row != nullptr ? row->gem : 0;
    // A held bomb item comes before gems, so the balance matters only when none is held. The
    // demand is recorded before the gem offer opens.
    if (held <= 0 && DataWrapperItem::Gem() < price) {
        PlayerPrefController::SetDemandIAP(DEMAND);
        if (UIPlay* hud = UIPlay::Instance()) hud->OnClickAddGem();
        CloseMenu();
        return;
    }
    // Whether the bomb is bought is read when its template has arrived.
    const std::string bombId = id;
    // The false is provisional, as the accept wrapped around it below sets the source again.
    PlacementRequest request = BombRequest(bombId, false);
    // Copied out first because request.accept is about to be replaced by a lambda that still needs
    // the original type check.
    auto check = request.accept;
    request.accept = [bombId, check](MoveableObject& object) {
        // If the last item was used between the tap and the template's arrival, the count is now 0
        // and the bomb becomes a bought one.
        const bool bought = DataWrapperItem::GetItem(bombId) <= 0;
        if (!check(object)) return false;
        if (auto* bomb = dynamic_cast<Bomb*>(&object)) bomb->SetSource(bought);
        return true;
    };
    PlacementSpawn::Spawn(std::move(request));
    CloseMenu();
}

Bomb* BombElement::SpawnForPlacement(const std::string& bombId, bool bought) {
    engine::GameObject* made = engine::Engine::Current().Instantiate(bombId, nullptr);
    Bomb* bomb = made != nullptr ? made->GetComponent<Bomb>() : nullptr;
    if (bomb == nullptr) {
        engine::Log::Error("build menu: the template \"" + bombId + "\" is no bomb");
        if (made != nullptr) engine::Object::Destroy(made);
        return nullptr;
    }
    const PlacementRequest request = BombRequest(bombId, bought);
    // The source must be set before Offer starts the placement. The result can be ignored because
    // the bomb was already found above.
    request.accept(*bomb);
    PlacementSpawn::Offer(*bomb, request);
    return bomb;
}

} // namespace game
