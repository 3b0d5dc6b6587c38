// A daily quest's row: filling it from the saved entry, its place in the list, Go and the claim.
#include "progression/daily/DailyQuestElement.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/DailyQuestState.h"
#include "data/save/DataController.h"
#include "engine/ui/widgets/Button.h"
#include "platform/FirebaseServiceController.h"
#include "progression/daily/DailyQuestController.h"
#include "ui/framework/ItemProp.h"
#include "world/map/MapManager.h"

#include <algorithm>

namespace game {

// Binds one popup row to a quest id and keeps it in step with the saved record. InitData looks up
// the sheet row and the kind, requests the icon, then hands over to Init, which can be run again
// at any time because it reads the saved entry afresh. Text and icon arrive through callbacks, so
// these hold a weak reference and compare the id or key they were asked for with the row's present
// one. The click handlers rely on the data and dataSO set here and do nothing without them.
void DailyQuestElement::InitData(const std::string& questId) {
    questId_ = questId;
    const DailyQuestData* row = DailyQuestController::GetDailyQuestData(questId);
    auto* controller = ManagerContainer::FindManager<DailyQuestController>();
    dataSO = controller != nullptr ? controller->GetDailyQuestSO(questId) : nullptr;
    if (row == nullptr || dataSO == nullptr) {
        data.reset();
        gameObject()->SetActive(false);
        return;
    }
    data = *row;
    gameObject()->SetActive(true);
    if (engine::Text* text = textReward.Get()) text->text = std::to_string(data->reward.count);
    // The key is stored before the request, so a rebind to a quest with the same reward item skips
    // the lookup, and the callback can tell whether its answer is still the wanted one.
    if (engine::Image* picture = iconReward.Get(); picture != nullptr && iconKey_ != data->reward.id) {
        iconKey_ = data->reward.id;
        if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
            engine::WeakRef<DailyQuestElement> self(this);
            const std::string key = iconKey_;
            sprites->GetIconSprite(
                key,
                [self, key](engine::SpritePtr sprite) {
                    DailyQuestElement* element = self.Get();
                    // The row may have been destroyed, or bound to a quest with another reward,
                    // while the sprite was loading; a late answer must not overwrite the newer
                    // icon.
                    if (element == nullptr || element->iconKey_ != key || !sprite) return;
                    if (engine::Image* image = element->iconReward.Get()) image->sprite = std::move(sprite);
                },
                picture);
        }
    }
    Init();
}

void DailyQuestElement::Init() {
    if (!data || dataSO == nullptr) return;
    // A quest without a saved entry is shown as unclaimed with zero progress.
    const DailyQuestElementState* entry = DailyQuestController::GetDailyQuestProgress(data->id);
    const int progress = entry != nullptr ? entry->progress : 0;
    const bool claimed = entry != nullptr && entry->hasReceiveReward;
    // The requirement comes from the kind and not from the sheet row, since some kinds compute it
    // from values frozen at the draw.
    const int req = dataSO->GetRequirementCount();

    if (textDescription.Get() != nullptr) {
        engine::WeakRef<DailyQuestElement> self(this);
        const std::string id = data->id;
        GameUtils::GetTranslateTextAsync("des_" + id)
            ->OnCompleted([self, id](const std::optional<std::string>& text) {
                DailyQuestElement* element = self.Get();
                if (element == nullptr || element->questId_ != id || !text) return;
                if (engine::Text* label = element->textDescription.Get()) label->text = *text;
            });
    }
    if (engine::Text* text = textProgress.Get())
        text->text = std::to_string(std::clamp(progress, 0, std::max(req, 0))) + "/" + std::to_string(req);
    if (engine::GameObject* go = btnGo.Get()) {
        // With a requirement of 5, progress 3 shows Go, progress 5 shows Claim, and a claimed
        // entry at 5 shows Claimed alone.
        go->SetActive(progress < req);
        if (auto* button = go->GetComponent<engine::Button>()) button->SetInteractable(true);
    }
    if (engine::GameObject* claim = btnClaim.Get()) claim->SetActive(progress >= req && !claimed);
    if (engine::GameObject* done = btnClaimed.Get()) done->SetActive(claimed);
    // Only the sibling order changes, never the panel's element index. When rows are refreshed in
    // order and rows 1 and 3 are both claimable, row 3 ends on top, because each one in turn moves
    // to the front.
    if (claimed)
        gameObject()->SetAsLastSibling();
    else if (progress >= req)
        gameObject()->SetAsFirstSibling();
    // The lower bound of 1 keeps a zero requirement from dividing by zero; progress 3 of 4 gives
    // 0.75.
    if (engine::Slider* slider = progressSlider.Get())
        slider->SetValue(static_cast<float>(progress) /
                         static_cast<float>(std::clamp(req, 1, MAX_REQUIREMENT)));
}

void DailyQuestElement::OnClickGo() {
    if (dataSO == nullptr) return;
    if (MapManager* map = MapManager::Instance()) map->FindSource(dataSO->findSourceId);
}

// The order is the claim's: the reward with its log and flying icons, the saved completion, the kind
// stops counting, the announcement (the open popup refreshes inside it), the analytics, the save.
void DailyQuestElement::OnClickClaim() {
    if (!data || dataSO == nullptr) return;
    // Copies, so the later steps do not depend on data, which InitData replaces when the row is
    // rebound.
    const CountObject reward = data->reward;
    const std::string id = data->id;
    DataWrapperItem::AddItem(reward.id, reward.count, false);
    GameUtils::LogCurrencyEarn(reward.id, id, reward.count, "Ingame");
    ItemProp::Spawn(reward.id, reward.count,
                    iconReward.Get() != nullptr ? iconReward.Get()->gameObject() : gameObject(), true);
    DataWrapperQuest::CompleteDailyQuest(id);
    dataSO->Unload();
    // The panel counts claimed entries in its handler for this message, so the completion has to
    // be recorded before it is sent.
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnCompleteDailyQuest>());
    FirebaseServiceController::LogDailyQuest(id);
    // Saving last also stores the bonus box flag, which the panel may set while handling the
    // message above.
    if (auto* saved = ManagerContainer::FindManager<DataController>()) saved->SaveData(true);
}

} // namespace game
