// The eating panel: food cards, the drag into the table's slots, the total and Eat.
#include "ui/panels/production/EatingUI.h"

#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/sheets/ToolData.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/world2d/Camera.h"
#include "objects/buildings/production/EatingBuilding.h"
#include "progression/tutorial/PassiveTutorialObject.h"
#include "ui/framework/ItemProp.h"
#include "ui/panels/UpgradeButton.h"
#include "world/camera/CameraController.h"
#include "world/map/MapManager.h"

#include <cstdlib>

namespace game {

namespace {

// Lets the player drag foods from cards into table slots and eat them for energy. Pressing a card
// opens its details and starts a drag; Update moves the picture until release, Drop tests where it
// landed, and FillFoodToSlot puts the food into the first free slot. Until Eat is pressed only the
// numbers on the cards change: a drop takes one off and a cancel puts it back, while the saved
// items stay as they were. OnClickEat then adds the energy, removes the items and closes the panel
// after a delay.
constexpr const char* HINT_METHOD = "CheckSpawnPassiveTutorial";

// An id without a tool row counts as 0, so it adds nothing to the total.
int EnergyOf(const std::string& id) {
    const ToolData* tool = ConfigWrapperItem::GetToolData(id);
    return tool == nullptr ? 0 : tool->energy;
}

// The number a text shows after an optional leading "x"; 0 when it shows none.
int NumberIn(const std::string& text) {
    // "x12" gives 12, "35" gives 35, and an empty text gives 0. It reads back both the card
    // counts, written with an x, and the energy total, written without one.
    const std::string digits = !text.empty() && text[0] == 'x' ? text.substr(1) : text;
    return static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
}

// Without a sprite controller the callback never runs and the old picture stays. The callback may
// outlive its target, which is why the callers capture weak references.
void LoadIcon(const std::string& id, std::function<void(engine::SpritePtr)> done,
              const engine::Object* owner) {
    const auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites != nullptr) sprites->GetIconSprite(id, std::move(done), owner);
}

} // namespace

// The food card.

void FoodElement::Init(const std::string& id, std::function<void(FoodElement&)> onDragFood) {
    // Binds the card to a food. A food without a row or above the player's level hides the card
    // and returns early, before the count, the picture and the press action are set.
    ID = id;
    const ToolData* tool = ConfigWrapperItem::GetToolData(id);
    if (tool == nullptr || DataWrapperInfo::Level() < tool->unlockLevel) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::Text* text = textCount.Get()) text->text = "x" + std::to_string(DataWrapperItem::GetItem(id));
    const engine::WeakRef<engine::Image> target(icon.Get());
    LoadIcon(
        id,
        [target](engine::SpritePtr sprite) {
            if (engine::Image* image = target.Get(); image != nullptr && sprite)
                image->sprite = std::move(sprite);
        },
        this);
    gameObject()->SetActive(true);
    if (engine::Image* image = icon.Get()) image->gameObject()->SetActive(true);
    // The panel reuses its cards on each opening, so a frame left from an earlier selection is
    // cleared.
    SetSelectionActive(false);
    onDragFood_ = std::move(onDragFood);
}

// The label itself holds the count: there is no separate number, so whatever is written to the
// text becomes the value for the next change.
int FoodElement::ShownCount() const {
    const engine::Text* text = textCount.Get();
    return text == nullptr ? 0 : NumberIn(text->text);
}

// Changes only what the card shows. With "x3", an offset of -1 writes "x2", and the saved item
// count is not touched.
void FoodElement::SetChangeQuantity(int offset) {
    if (engine::Text* text = textCount.Get()) text->text = "x" + std::to_string(ShownCount() + offset);
}

void FoodElement::OnPointerDown() {
    if (onDragFood_) onDragFood_(*this);
}

void FoodElement::SetSelectionActive(bool active) {
    if (engine::GameObject* frame = select.Get()) frame->SetActive(active);
}

