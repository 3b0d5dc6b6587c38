// The island-complete popup: rewards, duration, the one-time claim and the closing dialog.
#include "progression/islands/MapCompletePanel.h"

#include "core/bundles/SpriteController.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperMap.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperMap.h"
#include "engine/base/Log.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "platform/FirebaseServiceController.h"
#include "progression/DialogController.h"
#include "ui/framework/ItemProp.h"

#include <algorithm>
#include <exception>

namespace game {

// Works in whole hours and drops the remainder. A start stamp ahead of the clock gives a negative
// span, which counts as 0 and reads "1h". 1800 seconds also gives "1h", 86399 gives "23h", and
// 93600 gives "1d 2h" (26 hours in all, 26 % 24 = 2).
std::string MapCompletePanel::DurationText(int64_t elapsed) {
    elapsed = std::max<int64_t>(0, elapsed);
    if (elapsed < SECONDS_PER_DAY)
        return std::to_string(std::max<int64_t>(1, elapsed / SECONDS_PER_HOUR)) + "h";
    return std::to_string(elapsed / SECONDS_PER_DAY) + "d " +
           std::to_string((elapsed / SECONDS_PER_HOUR) % 24) + "h";
}

void MapCompletePanel::Initialize() {
    IMapCompletePanel::Slot().Register(this, this);
}

void MapCompletePanel::OnDestroy() {
    // Pairs with the registration in Initialize, so the slot does not go on pointing at a
    // destroyed panel.
    IMapCompletePanel::Slot().Withdraw(this);
}

void MapCompletePanel::Show() {
    // The same panel can open again for another island; without this reset OnClickClaim would
    // ignore the new opening.
    claimed_ = false;
    const MapState* island = DataWrapperInfo::CurrentMap();
    mapId_ = island != nullptr ? island->id : 0;
    const MapData* row = ConfigWrapperMap::GetMapDataById(mapId_);
    if (row == nullptr) {
        engine::Log::Error("MapCompletePanel: island " + std::to_string(mapId_) +
                           " has no row in ConfigMapDatas; no rewards to show");
        // Drops what an earlier opening left behind; otherwise the claim would grant that island's
        // rewards again and start its dialog.
        rewards.clear();
        dialogId.clear();
    } else {
        rewards = row->rewards;
        dialogId = row->dialogId;
    }
    // Only a log entry: with 5 rewards and 3 groups the claim still loops over all 5, and the last
    // 2 are granted unseen.
    if (rewards.size() > rewardGroups.size())
        engine::Log::Error("MapCompletePanel: island " + std::to_string(mapId_) + " has " +
                           std::to_string(rewards.size()) + " rewards and the panel shows " +
                           std::to_string(rewardGroups.size()) + "; all are granted");
    // Runs over the groups, not the rewards, so that groups left on by an opening with more
    // rewards are switched off.
    for (std::size_t j = 0; j < rewardGroups.size(); ++j) {
        if (j < rewards.size()) {
            ShowReward(j, rewards[j]);
        } else if (engine::GameObject* group = rewardGroups[j].Get()) {
            group->SetActive(false);
        }
    }
    const int64_t elapsed =
        static_cast<int64_t>(TimeManager::UnixTimeNow()) - DataWrapperMap::GetMapInitTimeStamp(mapId_);
    if (engine::Text* text = textTimeComplete.Get())
        text->text = GameUtils::GetTranslateText(
            "complete_island",
            {GameUtils::GetTranslateText("name_island_" + std::to_string(mapId_)), DurationText(elapsed)});
    // Opened last, when groups and texts already hold this island's values.
    OpenWith(popup.Get());
}

// The caller keeps index below rewardGroups.size(). The texts and icons are separate lists that
// may be shorter, so each is checked on its own.
void MapCompletePanel::ShowReward(std::size_t index, const CountObject& reward) {
    if (engine::GameObject* group = rewardGroups[index].Get()) group->SetActive(true);
    if (index < textsQuantity.size())
        if (engine::Text* quantity = textsQuantity[index].Get())
            quantity->text = std::to_string(reward.count);
    if (index >= iconsReward.size() || iconsReward[index].Get() == nullptr) return;
    // Hidden until its sprite arrives, so the icon of an earlier opening never stands beside the
    // new count. It stays hidden when there is no sprite manager or the sprite comes back empty.
    iconsReward[index].Get()->gameObject()->SetActive(false);
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) return;
    // The callback may run after the image is gone, so it holds a weak reference and tests it
    // again.
    engine::WeakRef<engine::Image> image = iconsReward[index];
    sprites->GetIconSprite(
        reward.id,
        [image](engine::SpritePtr sprite) {
            engine::Image* picture = image.Get();
            if (picture == nullptr || !sprite) return;
            picture->sprite = std::move(sprite);
            picture->gameObject()->SetActive(true);
        },
        this);
}

void MapCompletePanel::OnClickClaim() {
    if (claimed_) return;
    claimed_ = true;
    for (std::size_t j = 0; j < rewards.size(); ++j) {
        DataWrapperItem::AddItem(rewards[j].id, rewards[j].count, false);
        engine::GameObject* from = nullptr;
        // Only the fly-out depends on a live icon; the item has already been added above.
        if (j < iconsReward.size())
            if (engine::Image* picture = iconsReward[j].Get()) from = picture->gameObject();
        if (from != nullptr) ItemProp::Spawn(rewards[j].id, rewards[j].count, from, true);
    }
    // The grant is kept at once: a quit during the closing must not give the rewards a second time.
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
    FirebaseServiceController::LogEvent(FINISH_EVENT_PREFIX + std::to_string(mapId_), LEVEL_PARAMETER,
                                        DataWrapperInfo::Level());
    // The callback runs once the window has closed and takes its own copy, so it does not read the
    // panel's dialogId, which another Show may have replaced.
    const std::string dialog = dialogId;
    CloseWith(popup.Get(), [dialog] {
        DialogController* dialogs = DialogController::Instance();
        if (dialogs == nullptr || dialog.empty()) return;
        // The rewards are granted by now, so a dialog that throws costs only the dialog.
        try {
            dialogs->Show(dialog);
        } catch (const std::exception& error) {
            engine::Log::Warning(std::string("MapCompletePanel: the closing dialog failed: ") + error.what());
        }
    });
}

} // namespace game
