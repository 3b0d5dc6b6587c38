// A main quest's entry and tracker: binding, counting, the dialog gate, completion, the find action.
#include "progression/quests/QuestElement.h"

#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteController.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/island/DataWrapperMap.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperMap.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tweens.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "progression/DialogController.h"
#include "progression/TutorialController.h"
#include "progression/islands/MapPopup.h"
#include "progression/quests/IMapCompletePanel.h"
#include "progression/quests/QuestPanel.h"
#include "world/harvest/ArrowFind.h"
#include "world/map/MapManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

namespace game {

namespace {

using Type = ZelMessageType;

void SaveData() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void PlaySound(const engine::AudioClipPtr& clip) {
    if (clip == nullptr) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip, false, 0);
}

void TrackTask(const std::string& questId, Vorn::TaskQuestStatus status) {
    if (VornController* vorn = VornController::Instance()) vorn->TrackTask("ta_" + questId, status);
}

std::string FirstPart(const std::string& id) {
    return id.substr(0, id.find('_'));
}

// A whole decimal number, blanks around it allowed, as the sheets' authors write cells.
std::optional<int> ParseInt(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

std::chrono::sys_days UtcDay(int32_t unixSeconds) {
    return std::chrono::floor<std::chrono::days>(Utils::ConvertFromUnixTime(unixSeconds));
}

} // namespace

int RequirementSum(const QuestData& data) {
    int sum = 0;
    for (const CountObject& entry : data.requirement)
        sum += entry.count;
    return sum;
}

// ---- Reward slot ----

void QuestElementReward::InitData(const std::string& id, int count) {
    if (count <= 0) return;
    gameObject()->SetActive(true);
    if (engine::Text* text = quantity.Get()) text->text = std::to_string(count);
    engine::Image* picture = icon.Get();
    if (picture == nullptr) return;
    picture->gameObject()->SetActive(false);
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) return;
    engine::WeakRef<engine::Image> target(picture);
    sprites->GetIconSprite(
        id,
        [target](engine::SpritePtr sprite) {
            engine::Image* image = target.Get();
            if (image == nullptr) return;
            image->sprite = std::move(sprite);
            image->gameObject()->SetActive(true);
        },
        picture);
}

// ---- The quest-type table ----

const std::array<std::optional<ZelMessageType>, 10> QuestElement::QUEST_MESSAGES{
    Type::OnMiningResource,  // 0 MiningResource
    Type::OnReceiveItem,     // 1 ReceiveItem
    Type::OnBuildHouse,      // 2 BuildHouse
    Type::OnStartCrafting,   // 3 StartCrafting
    Type::OnConsumeItem,     // 4 ConsumeItem
    Type::OnReachQuestZone,  // 5 ReachZone
    Type::OnPlaceDecoration, // 6 PlaceDecor
    Type::OnCompleteQuest,   // 7 CompleteQuest
    std::nullopt,            // 8 counts no message
    Type::OnLevelUpCave,     // 9 cave level
};

// ---- Binding ----

QuestState& QuestElement::State() {
    if (!questId_.empty())
        if (QuestState* live = DataWrapperQuest::GetQuestState(questId_)) return *live;
    return progress_;
}

const QuestState& QuestElement::Progress() const {
    return const_cast<QuestElement*>(this)->State();
}