void FoodElement::Handle(const Message& message) {
    // EatingUI::Init clears the ID of cards that have no food, and such cards must not look up an
    // item.
    if (message.type != ZelMessageType::OnDataChange || ID.empty()) return;
    if (engine::Text* text = textCount.Get()) text->text = "x" + std::to_string(DataWrapperItem::GetItem(ID));
}

// The table slot.

bool SlotEating::HasFood() const {
    // Goes by the visible picture, not by Id: a slot whose first sprite is still loading already
    // has an Id but returns false here.
    const engine::Image* image = icon.Get();
    return image != nullptr && image->gameObject()->activeSelf();
}

void SlotEating::Empty() {
    // Clearing Id also turns away a sprite still on its way, since the callback in Init compares
    // ids. The cancel action is left alone, because OnClickCancel still needs it after this call.
    Id.clear();
    if (engine::Image* image = icon.Get()) image->gameObject()->SetActive(false);
    if (engine::GameObject* cancel = btnCancel.Get()) cancel->SetActive(false);
}

// A slot that is switched on starts without a food. The old cancel action is dropped without being
// run, so no card gets a unit back from it.
void SlotEating::OnEnable() {
    onClickCancel_ = nullptr;
    Id.clear();
}

void SlotEating::Init(const std::string& id, std::function<void()> onClickCancel) {
    // Set before the icon is requested, because the callback accepts the sprite only if Id still
    // names the same food.
    Id = id;
    // An image that already has a sprite is shown at once; one without stays hidden until the
    // callback delivers it.
    if (engine::Image* image = icon.Get(); image != nullptr && image->sprite)
        image->gameObject()->SetActive(true);
    const engine::WeakRef<SlotEating> self(this);
    LoadIcon(
        id,
        [self, id](engine::SpritePtr sprite) {
            SlotEating* slot = self.Get();
            // A sprite that arrives after the slot changed food belongs to nobody.
            if (slot == nullptr || sprite == nullptr || slot->Id != id) return;
            if (engine::Image* image = slot->icon.Get()) {
                image->sprite = std::move(sprite);
                image->gameObject()->SetActive(true);
            }
        },
        this);
    if (engine::GameObject* cancel = btnCancel.Get()) cancel->SetActive(true);
    onClickCancel_ = std::move(onClickCancel);
}

void SlotEating::OnClickCancel() {
    // Emptied before the action runs, because the action recounts the total and must no longer
    // find this food in the slot.
    Empty();
    auto action = std::move(onClickCancel_);
    // A moved-from std::function has no guaranteed state, so the field is cleared explicitly. A
    // second click then finds no action and cannot give the food back twice.
    onClickCancel_ = nullptr;
    if (action) action();
}

// Unlike a cancel, the action is dropped without running: the food has been eaten and must not go
// back to its card.
void SlotEating::OnEating() {
    Empty();
    onClickCancel_ = nullptr;
}

// The panel.

void EatingUI::Initialize() {
    // Cleared so that running this again does not list the foods twice. The order of the table
    // becomes the order of the cards, since Init pairs them by index.
    foodIds.clear();
    for (const ToolData& row : ConfigWrapperItem::GetAllToolData()) {
        if (ConfigWrapperItem::IsFood(row.id)) foodIds.push_back(row.id);
    }
    // Too few cards is only logged; the foods past the last card cannot be chosen in this panel.
    if (foodElements.size() < foodIds.size())
        engine::Log::Error("the eating panel has " + std::to_string(foodElements.size()) + " cards for " +
                           std::to_string(foodIds.size()) + " foods; the rest have none");
    // Registered under a name because the hint is scheduled and cancelled by that name in
    // FillFoodToSlot and OnClickEat.
    RegisterMethod(HINT_METHOD, [this] { CheckSpawnPassiveTutorial(); });
}

FoodElement* EatingUI::CardOf(const std::string& id) const {
    for (const engine::WeakRef<FoodElement>& ref : foodElements)
        if (FoodElement* card = ref.Get(); card != nullptr && card->ID == id) return card;
    return nullptr;
}

