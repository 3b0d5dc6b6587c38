// A queue bubble's binding, status and time left.
#include "objects/buildings/production/HarvestTool.h"

#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "engine/world2d/Camera.h"
#include "objects/buildings/production/ToolCollect.h"
#include "ui/framework/ItemIcon.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Notify.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/ISalvagePanel.h"
#include "world/camera/CameraController.h"

#include <algorithm>

namespace game {

// Binds a bubble to one entry of a crafting queue, shows whether it is waiting, running or done,
// and collects it on a tap. The bound entry pointer and its design row drive everything:
// TimeComplete derives the finish from them, and the status, time left and harvest all build on
// that. Both harvest paths check time and room first, then take the entry, unbind, show the
// reward, announce and save. Binding null clears the pointers but leaves the object's visibility
// to UpdateStatus or Hide.
void HarvestTool::Init(ToolState* entry) {
    toolState_ = entry;
    data = entry ? ConfigWrapperItem::GetToolData(entry->id) : nullptr;
    if (entry == nullptr) return;
    LoadIcon(iconActive.Get(), entry->id, this);
    LoadIcon(iconComplete.Get(), CompleteIconId(entry->id), this);
}

void HarvestTool::Hide() {
    toolState_ = nullptr;
    data = nullptr;
    gameObject()->SetActive(false);
}

// The craft time is in minutes: created at 1000 with a craft time of 5, the entry is done at 1300.
// With no entry or no design row the answer is the present moment, so nothing is left to wait for.
std::int64_t HarvestTool::TimeComplete() const {
    if (toolState_ == nullptr || data == nullptr) return TimeManager::UnixTimeNow();
    // In 64 bits: a broken sheet's craft time must not wrap the stamp around.
    return static_cast<std::int64_t>(toolState_->timeStampCreate) +
           static_cast<std::int64_t>(data->craftTime) * 60;
}

// Overdue entries give 0, and the upper clamp keeps the 64-bit difference within what the int
// result can hold.
int HarvestTool::GetTimeRemain() const {
    if (toolState_ == nullptr) return 0;
    const std::int64_t left = TimeComplete() - TimeManager::UnixTimeNow();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, MAX_TIME_REMAIN));
}

void HarvestTool::UpdateStatus() {
    if (toolState_ == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    const std::int64_t now = TimeManager::UnixTimeNow();
    // An entry whose start stamp lies in the future is still waiting its turn, so its bubble stays
    // hidden until then.
    gameObject()->SetActive(now >= toolState_->timeStampCreate);
    const bool running = GetTimeRemain() > 0;
    if (auto* panel = panelActive.Get()) panel->SetActive(running);
    if (auto* panel = panelComplete.Get()) panel->SetActive(!running);
    if (auto* label = textTime.Get()) {
        // Unlike GetTimeRemain this may go below zero, so the label is given a negative time once
        // the entry is overdue. The clamp only protects the narrowing to int.
        const std::int64_t left =
            std::clamp<std::int64_t>(TimeComplete() - now, -MAX_TIME_REMAIN, MAX_TIME_REMAIN);
        label->text = Utils::FormatTimeSecond(static_cast<int>(left));
    }
}

void HarvestTool::OnClickHarvest() {
    ToolState* entry = toolState_;
    if (entry == nullptr || TimeManager::UnixTimeNow() < TimeComplete()) return;
    // A copy, because the id is still needed for the flying item after Collect has taken the
    // entry.
    const std::string id = entry->id;
    if (!ToolCollect::HasRoom(id)) {
        ToolCollect::ShowNoRoom(id);
        return;
    }
    // Read before collecting, while the bubble still stands where the player tapped it.
    engine::Vector2 from{};
    if (CameraController* camera = CameraController::Instance()) {
        const engine::Vector3 at = camera->WorldToOverlay(transform().position());
        from = {at.x, at.y};
    }
    // If the collection is refused, the bubble stays bound and nothing is shown, announced or
    // saved.
    if (!ToolCollect::Collect(entry)) return;
    Unbind();
    ItemProp::Spawn(id, 1, from, true);
    if (harvestClip)
        if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(harvestClip);
    AnnounceCollection();
    if (auto* save = ManagerContainer::FindManager<DataController>()) save->SaveData(true);
}

void HarvestTool::AnnounceCollection() {
    // The building rebinds its bubbles on these: not inside this bubble's own tap.
    ManagerExtension::DelayInvoke(
        this,
        [] {
            if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
                // The dining table refills its plates on this first message.
                bus->SendMessage(Message::Of<ZelMessageType::OnCollectToolCraft>());
                bus->SendMessage(Message::Of<ZelMessageType::OnAlterCrafting>());
            }
        },
        0);
}

void HarvestTool::SetPos(engine::Vector2 position) {
    transform().localPosition = {position.x, position.y, -1};
}

// Follows the same order as the base harvest, but pays a calculated set of rewards through the
// salvage panel. Every refusal comes before the entry is taken, so a full storage or a missing
// table leaves it in the queue.
void SalvageHarvestTool::OnClickHarvest() {
    ToolState* entry = toolState();
    if (entry == nullptr || TimeManager::UnixTimeNow() < TimeComplete()) return;
    const ResourceData* table = ToolCollect::SalvageTable(entry->id);
    if (table == nullptr) return;
    if (!ToolCollect::HasStorageRoom()) {
        Notify::Post(GameUtils::GetTranslateText(ToolCollect::MAX_STORAGE_KEY));
        return;
    }
    // The set lives only in the panel's reward box until the box grants it: without a panel to show it,
    // the entry stays.
    ISalvagePanel* panel = Seam<ISalvagePanel>::Instance();
    if (panel == nullptr) {
        engine::Log::Error("SalvageHarvestTool: no salvage panel to show the reward; the entry stays");
        return;
    }
    // Worked out before the entry is taken and handed to the panel only after that succeeds, so a
    // refused collection grants nothing.
    const std::vector<CountObject> rewards = CalculateReward(*table);
    if (!ToolCollect::CollectSalvage(entry)) return;
    Unbind();
    panel->EarnRewardOutside(rewards);
    if (harvestClip)
        if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(harvestClip);
    AnnounceCollection();
    if (auto* save = ManagerContainer::FindManager<DataController>()) save->SaveData(true);
}

std::vector<CountObject> SalvageHarvestTool::CalculateReward(const ResourceData& table) {
    return ToolCollect::CalculateReward(table);
}

// One tool shows a resource's picture when complete; every other id is its own icon. Init uses
// this for the complete icon only, so the active icon still shows the tool.
std::string SalvageHarvestTool::CompleteIconId(const std::string& toolId) const {
    return toolId == "t_69" ? "r_102" : toolId;
}

} // namespace game
