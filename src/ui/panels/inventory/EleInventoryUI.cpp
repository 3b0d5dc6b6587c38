// A storage cell: unlock level by the item's kind, the picture once, the count, the lock state.
#include "ui/panels/inventory/EleInventoryUI.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/scene/GameObject.h"
#include "ui/panels/inventory/InfoInventory.h"

namespace game {

namespace {
// Binds a storage cell to an item and keeps its count and lock state current. Init stores the id
// and the unlock level, asks for the icon, then calls UpdateQuantity and CheckUnlock, which read
// those two fields and so must come after them. While the cell is enabled, a mining message
// refreshes the count.
int UnlockLevelOf(const std::string& id) {
    const char kind = id.empty() ? '\0' : id[0];
    if (kind == 'm') {
        if (const MaterialData* row = ConfigWrapperItem::GetMaterialData(id)) return row->unlockLevel;
    } else if (kind == 't') {
        if (const ToolData* row = ConfigWrapperItem::GetToolData(id)) return row->unlockLevel;
    } else if (kind == 's') {
        if (const SpecialItemData* row = ConfigWrapperItem::GetSpecialItemData(id)) return row->unlockLevel;
    }
    // Reached for an empty id, another first letter or an id without a table row; the cell then
    // counts as locked below level 999.
    return EleInventoryUI::NO_UNLOCK_LEVEL;
}
} // namespace

void EleInventoryUI::Init(const std::string& id) {
    Id = id;
    // An earlier CheckUnlock may have hidden the cell, so it is shown first; the CheckUnlock at
    // the end can hide it again.
    gameObject()->SetActive(true);
    unlockLevel = UnlockLevelOf(id);
    engine::Image* picture = icon.Get();
    // Asked for only while the image has no sprite, so repeated calls for the same item do not
    // load it again once it is there.
    if (picture && !picture->sprite) {
        if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
            engine::WeakRef<engine::Image> weak(picture);
            sprites->GetIconSprite(
                id,
                [weak](engine::SpritePtr sprite) {
                    // The cell shows the picture itself, whatever stood in its place before it came.
                    if (auto* image = weak.Get(); image && sprite) {
                        image->sprite = std::move(sprite);
                        image->color = engine::Color::white();
                    }
                },
                this);
        }
    }
    UpdateQuantity();
    CheckUnlock();
}

void EleInventoryUI::CheckUnlock() {
    // With an unlock level of 5, a player at level 4 is locked out and one at level 5 is not.
    const bool locked = DataWrapperInfo::Level() < unlockLevel;
    const ToolData* tool = Id.rfind("t", 0) == 0 ? ConfigWrapperItem::GetToolData(Id) : nullptr;
    // These items vanish while locked instead of turning grey, so their material is left alone. A
    // tool id without a table row is not among them and goes grey.
    if (Id.rfind("s_", 0) == 0 || (tool && tool->hideIfLock)) {
        gameObject()->SetActive(!locked);
        return;
    }
    if (auto* picture = icon.Get()) picture->material = locked ? grayMat : engine::Material::Default();
}

void EleInventoryUI::ShowInfo() {
    // The grey is lifted for the info box; the callback given to it runs CheckUnlock, which puts
    // the grey back if the item is still locked.
    if (auto* picture = icon.Get()) picture->material = engine::Material::Default();
    InfoInventory* info = InfoInventory::Instance();
    if (info == nullptr) return;
    const engine::Vector3 at = transform().position();
    // The info box holds the callback and may outlive the cell, hence the weak reference.
    engine::WeakRef<EleInventoryUI> self(this);
    info->Init(this, {at.x, at.y}, [self] {
        if (auto* cell = self.Get()) cell->CheckUnlock();
    });
}

void EleInventoryUI::UpdateQuantity() {
    // The count is read anew from the player's items instead of being added up from messages, so a
    // repeated message does no harm.
    if (auto* label = text.Get()) label->text = std::to_string(DataWrapperItem::GetItem(Id));
}

void EleInventoryUI::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnMiningResource) UpdateQuantity();
}

} // namespace game
