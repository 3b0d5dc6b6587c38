// The save chooser's waiting state, its comparison, the two choices and its closing.
#include "platform/panels/ChooseDataPanel.h"

#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/frame/SceneLoader.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/DataController.h"
#include "engine/base/Log.h"
#include "platform/FirebaseServiceController.h"

#include <string>
#include <utility>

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

void ChooseDataPanel::OnClickLocal() {
    if (hasClick) return;
    hasClick = true;
    // The cloud copy is written whole from the device: islands not yet visited this run are read first,
    // or the post would carry fresh islands in their place.
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->LoadAllMap();
    if (auto* cloud = FirebaseServiceController::Instance()) {
        cloud->PostData(true);
    } else {
        engine::Log::Error("ChooseDataPanel: no cloud service to post the device save to");
    }
    cloudGameData.reset();
    OnClickClose();
}

void ChooseDataPanel::OnClickCloud() {
    if (hasClick) return;
    hasClick = true;
    DataController* data = ManagerContainer::FindManager<DataController>();
    if (data == nullptr || !cloudGameData) {
        // Nothing to install: the device save stays as it is and the game goes on.
        engine::Log::Error(
            "ChooseDataPanel: no cloud save to keep, or no saved-data manager; both saves stay");
        OnClickClose();
        return;
    }
    data->ReplaceData(std::move(*cloudGameData));
    cloudGameData.reset();
    // The replaced record and its islands are written now, and the restart waits for them: a stop between
    // this choice and the delayed saver's next write found no data.dat and began a new game.
    data->SaveAllData();
    data->WaitForPendingWrites();
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>(DataChangePayload{.instant = true}));
        bus->SendMessage(Message::Of<ZelMessageType::OnReplaceData>());
    }
    OnClickClose();
    if (auto* scenes = SceneLoader::Slot().Get()) {
        scenes->LoadScene("Reset", true, true);
    } else {
        engine::Log::Error("ChooseDataPanel: no scene controller to load Reset");
    }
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
