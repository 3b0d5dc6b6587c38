// The play-testers' cheat panel.
#include "devtools/CheatButton.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/scenes/SceneController.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/island/DataWrapperMap.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/sheets/QuestData.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/world2d/Camera.h"
#include "liveops/ads/AdsController.h"
#include "platform/FirebaseServiceController.h"
#include "progression/DialogController.h"
#include "progression/TutorialController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

namespace {

void Send(const Message& message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

// The shown values change at once, without their counting animation.
void AnnounceChange() {
    Send(Message::Of<ZelMessageType::OnDataChange>({.instant = true}));
}

void MarkForSaving() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) {
        data->SaveData(true);
    } else {
        engine::Log::Warning("CheatButton: no saved-data manager; the change is not marked for saving");
    }
}

void AppendMissing(std::vector<std::string>& list, const std::string& id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

void EraseFirst(std::vector<std::string>& list, const std::string& id) {
    if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
}

} // namespace

// ---- Visibility ----

void CheatButton::Start() {
    // Routines of a switched-off component keep running: the wait below decides whether it comes back.
    SetEnabled(false);
    // Nothing of the panel shows before the device is known to be a tester: services that never get ready
    // must not leave a panel of dead buttons on every player's screen.
    if (engine::GameObject* view = testerView.Get()) view->SetActive(false);
    StartCoroutine(ShowForTesters());
}

engine::Routine CheatButton::ShowForTesters() {
    while (true) {
        const auto* services = FirebaseServiceController::Instance();
        if (services != nullptr && services->hasCompleteInitFirebase) break;
        co_await engine::NextFrame{};
    }
    // The tester list is read from the same reply that made the services ready: one frame more lets it land.
    co_await engine::NextFrame{};
    if (FirebaseServiceController::isTester) {
        SetEnabled(true);
        if (engine::GameObject* view = testerView.Get()) view->SetActive(true);
    } else {
        gameObject()->SetActive(false);
    }
}

bool CheatButton::Allowed() const {
    return enabled() && FirebaseServiceController::isTester;
}

std::optional<int> CheatButton::ReadNumber(const engine::WeakRef<engine::InputField>& field,
                                           const char* name) const {
    const auto* input = field.Get();
    if (input == nullptr) {
        engine::Log::Warning(std::string("CheatButton: no field ") + name + "; nothing changes");
        return std::nullopt;
    }
    auto number = engine::DotNetFormat::ParseInt(input->text());
    if (!number)
        engine::Log::Warning(std::string("CheatButton: ") + name + " '" + input->text() +
                             "' is not a whole number; nothing changes");
    return number;
}

// ---- Quests and tutorials ----

void CheatButton::OnClickGoQuest() {
    if (!Allowed()) return;
    if (auto level = ReadNumber(inputFieldQuestLevel, "inputFieldQuestLevel")) GoQuest(*level);
}

void CheatButton::GoQuest(int level) {
    DataWrapperQuest::DropActiveQuests();

    auto& tutorials = DataWrapperTutorialDialog::GetAllTutorials();
    auto& dialogs = DataWrapperTutorialDialog::GetAllDialogs();
    tutorials.clear();
    dialogs.clear();
    std::vector<std::string> completed;
    for (const QuestData& row : ConfigWrapperQuest::GetAllQuest()) {
        // The repeatable quest is drawn anew each time and is never recorded as completed.
        if (row.unlockLevel >= level || row.id == DataWrapperQuest::RANDOM_QUEST) continue;
        if (!row.dialogId.empty()) dialogs.push_back(row.dialogId);
        tutorials.insert(tutorials.end(), row.tutorialId.begin(), row.tutorialId.end());
        completed.push_back(row.id);
    }
    // Quests taken out of the completed set must be able to unlock again: the index is rebuilt.
    DataWrapperQuest::ReplaceCompletedQuests(std::move(completed));

    DataWrapperInfo::SetLevel(level);
    DataWrapperInfo::SetExp(0);
    DataWrapperQuest::UnlockNewQuests();

    MarkForSaving();
    Send(Message::Of<ZelMessageType::OnLevelUp>());
    AnnounceChange();
}

void CheatButton::DisableTut() {
    if (!Allowed()) return;
    PlayerPrefController::SetSkipTutorial(true);
    // What runs now goes too: the tutorial is abandoned and the dialog on screen completed.
    if (TutorialController* tutorials = TutorialController::Instance()) tutorials->SkipTutorial();
    if (DialogController* dialogs = DialogController::Instance()) dialogs->OnClickSkip();
    AppendMissing(DataWrapperTutorialDialog::GetAllTutorials(), FIRST_TUTORIAL);
    if (auto* data = ManagerContainer::FindManager<DataController>()) {
        // A pending tutorial snapshot would otherwise become the next write and undo the skip.
        data->gameDataBackUp.clear();
        data->mapDataBackUp.clear();
    }
    Send(Message::Of<ZelMessageType::OnSkipTutorial>());
    DataWrapperTutorialDialog::SetPlayingTutorial(false);
    MarkForSaving();
}

void CheatButton::DisableTutSplash() {
    if (!Allowed()) return;
    PlayerPrefController::SetSkipTutorial(true);
    AppendMissing(DataWrapperTutorialDialog::GetAllTutorials(), FIRST_TUTORIAL);
}

void CheatButton::EnableTut() {
    if (!Allowed()) return;
    PlayerPrefController::SetSkipTutorial(false);
}

void CheatButton::OnClickGoMapReset() {
    if (!Allowed()) return;
    if (auto* scenes = SceneController::Instance()) {
        scenes->LoadSceneInstantly(CHEAT_SCENE);
    } else {
        engine::Log::Error("CheatButton: no scene controller; the scene Cheat is not loaded");
    }
}

