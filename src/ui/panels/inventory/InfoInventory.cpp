// The storage cell's info box and its exchange of items for experience.
#include "ui/panels/inventory/InfoInventory.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/input/Input.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "ui/framework/ItemProp.h"
#include "ui/panels/inventory/EleInventoryUI.h"
#include "ui/panels/inventory/InventoryUI.h"
#include "world/map/MapManager.h"

namespace game {

namespace {

// An item's description, or nothing while the text tables have none for it (never the bare key).
std::string DescriptionOf(const std::string& itemId) {
    // The lookup hands back the key itself when a text is missing, so comparing the result with
    // the key is how a missing description is told from a real one.
    const std::string key = "des_" + itemId;
    std::string text = GameUtils::GetTranslateText(key);
    return text == key ? std::string() : text;
}
// Stands in when no material or tool row supplies a level, so such an item counts as locked for
// players below 999.
constexpr int NO_UNLOCK_LEVEL = 999;
const engine::Color kHeldTint(0.8f, 0.8f, 0.8f, 1);

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

// Whether `object` is `target` or lies inside it (a button's caption is part of the button).
bool IsWithin(engine::GameObject* object, engine::GameObject* target) {
    // Climbs the parent chain from the object itself. The null test on target makes a missing
    // button match nothing.
    for (engine::GameObject* at = object; at != nullptr && target != nullptr; at = at->parent())
        if (at == target) return true;
    return false;
}
} // namespace

void InfoInventory::Init(EleInventoryUI* element, engine::Vector2 position,
                         std::function<void()> closeAction) {
    // The hold routine reads id and exp afresh on every step, so it has to stop before they
    // change; otherwise a hold begun on one item would go on exchanging the next one.
    StopHold();
    onClose = std::move(closeAction);
    id = element != nullptr ? element->Id : std::string();
    currentElement = element;
    if (auto* frame = popup.Get()) {
        // Only x and y follow the cell. The frame's own z is kept so its depth does not change.
        const float z = frame->transform().position().z;
        frame->transform().SetPosition({position.x - OFFSET_X, position.y, z});
        KeepBodyOnScreen();
    }
    if (auto* label = nameText.Get()) label->text = GameUtils::GetTranslateText("name_" + id);
    if (auto* label = description.Get()) label->text = DescriptionOf(id);
    gameObject()->SetActive(true);

    // The first letter of the id picks the table that supplies unlock level and experience. An id
    // with another prefix, an empty one, or one without a row keeps NO_UNLOCK_LEVEL.
    int unlockLevel = NO_UNLOCK_LEVEL;
    if (id.starts_with("m")) {
        if (const MaterialData* row = ConfigWrapperItem::GetMaterialData(id)) {
            unlockLevel = row->unlockLevel;
            exp = row->toExp;
        }
    } else if (id.starts_with("t")) {
        if (const ToolData* row = ConfigWrapperItem::GetToolData(id)) {
            unlockLevel = row->unlockLevel;
            exp = row->toExp;
        }
    }
    const int count = DataWrapperItem::GetItem(id);
    engine::GameObject* panel = exchangePanel.Get();
    engine::Text* lock = textLock.Get();
    bool exchangeable = false;
    if (id.starts_with("s")) {
        if (panel) panel->SetActive(false);
        if (lock) {
            lock->gameObject()->SetActive(true);
            lock->text = GameUtils::GetTranslateText("Can not exchange");
        }
        // Items whose id starts with "s" are refused whatever the player's level or count, so this
        // test comes before the level test.
        SetButtonGrey(true);
    } else if (DataWrapperInfo::Level() < unlockLevel) {
        // The comparison is strict: with an unlock level of 5, a level 4 player sees the lock text
        // and a level 5 player sees the exchange panel.
        if (panel) panel->SetActive(false);
        if (lock) {
            lock->gameObject()->SetActive(true);
            lock->text = GameUtils::GetTranslateText("unlock_at_level", {std::to_string(unlockLevel)});
        }
        SetButtonGrey(true);
    } else {
        if (panel) panel->SetActive(true);
        if (lock) lock->gameObject()->SetActive(false);
        // An unlocked item with none held still shows the panel, but with a grey button that takes
        // no taps.
        SetButtonGrey(count <= 0);
        exchangeable = count > 0;
    }
    if (auto* label = textExp.Get()) label->text = std::to_string(exp);
    SetButtonTint(engine::Color::white());
    canExchange_ = exchangeable;
    if (auto* label = textQuantity.Get()) label->text = "1/" + std::to_string(count);
}

void InfoInventory::Close() {
    // The routine is stopped before the callback runs and the box is hidden, so no exchange can
    // follow the closing. The callback stays stored, so another Close call runs it again.
    StopHold();
    if (onClose) onClose();
    gameObject()->SetActive(false);
}

void InfoInventory::OnTouchExchange() {
    // Cleared on each press, because the release handler reads this time to tell a tap from a
    // hold.
    touchTime = 0;
    // A second press while the routine is still running is ignored, so two routines never spend
    // units side by side.
    if (!canExchange_ || delayExchangeRoutine.IsRunning()) return;
    SetButtonTint(kHeldTint);
    delayExchangeRoutine = StartCoroutine(HoldRoutine());
}

void InfoInventory::OnReleaseExchange() {
    // StopHold resets the handle, so a release with no press before it, or one after the pointer
    // has left the button, ends here without exchanging anything.
    if (!delayExchangeRoutine.IsValid()) return;
    StopHold();
    // A hold that spent the last unit has already cleared canExchange_, so letting go does not try
    // one more exchange.
    if (!canExchange_) return;
    SetButtonTint(engine::Color::white());
    // Below 0.8 s the routine has only been counting and has exchanged nothing, so the tap's
    // single unit is turned in here. After a longer hold the repeats have done the work and the
    // release adds none.
    if (touchTime < HOLD_REPEAT_AFTER) {
        Exchange();
        Save();
    }
}

// Leaving the button cancels the press: the handle is reset, so the later release is not taken as
// a tap.
void InfoInventory::OnExitExchange() {
    StopHold();
    SetButtonTint(engine::Color::white());
}

engine::Routine InfoInventory::HoldRoutine() {
    while (true) {
        // Checked on every step, so the routine ends by itself once the pointer is up or the last
        // unit is gone, and saves what the repeats changed.
        if (!engine::Input::GetMouseButton(0) || DataWrapperItem::GetItem(id) <= 0) {
            Save();
            co_return;
        }
        // Each 0.1 s step first adds to touchTime; once that reaches 0.8, after about eight steps,
        // it stops growing and each further step exchanges one unit.
        if (touchTime < HOLD_REPEAT_AFTER)
            touchTime += HOLD_STEP;
        else
            Exchange();
        co_await engine::WaitSecondsRealtime{HOLD_STEP};
    }
}

void InfoInventory::StopHold() {
    if (delayExchangeRoutine.IsValid()) delayExchangeRoutine.Stop();
    // Resetting the handle, not just stopping it, is what lets OnReleaseExchange see that no press
    // is pending.
    delayExchangeRoutine = {};
}

void InfoInventory::Exchange() {
    // Only what the player holds is turned in.
    if (DataWrapperItem::GetItem(id) <= 0) return;
    DataWrapperItem::RemoveItem(id, 1);
    DataWrapperInfo::AddExp(exp);
    if (auto* frame = popup.Get()) {
        const engine::Vector3 at = frame->transform().position();
        ItemProp::Spawn(EXP_ICON, 1, engine::Vector2{at.x, at.y}, true);
    }
    // Read again after the removal, so the button state and the label show what is left.
    const int count = DataWrapperItem::GetItem(id);
    if (count <= 0) {
        SetButtonGrey(true);
        canExchange_ = false;
    }
    // The storage cell behind the box shows the same item, so its count is refreshed too. The weak
    // reference covers a cell that has been destroyed meanwhile.
    if (EleInventoryUI* cell = currentElement.Get()) cell->UpdateQuantity();
    if (auto* label = textQuantity.Get()) label->text = "1/" + std::to_string(count);
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clickClip, false, 0);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->SendMessage(Message::Of<ZelMessageType::OnExchangeExp>({exp}));
        // InventoryUI listens for this message and redraws its capacity bar, so it is sent after
        // the item has been removed.
        bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>({true}));
    }
}