// Takes the first slot in list order that is shown and holds no food. The check on the object
// matters for the third slot, which Init can hide. Null means the table is full.
SlotEating* EatingUI::FreeSlot() const {
    for (const engine::WeakRef<SlotEating>& ref : slots)
        if (SlotEating* slot = ref.Get();
            slot != nullptr && slot->gameObject()->activeSelf() && !slot->IsActive())
            return slot;
    return nullptr;
}

void EatingUI::Init(const std::string& building) {
    Open(building);
    if (engine::GameObject* detail = detailPanel.Get()) detail->SetActive(false);
    if (engine::Image* drag = foodDrag.Get()) drag->gameObject()->SetActive(false);
    currentFoodDrag.clear();
    const engine::WeakRef<EatingUI> self(this);
    for (std::size_t i = 0; i < foodElements.size(); ++i) {
        FoodElement* card = foodElements[i].Get();
        if (card == nullptr) continue;
        if (i >= foodIds.size()) {
            // Without an ID the spare card is not found by CardOf and ignores data changes.
            card->ID.clear();
            card->gameObject()->SetActive(false);
            continue;
        }
        card->Init(foodIds[i], [self](FoodElement& pressed) {
            if (EatingUI* panel = self.Get()) {
                // The details open on every press, even when none of the food is left and the drag
                // below does not start.
                panel->OpenDetailPanel(pressed);
                panel->OnStartDragFood(pressed);
            }
        });
    }
    for (const engine::WeakRef<SlotEating>& ref : slots)
        if (SlotEating* slot = ref.Get()) slot->OnClickCancel();
    // The third slot is hidden only at building level 1. A table with fewer than three slots skips
    // this.
    if (slots.size() > 2)
        if (SlotEating* third = slots[2].Get())
            third->gameObject()->SetActive(DataWrapperBuilding::GetBuildingLevel(building) != 1);
    UpdateTotalEnergy();
    if (UpgradeButton* upgrade = btnUpgrade.Get())
        upgrade->Init(building, [self] {
            if (EatingUI* panel = self.Get()) panel->Close();
        });
    if (engine::Text* total = textEnergyTotal.Get()) total->text = "0";
    if (engine::GameObject* holder = slotFoodHolder.Get()) {
        // An earlier rise may still be running and would go on moving the holder after its
        // position is reset, so it is stopped first.
        engine::Tweens::Kill(holder->transform());
        holder->transform().localPosition = {0, SLOTS_START_Y, 0};
        engine::Tweens::MoveLocalY(holder->transform(), 0, SLOTS_RISE_SECONDS);
    }
    for (std::size_t k = 0; k < foodElements.size(); ++k) {
        FoodElement* card = foodElements[k].Get();
        if (card == nullptr) continue;
        // The cards pop up one after another: the first at once, the fourth after three times
        // CARD_STAGGER. A missing card is skipped but keeps its place in the timing.
        engine::Tweens::Kill(card->transform());
        card->transform().SetLocalScale(0);
        engine::Tweens::Scale(card->transform(), 1, CARD_POP_SECONDS)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(CARD_STAGGER * static_cast<float>(k));
    }
}

void EatingUI::OpenDetailPanel(FoodElement& card) {
    // Kept for OnClickFind, which looks up the building that makes this food.
    activeDetailId = card.ID;
    if (engine::Text* name = textFoodDetailName.Get())
        name->text = GameUtils::GetTranslateText("name_" + card.ID);
    if (engine::Text* energy = textEnergyDetail.Get()) energy->text = std::to_string(EnergyOf(card.ID));
    if (engine::GameObject* detail = detailPanel.Get()) detail->SetActive(true);
    // All frames go off before one goes on, so at most one card looks selected.
    for (const engine::WeakRef<FoodElement>& ref : foodElements)
        if (FoodElement* other = ref.Get()) other->SetSelectionActive(false);
    card.SetSelectionActive(true);
}

