// The energy pack card.
#include "ui/panels/buildmenu/EnergyElement.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperEnergyPack.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/ItemProp.h"
#include "ui/hud/UIPlay.h"

namespace game {

// Looks up the pack's row once, on the first enable, and keeps a copy in `pack` that fills the
// labels and later decides the price and the gain. `id` has to be set before that first enable,
// because the row is not looked up again. A tap either leads to the gem offer or changes both
// balances, asks for a save and then sends the messages, so subscribers already find the new
// amounts.
void EnergyElement::OnEnable() {
    if (!loaded_) {
        loaded_ = true;
        if (const GemToEnergy* row = ConfigWrapperEnergyPack::GetEnergyPackById(id)) {
            pack = *row;
            SetText(textQuantity, std::to_string(pack->energy));
            SetText(textPrice, std::to_string(pack->gem));
        } else {
            engine::Log::Error("build menu: no energy pack \"" + id + "\"");
        }
    }
    DelayAppear();
}

void EnergyElement::OnClick() {
    if (!pack) return; // a card without its row sells nothing
    // The comparison is strict, so 50 gems buy a 50-gem pack and leave 0, while 49 take the branch
    // to the gem offer and change no balance.
    if (DataWrapperItem::Gem() < pack->gem) {
        CloseMenu();
        PlayerPrefController::SetDemandIAP(DEMAND);
        if (UIPlay* hud = UIPlay::Instance()) hud->OnClickAddGem();
        return;
    }
    DataWrapperItem::SetEnergy(DataWrapperItem::Energy() + pack->energy);
    GameUtils::LogCurrencyEarn(DataWrapperItem::ENERGY, pack->id, pack->energy, "Ingame");
    DataWrapperItem::SetGem(DataWrapperItem::Gem() - pack->gem);
    GameUtils::LogCurrencySpend(DataWrapperItem::GEM, pack->id, pack->gem);
    const engine::Vector3 at = transform().position();
    ItemProp::Spawn(DataWrapperItem::ENERGY, pack->energy, engine::Vector2{at.x, at.y}, true);
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(false);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
        bus->SendMessage(Message::Of<ZelMessageType::OnBuyEnergy>({id}));
    }
}

} // namespace game