void QuestElement::Init(const QuestState* progress, std::function<void(QuestElement*)> onCompleteQuest) {
    // A pooled element may come back still following its previous quest's message.
    Unsubscribe();
    completed_ = false;
    data_.reset();
    idBuilding.clear();
    if (progress == nullptr) {
        questId_.clear();
        gameObject()->SetActive(false);
        return;
    }
    if (engine::GameObject* find = iconFind.Get()) find->SetActive(false);
    gameObject()->SetName(progress->id);
    if (!languageSubscribed_)
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->AddSubscriber(Type::OnChangeLanguage, this);
            languageSubscribed_ = true;
        }
    onComplete = std::move(onCompleteQuest);
    progress_ = *progress;
    questId_ = progress->id;
    if (const QuestData* row = ConfigWrapperQuest::GetQuestData(questId_)) data_ = *row;

    if (!data_) {
        // A quest taken out of the sheet would stay on the list for good: its saved state goes.
        engine::Log::Warning("Quest " + questId_ + " has no sheet row; its saved state is dropped");
        if (MapState* map = DataWrapperMap::GetMapById(PlayerPrefController::CurrentMap()))
            std::erase_if(map->questStates, [this](const QuestState& s) { return s.id == questId_; });
        SaveData();
        gameObject()->SetActive(false);
        gameObject()->SetAsLastSibling();
        return;
    }
    const QuestData& data = *data_;
    if (questId_ == EVENT_QUEST && !DataWrapperMap::IsMapEventActive(EVENT_MAP)) {
        gameObject()->SetActive(false);
        return;
    }

    UpdateDescription();
    const CountObject first = data.requirement.empty() ? CountObject{} : data.requirement.front();
    GetIcon(first.id, first.count);
    if (engine::GameObject* wait = iconWait.Get()) wait->SetActive(false);
    for (const auto& slot : elements)
        if (QuestElementReward* reward = slot.Get()) reward->gameObject()->SetActive(false);
    if (!elements.empty())
        if (QuestElementReward* slot = elements.front().Get()) slot->InitData("ss_999", data.exp);
    for (std::size_t i = 0; i < data.rewards.size(); ++i) {
        if (i + 1 >= elements.size()) {
            engine::Log::Warning("Quest " + questId_ + " has more rewards than its entry has slots");
            break;
        }
        if (QuestElementReward* slot = elements[i + 1].Get())
            slot->InitData(data.rewards[i].id, data.rewards[i].count);
    }

    if (data.type >= 0 && static_cast<std::size_t>(data.type) < QUEST_MESSAGES.size() &&
        QUEST_MESSAGES[static_cast<std::size_t>(data.type)]) {
        listenerType = *QUEST_MESSAGES[static_cast<std::size_t>(data.type)];
        Subscribe(listenerType);
    }

    if (data.useAchievement || data.type == 2) {
        if (AchievementState* counter =
                DataWrapperQuest::GetAchievement(static_cast<AchievementType>(data.type), first.id))
            State().progress = counter->count;
    } else {
        PlayAnimation("Idle");
    }
    if (data.type == 7 && DataWrapperQuest::IsQuestCompleted(first.id)) State().progress = 1;
    if (data.type == 5 && questId_ == first.id) State().progress = 1;

    if (data.type == 2 && first.id != "b_01") {
        UpdateProgress(0, 1);
    } else {
        UpdateProgress(State().progress, RequirementSum(data));
    }

    if (data.dialogId.empty() || State().hasPlayDialog) {
        if (!CheckComplete()) ShowTutorials();
    } else {
        PlayAnimation("Idle");
        ShowDialog();
    }

    if (!State().hasLog) LogFirstDisplay();

    if (first.id == HIDDEN_QUEST && !completed_ &&
        UtcDay(State().spawnTimestamp) != UtcDay(TimeManager::UnixTimeNow())) {
        const int sum = RequirementSum(data);
        State().progress = sum;
        UpdateProgress(sum, sum);
        CheckComplete();
    }
}

void QuestElement::LogFirstDisplay() {
    FirebaseServiceController::LogQuest(questId_, true);
    TrackTask(questId_, Vorn::TaskQuestStatus::start);
    if (questId_ == "q1_01" && DataWrapperInfo::Level() == 1)
        if (VornController* vorn = VornController::Instance()) vorn->TrackLevel();
    if (questId_ == EVENT_QUEST && DataWrapperMap::GetMapEventTimeEnd(EVENT_MAP) == 0) {
        const int32_t now = TimeManager::UnixTimeNow();
        const MapEventData* event = ConfigWrapperMap::GetMapEventDataById(EVENT_MAP);
        if (event == nullptr) {
            engine::Log::Error(std::string("Quest ") + EVENT_QUEST +
                               " starts island 10's event, which has no row");
        } else {
            DataWrapperMap::SetMapInitTimeStamp(EVENT_MAP, now);
            DataWrapperMap::SetMapEventTimeEnd(EVENT_MAP, now + event->timeActive * 86400);
        }
    }
    if (questId_ == "qs_07") DataWrapperCharacter::UnlockCharacter(3); // Robert
    State().hasLog = true;
    progress_.hasLog = true;
    SaveData();
}

void QuestElement::Subscribe(ZelMessageType type) {
    Unsubscribe();
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(type, this);
        subscribed_ = type;
    }
}

// Removes exactly the subscription that was made, whatever its type: a quest that follows no message has
// nothing to drop, and a recycled entry leaves no handler behind on the bus.
void QuestElement::Unsubscribe() {
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(*subscribed_, this);
    subscribed_.reset();
}