void EatingUI::OnStartDragFood(FoodElement& card) {
    // The saved count still includes the foods lying in the slots, so one is taken off for each.
    // With 3 owned and 2 on the table, 1 is left and the drag starts; with 2 owned and 2 on the
    // table it does not.
    int available = DataWrapperItem::GetItem(card.ID);
    for (const engine::WeakRef<SlotEating>& ref : slots)
        if (SlotEating* slot = ref.Get(); slot != nullptr && slot->Id == card.ID) --available;
    if (available <= 0) return;
    currentFoodDrag = card.ID;
    engine::Image* drag = foodDrag.Get();
    if (drag == nullptr) return;
    const engine::WeakRef<engine::Image> target(drag);
    LoadIcon(
        card.ID,
        [target](engine::SpritePtr sprite) {
            if (engine::Image* image = target.Get(); image != nullptr && sprite)
                image->sprite = std::move(sprite);
        },
        this);
    // Placed on the card before it is shown, so that it does not appear for a moment where the
    // last drag ended.
    drag->transform().SetPosition(card.transform().position());
    drag->gameObject()->SetActive(true);
}

// The visible drag picture is what marks a drag as running; while it is hidden there is nothing to
// do here.
void EatingUI::Update() {
    engine::Image* drag = foodDrag.Get();
    if (drag == nullptr || !drag->gameObject()->activeSelf()) return;
    if (engine::Input::GetMouseButton(0)) {
        if (CameraController* camera = CameraController::Instance())
            drag->transform().SetPosition(camera->ScreenToOverlay(engine::Input::mousePosition()));
        return;
    }
    // Released (this frame, or between two frames).
    drag->gameObject()->SetActive(false);
    Drop();
}

// Accepts a release over the slot zone or the centre. Anywhere else, or with a full table, nothing
// has to be undone, because the counts change only in FillFoodToSlot.
void EatingUI::Drop() {
    if (FreeSlot() == nullptr) return;
    TouchInputHelper* touch = TouchInputHelper::Instance();
    if (touch == nullptr) return;
    const engine::GameObject* zone = slotZone.Get();
    const engine::GameObject* middle = center.Get();
    for (const engine::RaycastResult& hit : touch->GetRaycastUIHit()) {
        const engine::GameObject* object = hit.gameObject.Get();
        // The object is known to be set before the comparison, so a missing zone or centre cannot
        // match it.
        if (object == nullptr || (object != zone && object != middle)) continue;
        if (engine::GameObject* detail = detailPanel.Get()) detail->SetActive(false);
        FillFoodToSlot();
        // Leaves at the first match: a release that hits both the zone and the centre must fill
        // one slot, not two.
        return;
    }
}

void EatingUI::FillFoodToSlot() {
    SlotEating* slot = FreeSlot();
    if (slot == nullptr || currentFoodDrag.empty()) return;
    // A copy, because the next drag overwrites currentFoodDrag while the cancel action below must
    // still name this food.
    const std::string food = currentFoodDrag;
    // Takes one off the card's shown number; the cancel action adds the same one back.
    if (FoodElement* card = CardOf(food)) card->SetChangeQuantity(-1);
    const engine::WeakRef<EatingUI> self(this);
    slot->Init(food, [self, food] {
        EatingUI* panel = self.Get();
        if (panel == nullptr) return;
        panel->UpdateTotalEnergy();
        if (FoodElement* card = panel->CardOf(food)) card->SetChangeQuantity(1);
    });
    UpdateTotalEnergy();
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnDropFood>());
    ManagerExtension::InvokeUnique(this, HINT_METHOD, EAT_HINT_DELAY);
}

// Sums the energy of the foods on the table, so foods of 10 and 25 write "35". OnClickEat reads
// its amount back from this text, so it has to be called after every change to a slot.
void EatingUI::UpdateTotalEnergy() {
    int total = 0;
    for (const engine::WeakRef<SlotEating>& ref : slots)
        if (SlotEating* slot = ref.Get(); slot != nullptr && slot->IsActive()) total += EnergyOf(slot->Id);
    if (engine::Text* text = textEnergyTotal.Get()) text->text = std::to_string(total);
}

