// A cave quest row: binding, counting, the goal met, the find action and the claim.
#include "progression/cave/CaveQuestElement.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/sheets/BuildingData.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "progression/cave/CaveQuestPanel.h"
#include "progression/quests/QuestElement.h"
#include "ui/framework/ItemProp.h"
#include "world/map/MapManager.h"

#include <algorithm>

namespace game {

namespace {

using Type = ZelMessageType;

// The cave quest types are the main quests' types 0 to 7.
constexpr int CAVE_TYPES = 8;

void SaveData() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

// The reported task id is the quest id with "ta_" put before it, so a quest "q7" would be tracked
// as "ta_q7".
void TrackTask(const std::string& questId, Vorn::TaskQuestStatus status) {
    if (VornController* vorn = VornController::Instance()) vorn->TrackTask("ta_" + questId, status);
}

bool IsBuilding(const std::string& itemId) {
    return itemId.starts_with("b_");
}

// A building's saved level; -1 for ids that are not buildings, which are never asked of the building
// accessor (it would record a building of that id in the island's save).
int BuildingLevel(const std::string& itemId) {
    return IsBuilding(itemId) ? DataWrapperBuilding::GetBuildingLevel(itemId) : -1;
}

} // namespace

// ---- Binding ----

CaveQuestState* CaveQuestElement::State() {
    // Callers write through the returned pointer: while the saved record exists their changes land
    // in it, and after its removal they touch just the row's own copy. An unbound row has an empty
    // questId_ and gets null, which is what makes Handle and CheckComplete ignore it.
    if (questId_.empty()) return nullptr;
    if (CaveQuestState* live = DataWrapperQuest::GetCaveQuestState(questId_)) return live;
    return progress_ ? &*progress_ : nullptr;
}

const CaveQuestState* CaveQuestElement::Progress() const {
    // State() changes nothing by itself, so the cast merely shares its lookup; the result goes out
    // as const.
    return const_cast<CaveQuestElement*>(this)->State();
}

void CaveQuestElement::InitData(const CaveQuestState* progress,
                                std::function<void(CaveQuestElement*)> onCompleteQuest) {
    if (progress == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    // A pooled row may still follow its previous quest's message.
    Unsubscribe();
    // Cleared before the UpdateProgress call further down, which returns without drawing while the
    // flag is set; a recycled row would otherwise keep its previous quest's figures.
    hasDone = false;
    if (engine::GameObject* find = iconFind.Get()) find->SetActive(true);
    onComplete = std::move(onCompleteQuest);
    // This copy is State()'s fallback. Together with a non-empty questId_ it guarantees a record
    // to dereference later in the binding, even if the saved list holds none under this id.
    progress_ = *progress;
    questId_ = progress->id;
    gameObject()->SetName(questId_);
    // Emptied first, so that a missing sheet row is noticed below instead of the previous quest's
    // row being used again.
    data_.reset();
    if (const CaveQuestData* row = ConfigWrapperQuest::GetCaveQuestData(questId_)) data_ = *row;

    if (!data_) {
        // A quest taken out of the sheet would stay active for good: its saved state goes. The panel
        // binds from a copy of the list, so the removal never disturbs its pass.
        engine::Log::Warning("Cave quest " + questId_ + " has no sheet row; its saved state is dropped");
        const std::string gone = questId_;
        std::erase_if(DataWrapperQuest::GetAllActiveCaveQuests(),
                      [&gone](const CaveQuestState& state) { return state.id == gone; });
        SaveData();
        // The id and the copy stay set on this path, but with data_ empty Handle, CheckComplete
        // and OnClickClaim return at once.
        gameObject()->SetActive(false);
        gameObject()->SetAsLastSibling();
        return;
    }
    const CaveQuestData& data = *data_;
    const CountObject first = data.requirement.empty() ? CountObject{} : data.requirement.front();

    // The goal is one total over the whole list: counts of 3 and 2 make 5. An empty list makes 0,
    // which a progress of 0 already meets.
    maxCount = 0;
    for (const CountObject& entry : data.requirement)
        maxCount += entry.count;

    SubscribeLanguage();
    // The check keeps the index inside the message table. The entry is then dereferenced untested,
    // so entries 0 to 7 must hold a message type. With a type outside the range the row subscribes
    // to no counting message.
    if (data.type >= 0 && data.type < CAVE_TYPES) {
        listenerType = *QuestElement::QUEST_MESSAGES[static_cast<std::size_t>(data.type)];
        Subscribe(listenerType);
    } else {
        engine::Log::Error("Cave quest " + questId_ + " has type " + std::to_string(data.type) +
                           ", which counts nothing");
    }
    // The map's end stops the counting even if the row outlives it, and the weak reference covers
    // a row that went first. Binding again registers another callback, which does no harm because
    // Unsubscribe returns when nothing is held.
    if (MapManager* map = MapManager::Instance()) {
        engine::WeakRef<CaveQuestElement> self(this);
        map->SubscribeOnDestroy([self] {
            if (CaveQuestElement* row = self.Get()) row->Unsubscribe();
        });
    }

    // A reference, not a copy: the progress and hasLog written below go straight into the saved
    // record when there is one.
    CaveQuestState& state = *State();
    std::string iconId;
    if (data.type == 2 || data.useAchievement) {
        // The goal is the buildings' levels themselves. A list without any building id has no level to
        // read: its counted progress stays.
        const bool anyBuilding = std::any_of(data.requirement.begin(), data.requirement.end(),
                                             [](const CountObject& entry) { return IsBuilding(entry.id); });
        if (anyBuilding) {
            int levels = 0;
            // BuildingLevel gives -1 for an id that is not a building, and the clamp turns that
            // into 0. Levels 3 and 1 beside such an id add up to 3 + 1 + 0 = 4, not 3.
            for (const CountObject& entry : data.requirement)
                levels += std::max(0, BuildingLevel(entry.id));
            // Assigned rather than added, so binding the same quest repeatedly gives the same
            // figure.
            state.progress = levels;
        } else {
            engine::Log::Warning("Cave quest " + questId_ +
                                 " follows building levels but names no building; its count stays");
        }
    }
    // A building goal is pictured by the baseID of its current data; without that data, or with an
    // empty baseID, the requirement's own id is used.
    if ((data.type == 0 || data.type == 2 || data.useAchievement) && IsBuilding(first.id))
        if (const BuildingData* building = DataWrapperBuilding::GetCurrentBuildingData(first.id))
            iconId = building->baseID;
    if (iconId.empty()) iconId = first.id;

    // The start is reported once per quest. The flag is saved with the state, so a later binding
    // does not report it again.
    if (!state.hasLog) {
        FirebaseServiceController::LogQuest(questId_, true);
        TrackTask(questId_, Vorn::TaskQuestStatus::start);
        state.hasLog = true;
        SaveData();
    }
    // Refreshes the fallback copy, which was taken before the levels and the log flag were
    // written.
    progress_ = state;

    UpdateProgress(state.progress, maxCount);
    GetIcon(iconId, first.count);
    UpdateDescription();
    // Switched off before the check, which switches it on again for a quest whose goal is already
    // met; the other order would hide the mark of a claimable row.
    if (engine::GameObject* background = bgComplete.Get()) background->SetActive(false);
    CheckComplete();
}

// The bus subscription is not dropped here. Handle ignores its messages because the cleared
// questId_ makes State() null, and the next InitData with a quest removes it.
void CaveQuestElement::ResetQuest() {
    maxCount = 0;
    id.clear();
    hasDone = false;
    // Drawn as 0 of 1 for an empty slider, since a requirement of 0 would fill it. It needs
    // hasDone cleared first.
    UpdateProgress(0, 1);
    questId_.clear();
    progress_.reset();
}

// ---- Subscriptions ----

void CaveQuestElement::Subscribe(ZelMessageType type) {
    // Returning here avoids a second subscription to the same type, which the single removal in
    // Unsubscribe would not match.
    if (subscribed_ == type) return;
    Unsubscribe();
    if (MessageManager* bus = Bus()) {
        bus->AddSubscriber(type, this);
        subscribed_ = type;
    }
}

void CaveQuestElement::Unsubscribe() {
    if (!subscribed_) return;
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(*subscribed_, this);
    subscribed_.reset();
}

void CaveQuestElement::SubscribeLanguage() {
    if (languageSubscribed_) return;
    if (MessageManager* bus = Bus()) {
        bus->AddSubscriber(Type::OnChangeLanguage, this);
        languageSubscribed_ = true;
    }
}

void CaveQuestElement::UnsubscribeLanguage() {
    if (!languageSubscribed_) return;
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(Type::OnChangeLanguage, this);
    languageSubscribed_ = false;
}

// The row keeps counting while the panel is closed; only the language follows its being shown.
void CaveQuestElement::OnDisable() {
    UnsubscribeLanguage();
}

void CaveQuestElement::OnDestroy() {
    UnsubscribeLanguage();
    Unsubscribe();
}

// ---- Counting ----

void CaveQuestElement::Handle(const Message& message) {
    if (!data_ || State() == nullptr) return;
    if (message.type == Type::OnChangeLanguage) {
        UpdateDescription();
    } else if (subscribed_ && message.type == *subscribed_) {
        Count(message);
    }
    // Reached after a language change too. The figure is drawn before the check because a met goal
    // sets hasDone, after which UpdateProgress draws nothing more.
    UpdateProgress(State()->progress, maxCount);
    CheckComplete();
}

void CaveQuestElement::Count(const Message& message) {
    const CaveQuestData& data = *data_;
    const std::string first = data.requirement.empty() ? std::string() : data.requirement.front().id;
    // Counts go directly into the state. Nothing here calls SaveData, so a count reaches the disk
    // with a later save.
    int& progress = State()->progress;
    switch (message.type) {
    case Type::OnMiningResource:
        if (message.Payload<Type::OnMiningResource>().id == first) ++progress;
        break;
    case Type::OnReceiveItem: {
        // Items handed back (a cancelled crafting order) are not earned.
        const auto& item = message.Payload<Type::OnReceiveItem>();
        if (item.id == first && !item.isRemove) progress += item.amount;
        break;
    }
    case Type::OnBuildHouse: {
        const std::string& built = message.Payload<Type::OnBuildHouse>().id;
        // The one case that looks at the whole list: any listed building counts, while the other
        // messages are compared with the first requirement alone.
        for (const CountObject& entry : data.requirement)
            if (entry.id == built) ++progress;
        break;
    }
    case Type::OnStartCrafting:
        if (message.Payload<Type::OnStartCrafting>().id == first)
            progress += message.Payload<Type::OnStartCrafting>().amount;
        break;
    case Type::OnConsumeItem:
        if (message.Payload<Type::OnConsumeItem>().id == first)
            progress += message.Payload<Type::OnConsumeItem>().amount;
        break;
    case Type::OnReachQuestZone:
        // Set, not increased, so entering the zone repeatedly leaves the progress at 1.
        if (message.Payload<Type::OnReachQuestZone>().id == first) progress = 1;
        break;
    case Type::OnPlaceDecoration:
        if (message.Payload<Type::OnPlaceDecoration>().id == first) ++progress;
        break;
    case Type::OnCompleteQuest:
        if (message.Payload<Type::OnCompleteQuest>().id == first) progress = 1;
        break;
    default:
        break;
    }
    // Keeps the copy in step, so the figure stays the same if State() has to fall back to it.
    if (progress_) progress_->progress = progress;
}

bool CaveQuestElement::CheckComplete() {
    const CaveQuestState* state = State();
    // Overshooting is fine: 7 against a goal of 5 counts as met. A claimed quest is stopped by
    // isCompleted.
    if (!data_ || state == nullptr || state->isCompleted || state->progress < maxCount) return false;
    // Announced at every check while the claim waits: the table's dot follows it.
    if (MessageManager* bus = Bus())
        bus->SendMessage(Message::Of<Type::OnDoneCaveQuest>({.object = gameObject()}));
    CompleteQuest();
    return true;
}

void CaveQuestElement::CompleteQuest() {
    if (engine::Button* claim = btnClaim.Get()) claim->SetInteractable(true);
    // From here OnClickClaim accepts a tap and UpdateProgress stops redrawing.
    hasDone = true;
    if (engine::GameObject* background = bgComplete.Get()) background->SetActive(true);
    if (engine::GameObject* find = iconFind.Get()) find->SetActive(false);
    gameObject()->SetAsFirstSibling();
}

void CaveQuestElement::UpdateProgress(int progress, int requirement) {
    if (hasDone) return;
    if (engine::Text* text = textProgress.Get())
        text->text = std::to_string(progress) + "/" + std::to_string(requirement);
    // A progress of 3 out of 4 sets 0.75; the cast comes before the division, which would
    // otherwise drop the fraction. A requirement of 0 shows a full slider instead of dividing by
    // zero.
    if (engine::Slider* slider = progressSlider.Get())
        slider->SetValueWithoutNotify(requirement > 0 ? static_cast<float>(progress) / requirement : 1.0f);
}

// ---- Taps ----

void CaveQuestElement::OnClickFind() {
    // Picks the first requirement whose level is below its count: level 2 of 2 is passed over,
    // level 0 of 1 is taken. An id that is not a building has level -1 and so falls short of a
    // count of 0 or more. If nothing falls short, id keeps its earlier value.
    if (data_)
        for (const CountObject& entry : data_->requirement)
            if (BuildingLevel(entry.id) < entry.count) {
                id = entry.id;
                break;
            }
    if (MapManager* map = MapManager::Instance()) map->FindSource(id);
    if (CaveQuestPanel* panel = CaveQuestPanel::Instance()) panel->Hide();
}

void CaveQuestElement::OnClickClaim() {
    if (!hasDone || !data_) return;
    const CaveQuestData data = *data_;
    // Copied because onComplete receives this row and may clear questId_, as ResetQuest does,
    // while CompleteCaveQuest still needs the id afterwards.
    const std::string quest = questId_;
    CaveQuestPanel* panel = CaveQuestPanel::Instance();
    engine::GameObject* start = iconReward.Get();
    if (panel != nullptr && start != nullptr)
        ItemProp::Spawn(CAVE_EXP_ITEM, data.expCave, start->transform().position().XY(), panel->iconExp.Get(),
                        true, EXP_FLIGHT_SECONDS);
    Unsubscribe();
    FirebaseServiceController::LogQuest(quest, false);
    TrackTask(quest, Vorn::TaskQuestStatus::done);
    // Makes a second tap return at the top, well before the button is disabled at the end.
    hasDone = false;
    // Sent before the experience is added: the panel's count-up is running when a level-up's gift opens.
    if (MessageManager* bus = Bus())
        bus->SendMessage(Message::Of<Type::OnCompleteCaveQuest>({.object = gameObject()}));
    if (onComplete) onComplete(this);
    // Marked and copied before CompleteCaveQuest takes the record out of the saved list, so
    // Progress() then answers with a completed state. State() is null if the callback has reset
    // the row.
    if (CaveQuestState* state = State()) {
        state->isCompleted = true;
        progress_ = *state;
    }
    DataWrapperQuest::CompleteCaveQuest(quest);
    SaveData();
    if (engine::Button* claim = btnClaim.Get()) claim->SetInteractable(false);
}

// ---- Texts and pictures ----

void CaveQuestElement::UpdateDescription() {
    if (!data_) return;
    if (engine::Text* reward = textReward.Get()) reward->text = std::to_string(data_->expCave);
    engine::Text* text = textDescription.Get();
    if (text == nullptr) return;
    // Kept in a member because the delayed write reads it when it runs: a language change in
    // between shows the newer text.
    description_ = GameUtils::GetTranslateText("name_" + questId_);
    text->text = description_;
    // Set again a frame later with a space appended: the text lays itself out again once the scrolling
    // list has placed the row.
    engine::WeakRef<CaveQuestElement> self(this);
    const std::string quest = questId_;
    ManagerExtension::DelayInvoke(
        this,
        [self, quest] {
            CaveQuestElement* row = self.Get();
            if (row == nullptr || row->questId_ != quest) return;
            if (engine::Text* shown = row->textDescription.Get()) shown->text = row->description_ + " ";
        },
        0, true);
}

void CaveQuestElement::GetIcon(const std::string& itemId, int count) {
    engine::Image* picture = icon.Get();
    if (picture == nullptr) return;
    engine::Transform& node = picture->gameObject()->transform();
    // A scale animation still running from an earlier picture would work against the zero scale
    // set next. The icon then stays invisible until its sprite arrives.
    engine::Tweens::Kill(engine::TweenTarget(node));
    node.localScale = {0, 0, 0};
    std::string key = itemId;
    // Building pictures are keyed by id and count: "b_02" with 3 gives "b_02x3", and a negative
    // count is taken as 0. "b_01" uses "b_01x0" whatever the count, and other ids are the key
    // themselves.
    if (itemId == "b_01")
        key = "b_01x0";
    else if (IsBuilding(itemId))
        key = itemId + "x" + std::to_string(std::max(count, 0));
    // Stored before the request, so that a callback running at once already finds its key current.
    iconKey_ = key;
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) return;
    engine::WeakRef<CaveQuestElement> self(this);
    sprites->GetIconSprite(
        key,
        [self, key](engine::SpritePtr sprite) {
            CaveQuestElement* row = self.Get();
            // A picture asked for by an earlier quest of a recycled row is not shown.
            if (row == nullptr || row->iconKey_ != key) return;
            engine::Image* image = row->icon.Get();
            if (image == nullptr) return;
            image->sprite = std::move(sprite);
            engine::Tweens::Scale(image->gameObject()->transform(), 1.0f, ICON_SECONDS)
                .SetEase(engine::Ease::OutBack);
        },
        this);
}

} // namespace game
