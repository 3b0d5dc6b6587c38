// The bridge panel and its rows.
#include "ui/panels/UpgradeBridgeUI.h"

#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteController.h"
#include "core/clock/GameUtils.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/island/DataWrapperBridge.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/BridgeState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperBridge.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "ui/hud/UIPlay.h"
#include "ui/panels/ResourceMissingElement.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void PlayOnce(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(clip);
}

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}
} // namespace

// ---- A row ---------------------------------------------------------------------------------------

void UpgradeBridgeElement::Init(const std::string& itemId, int amount, bool completed) {
    id = itemId;
    requirement = amount;
    isCompleted = completed;
    SetShown(tickComplete, completed);
    if (completed) {
        SetShown(btnUse, false);
        SetShown(btnUseGem, false);
        if (engine::Text* quantity = textQuantity.Get()) quantity->gameObject()->SetActive(false);
    }
    if (engine::Text* name = textName.Get()) name->text = GameUtils::GetTranslateText("name_" + id);
    const int held = DataWrapperItem::GetItem(id);
    if (engine::Text* gem = textGem.Get())
        gem->text = std::to_string(static_cast<int>(
            std::ceil(ConfigWrapperItem::GetItemCost(id) * static_cast<float>(requirement - held))));
    LoadIcon(icon.Get(), id, this);
    UpdateTextQuantity();
    ShowButtons();
    gameObject()->SetActive(true);
}

void UpgradeBridgeElement::ShowButtons() {
    if (isCompleted) return;
    const int held = DataWrapperItem::GetItem(id);
    SetShown(btnUse, held >= requirement);
    SetShown(btnUseGem, held < requirement);
}

void UpgradeBridgeElement::UpdateTextQuantity() {
    const int held = DataWrapperItem::GetItem(id);
    engine::Text* quantity = textQuantity.Get();
    if (held < requirement) {
        if (quantity != nullptr)
            quantity->text = "<color=#E42C26>" + std::to_string(held) + "</color>/<color=#7A1916>" +
                             std::to_string(requirement) + "</color>";
        if (engine::Text* gem = textGem.Get()) gem->fontSize = GEM_FONT_SIZE;
    } else if (quantity != nullptr) {
        quantity->text =
            "<color=#04951A>" + std::to_string(held) + "/" + std::to_string(requirement) + "</color>";
    }
}

void UpgradeBridgeElement::OnClickUse() {
    LoadIcon(icon.Get(), id, this);
    if (isCompleted || DataWrapperItem::GetItem(id) < requirement) return;
    DataWrapperItem::RemoveItem(id, requirement);
    ActivateUpgrade();
}

void UpgradeBridgeElement::OnClickUseGem() {
    if (isCompleted) return;
    const int missing = requirement - DataWrapperItem::GetItem(id);
    if (missing <= 0) {
        SetShown(btnUse, true);
        SetShown(btnUseGem, false);
        return;
    }
    const float cost = ConfigWrapperItem::GetItemCost(id) * static_cast<float>(missing);
    const int price = static_cast<int>(std::ceil(cost));
    // The player pays the rounded-up price, so that is what must be held.
    if (price <= DataWrapperItem::Gem()) {
        DataWrapperItem::AddItem(id, missing, false);
        GameUtils::LogCurrencySpend(DataWrapperItem::GEM, "buy_item_" + id, price);
        DataWrapperItem::SetGem(DataWrapperItem::Gem() - price);
        DataWrapperItem::RemoveItem(id, requirement);
        ActivateUpgrade();
        PlayOnce(finishGemClip);
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->SendMessage(Message(ZelMessageType::OnDataChange));
        return;
    }
    if (UpgradeBridgeUI* panel = UpgradeBridgeUI::ExistingInstance()) panel->OnClickClose();
    PlayerPrefController::SetDemandIAP("buy_item");
    if (UIPlay* hud = UIPlay::Instance()) hud->OnClickAddGem();
}

void UpgradeBridgeElement::OnClickFindSource() {
    // The panel makes way for the navigator to a source of the item, which belongs to the map.
    if (UpgradeBridgeUI* panel = UpgradeBridgeUI::ExistingInstance()) panel->OnClickClose();
}

void UpgradeBridgeElement::ActivateUpgrade() {
    BridgeState* state = UpgradeBridgeUI::bridgeState();
    if (state == nullptr) return;
    state->upgradeCompleted.push_back(elementIndex);
    isCompleted = true;
    SetShown(btnUseGem, false);
    if (engine::Text* quantity = textQuantity.Get()) quantity->gameObject()->SetActive(false);
    SetShown(btnUse, false);
    SetShown(tickComplete, true);
    const BridgeData* data = ConfigWrapperBridge::GetBridgeData(UpgradeBridgeUI::bridgeId());
    const std::size_t rows = data != nullptr ? data->requirements.size() : 0;
    if (state->upgradeCompleted.size() >= rows)
        if (UpgradeBridgeUI* panel = UpgradeBridgeUI::ExistingInstance()) panel->LevelUp();
    Save();
}

void UpgradeBridgeElement::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnMiningResource) return;
    UpdateTextQuantity();
    ShowButtons();
}

void UpgradeBridgeElement::OnEnable() {
    if (subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnMiningResource, this);
        subscribed_ = true;
    }
}

void UpgradeBridgeElement::OnDisable() {
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnMiningResource, this);
    subscribed_ = false;
}

// ---- The panel -----------------------------------------------------------------------------------

BridgeState* UpgradeBridgeUI::bridgeState() {
    return bridgeId_.empty() ? nullptr : DataWrapperBridge::GetBridgeState(bridgeId_);
}

void UpgradeBridgeUI::Init(const std::string& bridgeId, bool shouldPlayAnimation) {
    bridgeId_ = bridgeId;
    BridgeState* state = bridgeState();
    if (state == nullptr) {
        engine::Log::Error("UpgradeBridgeUI: the island has no state of the bridge \"" + bridgeId + "\"");
        return;
    }
    if (state->upgradeCompleted.size() == FULL_ROWS) {
        LevelUp();
        return;
    }
    if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
        engine::WeakRef<engine::Image> weak(icon.Get());
        sprites->GetIconSprite(
            bridgeId,
            [weak](engine::SpritePtr sprite) {
                if (auto* picture = weak.Get(); picture && sprite) picture->sprite = std::move(sprite);
            },
            this);
    }
    if (engine::Text* name = textBridgeName.Get())
        name->text = GameUtils::GetTranslateText("name_{0}", {bridgeId});
    const BridgeData* data = ConfigWrapperBridge::GetBridgeData(bridgeId);
    const std::size_t rows = data != nullptr ? data->requirements.size() : 0;
    for (std::size_t j = 0; j < elements.size(); ++j) {
        UpgradeBridgeElement* row = elements[j].Get();
        if (row == nullptr) continue;
        if (j >= rows) {
            row->gameObject()->SetActive(false);
            continue;
        }
        const CountObject& need = data->requirements[j];
        const bool done = std::find(state->upgradeCompleted.begin(), state->upgradeCompleted.end(),
                                    static_cast<int>(j)) != state->upgradeCompleted.end();
        row->Init(need.id, need.count, done);
    }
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
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, bridgeId_))
        counter->count = 1;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message(ZelMessageType::OnBuildHouse, bridgeId_, 1));
    PlayOnce(upgradeClip);
    Save();
}

void UpgradeBridgeUI::OnClickClose() {
    engine::GameObject* frame = popup.Get();
    if (frame == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    CloseWith(frame, {}, CLOSE_SECONDS);
}

} // namespace game
