// A salvage slot's done picture and its collections.
#include "ui/panels/production/salvage/SalvageSlotCrafting.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/ToolState.h"
#include "data/save/DataController.h"
#include "engine/base/Log.h"
#include "objects/buildings/production/ToolCollect.h"
#include "ui/framework/ItemIcon.h"
#include "ui/framework/Notify.h"
#include "ui/panels/production/salvage/SalvageUI.h"

namespace game {

namespace {

// Turns a done salvage into rewards. Harvest draws a set from the tool's table and HarvestOnTut
// brings a fixed one; both pass it to Collect, which removes the entry, frees the slot, gives the
// set to the panel's box and sends the queue's messages. Both save only after Collect has
// succeeded, so a refused collection changes nothing.
void Send(const Message& message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

} // namespace

void SalvageSlotCrafting::Init(ToolState* entry) {
    // The base call comes first because the completion test and data below belong to the entry it
    // binds.
    SlotCrafting::Init(entry);
    // A done salvage shows what it yields: its reward table's picture.
    if (!IsComplete() || data == nullptr || data->rewardId.empty()) return;
    if (engine::Image* picture = icon.Get()) LoadIcon(picture, data->rewardId, this);
}

std::vector<CountObject> SalvageSlotCrafting::CalculateReward(const ResourceData& table) {
    return ToolCollect::CalculateReward(table);
}

bool SalvageSlotCrafting::Harvest() {
    ToolState* entry = toolState();
    SalvageUI* panel = SalvageUI::ExistingInstance();
    // A set still showing in the box blocks the next harvest; the done entry stays in its slot
    // until the box is closed.
    if (!IsComplete() || entry == nullptr || panel == nullptr || panel->IsRewardBoxShown()) return false;
    const ResourceData* table = ToolCollect::SalvageTable(entry->id);
    if (table == nullptr) return false;
    // Tested before the entry is removed, so with a full storage the salvage stays done and can be
    // collected later.
    if (!ToolCollect::HasStorageRoom()) {
        Notify::Post(GameUtils::GetTranslateText(ToolCollect::MAX_STORAGE_KEY));
        return false;
    }
    if (!Collect(CalculateReward(*table))) return false;
    Save();
    return true;
}

void SalvageSlotCrafting::HarvestOnTut() {
    if (!IsComplete() || toolState() == nullptr) return;
    if (!Collect({CountObject(TUTORIAL_ITEM, 1)})) return;
    // Counted before the box grants the item, so the tutorial step that waits for it goes on at once.
    if (AchievementState* received =
            DataWrapperQuest::GetAchievement(AchievementType::ReceiveItem, TUTORIAL_ITEM))
        received->count += 1;
    Save();
}

bool SalvageSlotCrafting::Collect(const std::vector<CountObject>& rewards) {
    SalvageUI* panel = SalvageUI::ExistingInstance();
    ToolState* entry = toolState();
    if (panel == nullptr || entry == nullptr) return false;
    // The entry goes first: one that is no longer on the island yields nothing.
    if (!ToolCollect::CollectSalvage(entry)) return false;
    // The slot lets go of the removed entry before the box and the messages run, since
    // OnAlterCrafting makes the panel sort its slots again.
    Release();
    panel->EarnReward(rewards);
    if (engine::GameObject* picture = icon.Get() ? icon.Get()->gameObject() : nullptr)
        picture->SetActive(false);
    if (engine::GameObject* ready = readyIcon.Get()) ready->SetActive(false);
    if (harvestClip)
        if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(harvestClip);
    Send(Message::Of<ZelMessageType::OnCollectToolCraft>());
    // Sent after the picture and ready mark are hidden, so whatever the panel's slot sorting shows
    // in this slot is not blanked afterwards.
    Send(Message::Of<ZelMessageType::OnAlterCrafting>());
    return true;
}

} // namespace game