void QuestElement::OnDisable() {
    Unsubscribe();
    if (languageSubscribed_)
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(Type::OnChangeLanguage, this);
    languageSubscribed_ = false;
}

void QuestElement::OnDestroy() {
    OnDisable();
}

// ---- Counting ----

void QuestElement::Handle(const Message& message) {
    // An element whose quest lost its sheet row ignores what it still receives.
    if (!data_) return;
    if (message.type == Type::OnChangeLanguage) {
        UpdateDescription();
    } else if (subscribed_ && message.type == *subscribed_ && !completed_) {
        Count(message);
    }
    // The sender's own save carries the new progress.
    UpdateProgress(State().progress, RequirementSum(*data_));
    CheckComplete();
}

void QuestElement::Count(const Message& message) {
    const QuestData& data = *data_;
    const std::string first = data.requirement.empty() ? std::string() : data.requirement.front().id;
    int& progress = State().progress;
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
        const auto& built = message.Payload<Type::OnBuildHouse>();
        progress = std::max(progress, 0);
        // Every entry of the id counts; the farm count is a total, not a step.
        for (const CountObject& entry : data.requirement) {
            if (entry.id != built.id) continue;
            if (entry.id == "b_01")
                progress = built.level;
            else
                progress += built.level;
        }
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
        if (message.Payload<Type::OnReachQuestZone>().id == first) progress = 1;
        break;
    case Type::OnPlaceDecoration:
        if (message.Payload<Type::OnPlaceDecoration>().id == first) ++progress;
        break;
    case Type::OnCompleteQuest:
        if (message.Payload<Type::OnCompleteQuest>().id == first) progress = 1;
        break;
    case Type::OnLevelUpCave:
        if (!data.requirement.empty() && data.requirement.front().count == DataWrapperInfo::LevelCave())
            progress = DataWrapperInfo::LevelCave();
        break;
    default:
        break;
    }
}

bool QuestElement::CheckComplete() {
    if (!data_ || completed_) return false;
    const QuestState& state = State();
    if (state.isCompleted) return false;
    if (state.progress < RequirementSum(*data_)) return false;
    if (!data_->dialogId.empty() && !state.hasPlayDialog) return false;
    CompleteQuest();
    return true;
}

void QuestElement::CompleteQuest() {
    // Completing twice would grant the rewards twice.
    if (!data_ || completed_) return;
    completed_ = true;
    Unsubscribe();
    State().isCompleted = true;
    progress_.isCompleted = true;
    const std::string id = questId_;
    const int mapId = data_->mapId;
    DataWrapperQuest::CompleteQuest(id);
    SaveData();
    if (onComplete) onComplete(this);
    if (id == "q3_01") DataWrapperTutorialDialog::CompletePassiveTutorial(1);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<Type::OnCompleteQuest>({.id = id}));
    FirebaseServiceController::LogQuest(id, false);
    TrackTask(id, Vorn::TaskQuestStatus::done);
    if (const MapData* map = ConfigWrapperMap::GetMapDataById(mapId);
        map != nullptr && map->finalQuest == id) {
        if (IMapCompletePanel* panel = IMapCompletePanel::Slot().Get())
            panel->Show();
        else
            engine::Log::Info("Island " + std::to_string(mapId) +
                              " is complete; no island-complete panel here");
    }
}

void QuestElement::UpdateProgress(int progress, int requirement) {
    if (!data_) return;
    const bool yesNo =
        (data_->type == 2 && data_->requirement.size() == 1 && data_->requirement.front().id != "b_01") ||
        data_->type == 9;
    if (yesNo) {
        progress = progress >= requirement ? 1 : 0;
        requirement = 1;
    }
    engine::Text* text = textProgress.Get();
    if (text == nullptr) return;
    text->text = std::string("<color=") + (progress < requirement ? COLOR_NOT_REACHED : COLOR_REACHED) + ">" +
                 std::to_string(progress) + "</color>/<color=" + COLOR_TARGET + ">" +
                 std::to_string(requirement) + "</color>";
}

// ---- The dialog gate ----