// Grants exactly the total on display. A total of 0, or no text for it, ends the call with nothing
// eaten.
void EatingUI::OnClickEat() {
    const engine::Text* totalText = textEnergyTotal.Get();
    const int total = totalText == nullptr ? 0 : NumberIn(totalText->text);
    if (total <= 0) return;
    MapManager* map = MapManager::Instance();
    auto* table =
        map == nullptr ? nullptr : dynamic_cast<EatingBuilding*>(map->GetBuildingById(TABLE_BUILDING));
    if (table != nullptr) table->Eat();
    // With the text at 0, another tap before the delayed close stops at the check above and does
    // not pay again. The amount itself was copied into total beforehand.
    if (engine::Text* text = textEnergyTotal.Get()) text->text = "0";
    CancelInvoke(HINT_METHOD);
    GameUtils::LogCurrencyEarn(DataWrapperItem::ENERGY, ENERGY_SOURCE, total, "Ingame");
    DataWrapperItem::SetEnergy(DataWrapperItem::Energy() + total);
    // Every slot holding a food gives it up, whether or not its picture has arrived: the total counted it.
    for (const engine::WeakRef<SlotEating>& ref : slots) {
        SlotEating* slot = ref.Get();
        if (slot == nullptr || !slot->IsActive()) continue;
        // Has to come before OnEating, which clears the Id that names the item.
        DataWrapperItem::RemoveItem(slot->Id, 1);
        slot->OnEating();
    }
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(eatingClip);
    // Saved once the energy is added and the items are removed, so that both are stored together.
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(false);
    // Stays at zero when there is no camera or no table; the icons then start from that point.
    engine::Vector2 from{};
    if (CameraController* camera = CameraController::Instance(); camera != nullptr && table != nullptr) {
        const engine::Vector3 at = camera->WorldToOverlay(table->transform().position());
        from = {at.x, at.y};
    }
    ManagerExtension::DelayInvoke(
        this, [total, from] { ItemProp::Spawn(DataWrapperItem::ENERGY, total, from, true); }, ICONS_DELAY);
    const engine::WeakRef<EatingUI> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (EatingUI* panel = self.Get()) panel->Close();
        },
        CLOSE_DELAY);
}

// Sends the player to the building that makes the food whose details were opened last. If no
// building makes it, the error is logged and the panel stays open.
void EatingUI::OnClickFind() {
    const std::string* building = ConfigWrapperItem::GetToolCraftFrom(activeDetailId);
    if (building == nullptr) {
        engine::Log::Error("no building crafts '" + activeDetailId + "'");
        return;
    }
    if (MapManager* map = MapManager::Instance()) map->FindSource(*building);
    const engine::WeakRef<EatingUI> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (EatingUI* panel = self.Get()) panel->Close();
        },
        CLOSE_DELAY);
}

// Shows the hint to players up to EAT_HINT_MAX_LEVEL who have not completed it, one at a time. It
// is scheduled by each food put on the table, and OnClickEat cancels it.
void EatingUI::CheckSpawnPassiveTutorial() {
    if (DataWrapperInfo::Level() > EAT_HINT_MAX_LEVEL || passiveTutObject.Get() != nullptr ||
        passiveTutTemplate.empty() || DataWrapperTutorialDialog::IsPassiveTutorialCompleted(EAT_HINT_ID))
        return;
    engine::GameObject* hint = engine::Engine::Current().Instantiate(passiveTutTemplate.name, gameObject());
    if (hint == nullptr) return;
    hint->SetName("PassiveTut_" + std::to_string(EAT_HINT_ID));
    PassiveTutorialObject::AssignId(hint, EAT_HINT_ID);
    // Put on the Eat button when there is one; otherwise it stays where it was created.
    if (engine::GameObject* eat = btnEat.Get()) hint->transform().SetPosition(eat->transform().position());
    hint->transform().SetLocalScale(1);
    passiveTutObject = hint;
}

} // namespace game
