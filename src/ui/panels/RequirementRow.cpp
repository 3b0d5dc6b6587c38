// A delivery row of an upgrade panel.
#include "ui/panels/RequirementRow.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "ui/framework/ItemIcon.h"
#include "ui/hud/UIPlay.h"
#include "ui/panels/shortfall/ResourceMissingElement.h"

#include <cmath>

namespace game {

namespace {
// Runs one item requirement from display to delivery. Init stores the item, amount and completed
// flag that the other methods read, then draws the row. OnClickUse takes the units from the
// inventory, while OnClickUseGem buys the shortfall first; both then call the subclass's Deliver.
// While enabled, the row listens for mined resources and redraws its quantity and buttons.
void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void SetShown(const engine::WeakRef<engine::Text>& text, bool shown) {
    if (engine::Text* t = text.Get()) t->gameObject()->SetActive(shown);
}
} // namespace

bool RequirementRow::HasEnoughItem() const {
    return DataWrapperItem::GetItem(id) >= requirement;
}

// The fields are set first because the helpers called below read them. The object is activated
// last, when its content is in place.
void RequirementRow::Init(const std::string& itemId, int amount, bool completed) {
    id = itemId;
    requirement = amount;
    isCompleted = completed;
    SetShown(tickComplete, completed);
    SetShown(textQuantity, !completed);
    if (engine::Text* name = textName.Get()) name->text = GameUtils::GetTranslateText("name_" + id);
    const int held = DataWrapperItem::GetItem(id);
    // The price covers the shortfall, rounded up once over the total: 10 asked, 7 held and 1.5
    // gems each give 4.5, shown as 5.
    if (engine::Text* gem = textGem.Get())
        gem->text = std::to_string(static_cast<int>(
            std::ceil(ConfigWrapperItem::GetItemCost(id) * static_cast<float>(requirement - held))));
    LoadIcon(icon.Get(), id, this);
    UpdateTextQuantity();
    ShowButtons();
    gameObject()->SetActive(true);
}

// At most one of the two buttons shows, and neither on a delivered row.
void RequirementRow::ShowButtons() {
    const bool enough = HasEnoughItem();
    SetShown(btnUse, !isCompleted && enough);
    SetShown(btnUseGem, !isCompleted && !enough);
}

void RequirementRow::ShowDelivered() {
    isCompleted = true;
    SetShown(btnUseGem, false);
    SetShown(btnUse, false);
    SetShown(textQuantity, false);
    SetShown(tickComplete, true);
}

void RequirementRow::UpdateTextQuantity() {
    const int held = DataWrapperItem::GetItem(id);
    engine::Text* quantity = textQuantity.Get();
    if (held < requirement) {
        if (quantity != nullptr)
            quantity->text = "<color=#E42C26>" + std::to_string(held) + "</color>/<color=#7A1916>" +
                             std::to_string(requirement) + "</color>";
        if (engine::Text* gem = textGem.Get()) SetShortGemFont(*gem);
    } else if (quantity != nullptr) {
        quantity->text =
            "<color=#04951A>" + std::to_string(held) + "/" + std::to_string(requirement) + "</color>";
    }
}

void RequirementRow::OnClickUse() {
    LoadIcon(icon.Get(), id, this);
    if (isCompleted || !HasEnoughItem()) return;
    // The units leave the inventory before Deliver, which counts on them being taken already.
    DataWrapperItem::RemoveItem(id, requirement);
    Deliver();
}

void RequirementRow::OnClickUseGem() {
    if (isCompleted) return;
    const int missing = requirement - DataWrapperItem::GetItem(id);
    // The items may have arrived since the buttons were drawn; nothing is charged, and the player
    // is offered the plain delivery instead.
    if (missing <= 0) {
        SetShown(btnUse, true);
        SetShown(btnUseGem, false);
        return;
    }
    const float price = ConfigWrapperItem::GetItemCost(id) * static_cast<float>(missing);
    const int paid = static_cast<int>(std::ceil(price));
    // Gems are whole, so comparing the unrounded price gives the same answer as comparing the
    // rounded one: 4.5 needs 5 gems, and 4 fail either way.
    if (price <= static_cast<float>(DataWrapperItem::Gem())) {
        // The bought units pass through the inventory: with 3 held and 5 asked, 2 are added and
        // then 5 removed, which leaves none.
        DataWrapperItem::AddItem(id, missing, false);
        GameUtils::LogCurrencySpend(DataWrapperItem::GEM, "buy_item_" + id, paid);
        DataWrapperItem::SetGem(DataWrapperItem::Gem() - paid);
        DataWrapperItem::RemoveItem(id, requirement);
        Deliver();
        if (finishGemClip)
            if (auto* audio = ManagerContainer::FindManager<AudioManager>())
                audio->PlayOneShot(finishGemClip);
        AfterGemDelivery();
        return;
    }
    // The panel closes and the demand is recorded before the gem purchase opens.
    ClosePanel();
    PlayerPrefController::SetDemandIAP("buy_item");
    if (UIPlay* hud = UIPlay::Instance()) hud->OnClickAddGem();
}

void RequirementRow::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnMiningResource) return;
    UpdateTextQuantity();
    ShowButtons();
}

// The flag is set once a bus was found, so a row enabled without one tries again next time, and
// OnDisable removes just what was added.
void RequirementRow::OnEnable() {
    if (subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnMiningResource, this);
        subscribed_ = true;
    }
}

void RequirementRow::OnDisable() {
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnMiningResource, this);
    subscribed_ = false;
}

} // namespace game
