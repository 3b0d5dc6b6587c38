// The storage popup's show, tabs, capacity and close.
#include "ui/panels/inventory/InventoryUI.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "engine/tween/Tweens.h"
#include "ui/panels/inventory/InfoInventory.h"
#include "ui/panels/inventory/TabInventory.h"

namespace game {

namespace {
void Play(const engine::AudioClipPtr& clip) {
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip, false, 0);
}
} // namespace

void InventoryUI::Initialize() {
    // Cells have to exist before a tab is shown, because enabling a tab only refreshes the cells
    // it already has.
    for (ITabInventory* content : gameObject()->GetComponentsInChildren<ITabInventory>(true))
        content->SpawnItems();
}

void InventoryUI::Show() {
    OpenWith(popup.Get());
    // Tab returns early when the chosen content is already active. Switching all contents off
    // first makes Tab(0) really activate the first one, which runs its OnEnable and refreshes the
    // cell counts.
    for (const auto& content : tab) {
        if (auto* go = content.Get()) go->SetActive(false);
    }
    Tab(0);
    UpdateQuantity();
    InitUpgradeButton();
    Play(appearClip);
    // An info box left from an earlier opening would still describe its old cell, so it is closed.
    if (InfoInventory* info = InfoInventory::Instance()) info->Close();
}

void InventoryUI::InitUpgradeButton() {
    UpgradeButton* upgrade = btnUpgrade.Get();
    if (upgrade == nullptr) return;
    // The upgrade button keeps this callback, so it holds a weak reference and does nothing if the
    // popup is gone by then.
    engine::WeakRef<InventoryUI> self(this);
    upgrade->Init(STORAGE_BUILDING, [self] {
        if (auto* storage = self.Get()) storage->Close();
    });
}

void InventoryUI::Tab(int index) {
    if (index < 0 || index >= static_cast<int>(tab.size())) return;
    // Choosing the tab already shown changes nothing, so its cells are not refreshed and no tween
    // starts.
    if (auto* chosen = tab[static_cast<std::size_t>(index)].Get(); chosen && chosen->activeSelf()) return;
    for (std::size_t i = 0; i < tab.size(); ++i) {
        const bool selected = static_cast<int>(i) == index;
        if (auto* content = tab[i].Get()) content->SetActive(selected);
        // There may be fewer buttons than contents; a content without one is still switched.
        engine::GameObject* button = i < icon.size() ? icon[i].Get() : nullptr;
        if (button == nullptr) continue;
        if (selected) {
            engine::Tweens::Scale(button->transform(), 1.0f, TAB_BUTTON_SECONDS);
        } else if (button->transform().localScale.x == 1.0f) {
            // Only a button at exactly full scale is shrunk, so those already at 0.88 get no new
            // tween.
            engine::Tweens::Scale(button->transform(), UNSELECTED_TAB_SCALE, TAB_BUTTON_SECONDS);
        }
    }
}

void InventoryUI::UpdateQuantity() {
    const int count = DataWrapperItem::InventoryCount();
    const int max = DataWrapperInfo::MaxInventory();
    // The cast keeps the division from being done in integers: 30 of 120 gives 0.25, not 0. A
    // capacity of zero shows an empty bar instead of dividing by it.
    if (auto* bar = sliderQuantity.Get()) bar->SetValue(max > 0 ? static_cast<float>(count) / max : 0.0f);
    if (auto* label = textQuantity.Get()) label->text = std::to_string(count) + "/" + std::to_string(max);
}

void InventoryUI::Close() {
    Play(disappearClip);
    CloseWith(popup.Get(), {}, CLOSE_SECONDS);
}

void InventoryUI::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnDataChange) return;
    UpdateQuantity();
    InitUpgradeButton();
}

} // namespace game
