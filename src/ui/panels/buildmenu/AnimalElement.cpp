// The animal card and its placement.
#include "ui/panels/buildmenu/AnimalElement.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/DataController.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "objects/animals/Animal.h"
#include "ui/hud/UIPlay.h"
#include "ui/panels/MoveObjectUI.h"
#include "ui/panels/buildmenu/PlacementSpawn.h"
#include "world/grid/BuildingManager.h"
#include "world/map/MapManager.h"

namespace game {

// Fills an animal card from its sheet row and hands the animal over to placement. InitData has to
// run before Init, because the id, price and unlock level that Init shows all come from the row it
// stores. Init recounts the island on every refresh and ends either hidden or in the shared
// pop-in. SpawnAnimal decides once whether this copy costs gems, tests the balance when the
// template arrives, and takes the gems only when the player confirms the spot.
void AnimalElement::InitData(const AnimalData& row) {
    animalData = row;
    transform().SetLocalScale(0);
    LoadPicture(icon.Get(), row.id);
}

int AnimalElement::OnMap() const {
    const MapManager* map = MapManager::Instance();
    return map != nullptr ? static_cast<int>(map->GetAllAnimalById(Id()).size()) : 0;
}

// For an ordinary kind the first copy is free and the second is paid, so a count of 0 gives false
// and 1 gives true. The login animal goes by the item instead: it costs gems only while none is
// held.
bool AnimalElement::IsPaid(int onMap) const {
    if (Id() == LOGIN_ANIMAL) return DataWrapperItem::GetItem(LOGIN_ANIMAL) <= 0;
    return onMap == 1;
}

void AnimalElement::Init() {
    const int n = OnMap();
    const bool newCard = engine::PlayerPrefs::GetInt(NEW_PREF + Id(), 0) == 1;
    if (Id() != LOGIN_ANIMAL) {
        // With two on the island the card hides and returns before DelayAppear, so no pop-in
        // starts on an inactive object. With one, it reads "1/2" and shows the price.
        if (n > 1) {
            gameObject()->SetActive(false);
            return;
        }
        gameObject()->SetActive(true);
        const bool unlocked = DataWrapperInfo::Level() >= animalData.unlockLevel;
        SetText(textName, GameUtils::GetTranslateText("name_" + Id()));
        SetText(textQuantity, std::to_string(n) + "/" + std::to_string(MAX_PER_KIND));
        SetShown(buyPanel, n == 1);
        SetText(textPrice, std::to_string(animalData.gemPerOne));
        SetText(required, GameUtils::GetTranslateText("Level_", {std::to_string(animalData.unlockLevel)}));
        SetShown(bgUnlock, unlocked);
        SetShown(noti, newCard);
        SetShown(lockPanel, !unlocked);
    } else {
        const bool held = DataWrapperItem::GetItem(LOGIN_ANIMAL) > 0;
        // The login card appears only while its animal is not on the island, and then only if the
        // reward preference is set or the item is held.
        if (n != 0 || (engine::PlayerPrefs::GetInt(LOGIN_REWARD_PREF, 0) == 0 && !held)) {
            gameObject()->SetActive(false);
            return;
        }
        gameObject()->SetActive(true);
        SetText(textName, GameUtils::GetTranslateText("name_" + Id()));
        SetText(textQuantity, std::to_string(n) + "/1");
        SetShown(buyPanel, !held);
        SetText(textPrice, std::to_string(animalData.gemPerOne));
        SetShown(bgUnlock, true);
        SetShown(noti, newCard);
        SetShown(lockPanel, false);
    }
    DelayAppear();
}

void AnimalElement::SpawnAnimal() {
    // Both values are fixed at the tap and copied into the callbacks, which therefore do not
    // depend on this card still existing when they run.
    const bool paid = IsPaid(OnMap());
    const int price = animalData.gemPerOne;
    PlacementRequest request;
    request.templateId = Id();
    request.parent = BuildingManager::GetGridObjectParent<Animal>();
    request.overlayFirst = false;
    // This only tests the balance and takes nothing. A price of 50 with 49 gems opens the gem
    // offer and refuses the object, while exactly 50 passes.
    request.accept = [paid, price](MoveableObject&) {
        if (!paid || DataWrapperItem::Gem() >= price) return true;
        if (UIPlay* hud = UIPlay::Instance()) hud->OnClickAddGem();
        return false;
    };
    request.placed = [paid, price](MoveableObject& object) {
        if (auto* animal = dynamic_cast<Animal*>(&object)) animal->PlaySound();
        // A free copy leaves here, so confirming it has no charge attached.
        if (!paid) return;
        if (MoveObjectUI* bar = MoveObjectUI::ExistingInstance())
            bar->SubscribeYesCallBack([price] {
                // The balance is read again at confirmation, so gems gained or spent during
                // placement are kept in the result. The save and the change message come
                // afterwards and see the reduced amount.
                DataWrapperItem::SetGem(DataWrapperItem::Gem() - price);
                if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(false);
                if (auto* bus = ManagerContainer::FindManager<MessageManager>())
                    bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
            });
    };
    PlacementSpawn::Spawn(std::move(request));
    CloseMenu();
}

} // namespace game
