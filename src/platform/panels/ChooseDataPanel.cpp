// The save chooser's waiting state, its comparison and its closing.
#include "platform/panels/ChooseDataPanel.h"

#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"

#include <string>

namespace game {

namespace {
void SetText(const engine::WeakRef<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}
void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}
} // namespace

void ChooseDataPanel::Initialize() {
    ISaveChooser::Slot().Register(this, this);
}

void ChooseDataPanel::OnDestroy() {
    ISaveChooser::Slot().Withdraw(this);
    BasePopup<ChooseDataPanel>::OnDestroy();
}

void ChooseDataPanel::Wait() {
    SetShown(panelWait, true);
    if (engine::GameObject* frame = popup.Get()) frame->transform().SetLocalScale(0);
    gameObject()->SetActive(true);
}

bool ChooseDataPanel::IsWaiting() const {
    const engine::GameObject* wait = panelWait.Get();
    return gameObject()->activeSelf() && wait != nullptr && wait->activeSelf();
}

int ChooseDataPanel::GemsOf(const GameData& gameData) {
    for (const CountObject& entry : gameData.inventory) {
        if (entry.id == DataWrapperItem::GEM) return entry.count;
    }
    return 0;
}

void ChooseDataPanel::Show(std::shared_ptr<GameData> gameData) {
    SetShown(panelWait, false);
    if (engine::GameObject* frame = popup.Get()) {
        frame->transform().SetLocalScale(0);
        OpenWith(frame);
    } else {
        gameObject()->SetActive(true);
    }
    hasClick = false;
    SetText(textLevelLocal, "Lv. " + std::to_string(DataWrapperInfo::Level()));
    SetText(textGemLocal, std::to_string(DataWrapperItem::Gem()));
    if (gameData) {
        SetText(textLevelCloud, "Lv. " + std::to_string(gameData->level));
        SetText(textGemCloud, std::to_string(GemsOf(*gameData)));
    }
    cloudGameData = std::move(gameData);
}

void ChooseDataPanel::OnClickClose() {
    if (!gameObject()->activeSelf()) return;
    SetShown(panelWait, false);
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
}

} // namespace game