void QuestElement::ShowDialog() {
    if (!data_) return;
    const std::string dialogId = data_->dialogId;
    if (DialogController::HasDialogTranslation(dialogId)) {
        if (engine::GameObject* wait = iconWait.Get()) wait->SetActive(true);
        engine::WeakRef<QuestElement> self(this);
        const std::string questId = questId_;
        // The callback finds the element only while it still shows this quest: a recycled entry may show
        // another one by the time the dialog ends.
        auto done = [self, questId] {
            QuestElement* element = self.Get();
            if (element == nullptr || element->questId_ != questId || element->completed_) return;
            element->State().hasPlayDialog = true;
            element->progress_.hasPlayDialog = true;
            if (engine::GameObject* wait = element->iconWait.Get()) wait->SetActive(false);
            element->ContinueAfterDialog();
        };
        ManagerExtension::DelayInvoke(
            this,
            [self, questId, dialogId, done] {
                QuestElement* element = self.Get();
                if (element == nullptr || element->questId_ != questId) return;
                DialogController* dialogs = DialogController::Instance();
                if (dialogs == nullptr) {
                    engine::Log::Warning("Quest " + questId + " waits for its dialog; this scene shows none");
                    return;
                }
                dialogs->Show(dialogId, done);
            },
            0, true);
        return;
    }
    State().hasPlayDialog = true;
    progress_.hasPlayDialog = true;
    ContinueAfterDialog();
}

void QuestElement::ContinueAfterDialog() {
    if (!CheckComplete()) {
        if (QuestPanel* panel = QuestPanel::Instance()) panel->SubscribeNewQuest(this);
        ShowTutorials();
    }
    SaveData();
}

void QuestElement::ShowTutorials() const {
    if (!data_) return;
    TutorialController* tutorials = TutorialController::Instance();
    if (tutorials == nullptr) return;
    for (const std::string& id : data_->tutorialId)
        tutorials->Show(id);
}

// ---- Presentation ----

bool QuestElement::PlayNewQuestAnimation() {
    if (!data_) return false;
    if (data_->autoComplete.empty() || !DataWrapperQuest::IsQuestCompleted(data_->autoComplete)) {
        PlaySound(newQuestClip);
        PlayAnimation("Appear");
        engine::WeakRef<QuestElement> self(this);
        StartCoroutine([](engine::WeakRef<QuestElement> element) -> engine::Routine {
            co_await engine::WaitSeconds{DISAPPEAR_DELAY};
            if (QuestElement* shown = element.Get()) shown->PlayAnimation("Disappear");
        }(self));
        if (data_->focus) OnClickFind();
        return true;
    }
    const std::string sum = std::to_string(RequirementSum(*data_));
    if (engine::Text* text = textProgress.Get())
        text->text = std::string("<color=") + COLOR_REACHED + ">" + sum + "</color>/<color=" + COLOR_TARGET +
                     ">" + sum + "</color>";
    CompleteQuest();
    return false;
}

void QuestElement::PlayAnimation(const std::string& name) {
    engine::Animator* machine = animator.Get();
    double seconds = DETAIL_SECONDS;
    if (machine != nullptr) {
        machine->SetEnabled(true);
        machine->Play(name);
        if (const auto& controller = machine->controller())
            if (const engine::AnimatorStateData* state = controller->FindState(name)) seconds = state->length;
        if (name == "Idle") machine->SetEnabled(false);
    }
    // The states' pictures: the detail opens and closes, the tick shows on completion.
    if (engine::GameObject* detail = detailPanel.Get()) {
        engine::Transform& node = detail->transform();
        if (name == "Appear" || name == "Disappear") {
            engine::Tweens::Kill(engine::TweenTarget(node));
            engine::Tweens::Scale(node, name == "Appear" ? 1.0f : 0.0f, seconds);
        } else if (name == "Idle") {
            engine::Tweens::Kill(engine::TweenTarget(node));
            node.localScale = {0, 0, 0};
        }
    }
    if (name == "Complete")
        if (engine::GameObject* tick = iconTick.Get()) tick->SetActive(true);
}

bool QuestElement::IsDetailOpen() const {
    const engine::GameObject* detail = detailPanel.Get();
    return detail != nullptr && detail->transform().localScale.x > 0.99f;
}

bool QuestElement::IsDetailClosed() const {
    const engine::GameObject* detail = detailPanel.Get();
    return detail == nullptr || detail->transform().localScale.x < 0.01f;
}

bool QuestElement::IsDungeonQuest() const {
    return FirstPart(questId_) == "dung";
}

// ---- Taps ----

void QuestElement::Update() {
    // A press anywhere closes the open detail.
    if (!engine::Input::GetMouseButtonDown(0)) return;
    if (IsDetailOpen()) StopAllCoroutines();
    if (const engine::Animator* machine = animator.Get();
        machine != nullptr && machine->GetCurrentAnimatorStateInfo(0).IsName("IdleOn"))
        PlayAnimation("Disappear");
}

