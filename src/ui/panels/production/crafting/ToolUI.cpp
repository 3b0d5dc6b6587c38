// A tool card's count, lock look and callbacks.
#include "ui/panels/production/crafting/ToolUI.h"

#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/tables/ConfigWrapperItem.h"
#include "ui/framework/ItemIcon.h"

namespace game {

// Binds a card to one tool, keeps its count current and hands taps and drags to the panel's
// callbacks. Init stores ID before the rest because the count and the level test both read it.
// While the card is enabled, mining, collecting and queue messages make it read the count again.
void ToolUI::Init(const std::string& id, Callback click, Callback drag) {
    ID = id;
    onClick = std::move(click);
    onDrag = std::move(drag);
    ChangeInventory();
    if (engine::Image* picture = icon.Get()) {
        LoadIcon(picture, id, this);
        // Grey needs both a locked tool and a grey material; a locked card without one falls back
        // to the default look.
        picture->material = IsLevelPlayerEnough() || !grayMat ? engine::Material::Default() : grayMat;
    }
    gameObject()->SetActive(true);
    SetSelectionActive(false);
}

void ToolUI::ChangeInventory() {
    if (engine::Text* label = countText.Get())
        label->text = "x" + std::to_string(DataWrapperItem::GetItem(ID));
}

void ToolUI::OnClick() {
    if (onClick) onClick(*this);
}

void ToolUI::OnDrag() {
    if (onDrag) onDrag(*this);
}

void ToolUI::SetSelectionActive(bool active) {
    if (engine::GameObject* mark = select.Get()) mark->SetActive(active);
}

bool ToolUI::IsLevelPlayerEnough() const {
    const ToolData* row = ConfigWrapperItem::GetToolData(ID);
    return row != nullptr && DataWrapperInfo::Level() >= row->unlockLevel;
}

void ToolUI::Handle(const Message& message) {
    switch (message.type) {
    case ZelMessageType::OnMiningResource:
    case ZelMessageType::OnCollectToolCraft:
    case ZelMessageType::OnAlterCrafting:
        ChangeInventory();
        break;
    default:
        break;
    }
}

void ToolUI::OnEnable() {
    subscription_.Subscribe();
    // Messages sent while the card was disabled did not reach it, so the count is read again here.
    // An empty ID means Init has not run yet.
    if (!ID.empty()) ChangeInventory();
}

} // namespace game