// ---- Player values ----

void CheatButton::OnClickSetExp() {
    if (!Allowed()) return;
    auto exp = ReadNumber(inputFieldExp, "inputFieldExp");
    if (!exp) return;
    DataWrapperInfo::SetExp(*exp);
    AnnounceChange();
    MarkForSaving();
}

void CheatButton::OnClickSetGem() {
    if (!Allowed()) return;
    auto gem = ReadNumber(inputFieldGem, "inputFieldGem");
    if (!gem) return;
    DataWrapperItem::SetGem(*gem);
    AnnounceChange();
    MarkForSaving();
}

void CheatButton::OnClickSetCoin() {
    if (!Allowed()) return;
    auto coin = ReadNumber(inputFieldCoin, "inputFieldCoin");
    if (!coin) return;
    DataWrapperItem::SetCoin(*coin);
    AnnounceChange();
    MarkForSaving();
}

void CheatButton::OnClickAddTime(int hour) {
    if (!Allowed()) return;
    // The clock is a 32-bit count of seconds: a jump that would carry it outside that range is refused
    // rather than wrapped into the past.
    const int64_t seconds = int64_t{hour} * 3600;
    const int64_t moved = int64_t{TimeManager::UnixTimeNow()} + seconds;
    if (moved < 0 || moved > std::numeric_limits<int32_t>::max()) {
        engine::Log::Warning("CheatButton: " + std::to_string(hour) +
                             " hours would carry the clock outside its range; nothing changes");
        return;
    }
    TimeManager::alterTime = static_cast<int32_t>(TimeManager::alterTime + seconds);
    const int64_t energy = int64_t{DataWrapperItem::Energy()} + seconds / ENERGY_SECONDS;
    DataWrapperItem::SetEnergy(
        static_cast<int>(std::clamp<int64_t>(energy, 0, std::max(0, DataWrapperInfo::MaxEnergy()))));
    AnnounceChange();
}

void CheatButton::OnClickSetInventory() {
    if (!Allowed()) return;
    auto room = ReadNumber(inputFieldSetInventory, "inputFieldSetInventory");
    if (!room) return;
    DataWrapperInfo::SetMaxInventory(*room);
    AnnounceChange();
    MarkForSaving();
}

void CheatButton::OnClickResetInventory() {
    if (!Allowed()) return;
    DataWrapperBuilding::CalculateMaxInventory();
    AnnounceChange();
    MarkForSaving();
}

void CheatButton::OnClickSetFullEnergy() {
    if (!Allowed()) return;
    DataWrapperItem::SetEnergy(DataWrapperInfo::MaxEnergy());
    AnnounceChange();
}

// ---- Islands ----

void CheatButton::OnClearMapData() {
    if (!Allowed()) return;
    if (auto mapId = ReadNumber(inputFieldMapClear, "inputFieldMapClear")) ClearMapData(*mapId);
}

void CheatButton::ClearMapData(int mapId) {
    if (mapId == PlayerPrefController::CurrentMap()) return;
    auto& dialogs = DataWrapperTutorialDialog::GetAllDialogs();
    for (const QuestData& row : ConfigWrapperQuest::GetAllQuest()) {
        if (row.mapId != mapId) continue;
        DataWrapperQuest::ForgetCompletedQuest(row.id);
        EraseFirst(dialogs, row.dialogId);
    }
    DataWrapperMap::GetAllMaps().Drop(mapId);
    DataWrapperQuest::DropSideQuests(mapId);

    // Only the island's own save file goes: a name test on whole paths would also take kept copies of
    // unreadable saves, other islands' files or, in a folder whose path holds the name, every file.
    const std::string fileName = DataController::MapFileName(mapId);
    auto* data = ManagerContainer::FindManager<DataController>();
    // A write of the island still queued would bring the file back after the delete.
    if (data != nullptr) data->WaitForPendingWrites();
    if (engine::DataFolder::Exists(fileName)) {
        std::string error;
        if (!engine::DataFolder::Delete(fileName, &error))
            engine::Log::Error("CheatButton: deleting " + fileName + " failed: " + error);
    }
    DataWrapperQuest::LoadSideQuestsDict();
    MarkForSaving();
}

// ---- Camera and ads ----

void CheatButton::OnClickCulling(const std::string& layerMask) {
    if (!Allowed()) return;
    if (auto it = std::find(currentMasks.begin(), currentMasks.end(), layerMask); it != currentMasks.end()) {
        currentMasks.erase(it);
    } else {
        currentMasks.push_back(layerMask);
    }
    ApplyMasks();
}

void CheatButton::ApplyMasks() const {
    auto* camera = engine::Camera::main();
    if (camera == nullptr) {
        engine::Log::Warning("CheatButton: no main camera; the drawn layers stay as they are");
        return;
    }
    int32_t mask = 0;
    for (const std::string& name : currentMasks) {
        const int layer = engine::LayerMask::NameToLayer(name);
        if (layer < 0) {
            engine::Log::Warning("CheatButton: no layer is named '" + name + "'");
            continue;
        }
        mask |= int32_t{1} << layer;
    }
    camera->cullingMask = mask;
}

void CheatButton::OnClickTestAds() {
    if (!Allowed()) return;
    const auto* ads = AdsController::Instance();
    const bool ready = ads != nullptr && ads->IsInterstitialAdsReady();
    engine::Log::Info(std::string("isInterstitialAdsReady: ") + (ready ? "True" : "False"));
}

} // namespace game