void QuestElement::OnClick() {
    if (!data_) return;
    if (!State().hasPlayDialog) {
        ShowDialog();
        return;
    }
    if (IsDetailClosed()) PlayAnimation("Appear");
    engine::GameObject* find = iconFind.Get();
    if (find != nullptr && find->activeSelf()) {
        find->SetActive(false);
        OnClickFind();
    } else {
        if (IsDungeonQuest()) return;
        if (find != nullptr) find->SetActive(true);
    }
    PlaySound(clickClip);
}

void QuestElement::OnClickFind() {
    if (!data_) return;
    const QuestData& data = *data_;
    if (!data.focusCell.empty()) {
        const std::string& text = data.focusCell;
        const auto comma = text.find(',');
        std::optional<int> x;
        std::optional<int> y;
        if (comma != std::string::npos) {
            x = ParseInt(std::string_view(text).substr(0, comma));
            const auto rest = std::string_view(text).substr(comma + 1);
            y = ParseInt(rest.substr(0, rest.find(',')));
        }
        if (!x || !y) {
            engine::Log::Error("Can not Parse " + text + "  in " + questId_);
            return;
        }
        if (ArrowFind* arrow = ArrowFind::Instance()) arrow->Show(engine::Vector2Int{*x, *y});
        return;
    }
    if (IsDungeonQuest()) return;
    const std::string first = data.requirement.empty() ? std::string() : data.requirement.front().id;
    if (first.starts_with("q")) {
        if (const MapData* map = ConfigWrapperMap::GetMapDataByFinalQuest(first)) {
            if (MapPopup* islands = MapPopup::Instance()) {
                islands->Show();
                islands->PointToIsland(map->mapId);
            }
            return;
        }
    }
    MapManager* world = MapManager::Instance();
    if (listenerType == Type::OnConsumeItem && ConfigWrapperItem::IsFood(first)) {
        if (world != nullptr) world->FindSource("b_10");
        return;
    }
    for (const CountObject& entry : data.requirement) {
        // Ids that are not buildings have level -1 and always qualify. They are not asked of the building
        // accessor, which would record a building of that id in the island's save.
        const int level = entry.id.starts_with("b_") ? DataWrapperBuilding::GetBuildingLevel(entry.id) : -1;
        if (level < entry.count) {
            idBuilding = entry.id;
            break;
        }
    }
    if (!idBuilding.empty() && world != nullptr) world->FindSource(idBuilding);
}

// ---- Texts and pictures ----

void QuestElement::UpdateDescription() {
    if (!data_) return;
    engine::Text* text = textDescription.Get();
    if (text == nullptr) return;
    const std::string key = "name_" + questId_;
    if (GameUtils::ContainTranslateText(key)) {
        text->text = GameUtils::GetTranslateText(key);
        return;
    }
    const std::string first = data_->requirement.empty() ? std::string() : data_->requirement.front().id;
    text->text = GameUtils::GetQuestName(data_->type, first, RequirementSum(*data_));
}

void QuestElement::GetIcon(const std::string& itemId, int count) {
    engine::Image* picture = icon.Get();
    if (picture == nullptr) return;
    engine::Transform& node = picture->gameObject()->transform();
    engine::Tweens::Kill(engine::TweenTarget(node));
    node.localScale = {0, 0, 0};
    std::string key = itemId;
    if (itemId == "b_01") {
        key = "b_01x0";
    } else if (itemId.starts_with("b_")) {
        key = itemId + "x" +
              std::to_string(
                  std::clamp(count, 0, std::max(0, ConfigWrapperBuilding::GetBuildingMaxLevel(itemId))));
    }
    iconKey_ = key;
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) return;
    engine::WeakRef<QuestElement> self(this);
    sprites->GetIconSprite(
        key,
        [self, key](engine::SpritePtr sprite) {
            QuestElement* element = self.Get();
            // A picture asked for by an earlier quest of a recycled entry is not shown.
            if (element == nullptr || element->iconKey_ != key) return;
            engine::Image* image = element->icon.Get();
            if (image == nullptr) return;
            image->sprite = std::move(sprite);
            engine::Tweens::Scale(image->gameObject()->transform(), 1.0f, ICON_SECONDS)
                .SetEase(engine::Ease::OutBack);
        },
        this);
}

} // namespace game
