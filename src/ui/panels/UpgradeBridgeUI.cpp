// The bridge panel and its rows.
#include "ui/panels/UpgradeBridgeUI.h"

#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBridge.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/BridgeState.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperBridge.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "world/map/MapManager.h"

#include <algorithm>

namespace game {

namespace {
// Collects the deliveries that unlock a bridge and records them in its saved state. Init stores
// the bridge id, which rows use through the panel's static accessors to reach the same state. A
// delivered row adds its index to upgradeCompleted, and the one that completes the list triggers
// LevelUp, which unlocks the bridge, closes the panel and tells the rest of the game. Changes are
// saved at the end of each of these steps.
void PlayOnce(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(clip);
}

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}
} // namespace

// ---- A row ---------------------------------------------------------------------------------------

void UpgradeBridgeElement::ClosePanel() {
    if (UpgradeBridgeUI* panel = UpgradeBridgeUI::ExistingInstance()) panel->OnClickClose();
}

// The purchase changed gems and items, so listeners are told to read them again.
void UpgradeBridgeElement::AfterGemDelivery() {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
}

void UpgradeBridgeElement::OnClickFindSource() {
    // The panel makes way for the navigator, which points at a source of the item or opens where it is got.
    ClosePanel();
    if (MapManager* map = MapManager::Instance()) map->FindSource(id);
}

void UpgradeBridgeElement::ActivateUpgrade() {
    BridgeState* state = UpgradeBridgeUI::bridgeState();
    if (state == nullptr) return;
    // Init matches these indices against positions in the panel's list, so elementIndex must equal
    // the row's place there, or the wrong row shows as done after reopening.
    state->upgradeCompleted.push_back(elementIndex);
    ShowDelivered();
    const BridgeData* data = ConfigWrapperBridge::GetBridgeData(UpgradeBridgeUI::bridgeId());
    const std::size_t rows = data != nullptr ? data->requirements.size() : 0;
    // With 3 requirements and 2 already recorded, this delivery makes the size 3 and the bridge
    // levels up.
    if (state->upgradeCompleted.size() >= rows)
        if (UpgradeBridgeUI* panel = UpgradeBridgeUI::ExistingInstance()) panel->LevelUp();
    Save();
}

// ---- The panel -----------------------------------------------------------------------------------

BridgeState* UpgradeBridgeUI::bridgeState() {
    // Null until Init has named a bridge, and the callers test for it.
    return bridgeId_.empty() ? nullptr : DataWrapperBridge::GetBridgeState(bridgeId_);
}

void UpgradeBridgeUI::Init(const std::string& bridgeId, bool shouldPlayAnimation) {
    bridgeId_ = bridgeId;
    BridgeState* state = bridgeState();
    if (state == nullptr) {
        engine::Log::Error("UpgradeBridgeUI: the island has no state of the bridge \"" + bridgeId + "\"");
        return;
    }
    // Every delivery was already recorded, so the bridge is unlocked straight away and the panel
    // does not open.
    if (state->upgradeCompleted.size() == FULL_ROWS) {
        LevelUp();
        return;
    }
    if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
        // The icon may arrive after the image is gone, so the callback holds it weakly.
        engine::WeakRef<engine::Image> weak(icon.Get());
        sprites->GetIconSprite(
            bridgeId,
            [weak](engine::SpritePtr sprite) {
                if (auto* picture = weak.Get(); picture && sprite) picture->sprite = std::move(sprite);
            },
            this);
    }
    if (engine::Text* name = textBridgeName.Get())
        name->text = GameUtils::GetTranslateText("name_" + bridgeId);
    const BridgeData* data = ConfigWrapperBridge::GetBridgeData(bridgeId);
    const std::size_t rows = data != nullptr ? data->requirements.size() : 0;
    for (std::size_t j = 0; j < elements.size(); ++j) {
        UpgradeBridgeElement* row = elements[j].Get();
        if (row == nullptr) continue;
        // A bridge may ask for fewer items than the panel has rows; the spare ones are hidden,
        // which also keeps the index below within the requirements.
        if (j >= rows) {
            row->gameObject()->SetActive(false);
            continue;
        }
        const CountObject& need = data->requirements[j];
        // With upgradeCompleted holding 0 and 2, rows 0 and 2 open ticked and row 1 still asks for
        // its item.
        const bool done = std::find(state->upgradeCompleted.begin(), state->upgradeCompleted.end(),
                                    static_cast<int>(j)) != state->upgradeCompleted.end();
        row->Init(need.id, need.count, done);
    }
    // Requirements beyond the panel's rows get no row and cannot be delivered here, so the
    // mismatch is logged.
    if (rows > elements.size())
        engine::Log::Error("UpgradeBridgeUI: the bridge \"" + bridgeId + "\" asks " + std::to_string(rows) +
                           " rows; the panel shows " + std::to_string(elements.size()));
    if (GameUtils::ContainTranslateText("des_" + bridgeId))
        if (engine::Text* description = textDescription.Get())
            description->text = GameUtils::GetTranslateText("des_" + bridgeId);
    gameObject()->SetActive(true);
    PlayOnce(appearClip);
    if (shouldPlayAnimation) {
        if (engine::GameObject* frame = popup.Get()) {
            // Starts from nothing, so that ScaleIn has a growth to show; without the animation the
            // frame keeps its scale.
            frame->transform().SetLocalScale(0);
            ScaleIn(frame);
        }
    }
}

void UpgradeBridgeUI::LevelUp() {
    BridgeState* state = bridgeState();
    if (state == nullptr) return;
    state->isUnlocked = true;
    gameObject()->SetActive(false);
    // The count is set to 1 rather than raised, so a repeated call does not count the bridge
    // twice.
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, bridgeId_))
        counter->count = 1;
    // Sent after the state and the counter have changed, so that listeners read the bridge as
    // unlocked.
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnBuildHouse>({bridgeId_, 1, nullptr}));
    PlayOnce(upgradeClip);
    Save();
}

void UpgradeBridgeUI::OnClickClose() {
    engine::GameObject* frame = popup.Get();
    // Without a frame there is nothing to animate, so the panel is switched off directly.
    if (frame == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    CloseWith(frame, {}, CLOSE_SECONDS);
}

} // namespace game