void InfoInventory::Find() {
    StopHold();
    if (MapManager* map = MapManager::Instance()) map->FindSource(id);
    // The callback captures nothing and looks the storage popup up when it runs, so it does not
    // depend on this box still being there.
    ManagerExtension::DelayInvoke(
        this,
        [] {
            if (auto* storage = InventoryUI::ExistingInstance()) storage->Close();
        },
        0);
    gameObject()->SetActive(false);
}

void InfoInventory::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    TouchInputHelper* touch = TouchInputHelper::Instance();
    if (touch != nullptr) {
        for (const engine::RaycastResult& hit : touch->GetRaycastUIHit()) {
            engine::GameObject* object = hit.gameObject.Get();
            // A press on either button is left to that button's own handlers; closing here would
            // stop the hold or hide the box before they finish. A press elsewhere, even on the
            // box's own background, closes it, as does any press when there is no touch helper.
            if (IsWithin(object, buttonExchangeExp.Get() ? buttonExchangeExp.Get()->gameObject() : nullptr) ||
                IsWithin(object, buttonFind.Get()))
                return;
        }
    }
    Close();
}

// Measures the drawn body but moves the frame that carries it. It has to run after the frame is
// placed, since the rectangles are read at the current position.
void InfoInventory::KeepBodyOnScreen() {
    engine::GameObject* frame = popup.Get();
    engine::GameObject* drawn = body.Get();
    engine::Canvas* canvas = drawn != nullptr ? drawn->GetComponentInParent<engine::Canvas>() : nullptr;
    if (frame == nullptr || canvas == nullptr || canvas->rootCanvas() == nullptr) return;
    const engine::Rect screen = engine::RectTransform::Of(canvas->rootCanvas()->gameObject()).WorldRect();
    const engine::Rect box = engine::RectTransform::Of(drawn).WorldRect();
    float dx = 0, dy = 0;
    // The shift is the distance by which an edge sticks out: with a screen from 0 to 10 and a box
    // from 9 to 11, dx is 10 - 11 = -1. A box wider than the screen is aligned to the left edge,
    // as that side is tested first.
    if (box.xMin() < screen.xMin())
        dx = screen.xMin() - box.xMin();
    else if (box.xMax() > screen.xMax())
        dx = screen.xMax() - box.xMax();
    if (box.yMin() < screen.yMin())
        dy = screen.yMin() - box.yMin();
    else if (box.yMax() > screen.yMax())
        dy = screen.yMax() - box.yMax();
    if (dx == 0 && dy == 0) return;
    const engine::Vector3 at = frame->transform().position();
    frame->transform().SetPosition({at.x + dx, at.y + dy, at.z});
}

// Grey is set through the material and the held tint through the color, so either can change
// without undoing the other.
void InfoInventory::SetButtonGrey(bool grey) {
    if (auto* image = buttonExchangeExp.Get()) image->material = grey ? grayMat : engine::Material::Default();
}

void InfoInventory::SetButtonTint(engine::Color tint) {
    if (auto* image = buttonExchangeExp.Get()) image->color = tint;
}

} // namespace game
