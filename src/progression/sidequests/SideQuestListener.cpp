// The task tracker: the message table of the task types and the first-time announcement.
#include "progression/sidequests/SideQuestListener.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/SideQuestElementState.h"
#include "engine/io/PlayerPrefs.h"
#include "progression/sidequests/SideQuestPass.h"
#include "world/map/MapManager.h"

#include <utility>

namespace game {

namespace {
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

void SendProgress(const std::string& taskId) {
    if (MessageManager* bus = Bus())
        bus->SendMessage(Message::Of<ZelMessageType::OnProgressSideQuest>({.id = taskId}));
}
} // namespace

std::optional<ZelMessageType> SideQuestListener::ListenedMessage(int taskType) {
    switch (taskType) {
    case 0:
        return ZelMessageType::OnMiningResource;
    case 1:
        return ZelMessageType::OnReceiveItem;
    case 2:
        return ZelMessageType::OnBuildHouse;
    case 3:
        return ZelMessageType::OnStartCrafting;
    case 4:
        return ZelMessageType::OnConsumeItem;
    default:
        return std::nullopt;
    }
}

SideQuestListener::SideQuestListener(QuestData data_)
    : data(std::move(data_))
    , state(DataWrapperQuest::GetSideQuestElementState(data.id)) {}

SideQuestListener::~SideQuestListener() {
    Unsubscribe();
}

std::shared_ptr<SideQuestListener> SideQuestListener::Create(QuestData data) {
    auto listener = std::make_shared<SideQuestListener>(std::move(data));
    listener->Subscribe();
    if (MapManager* map = MapManager::Instance()) {
        std::weak_ptr<SideQuestListener> weak = listener;
        map->SubscribeOnDestroy([weak] {
            if (auto alive = weak.lock()) alive->Unsubscribe();
        });
    }
    return listener;
}

void SideQuestListener::Subscribe() {
    const std::optional<ZelMessageType> type = ListenedMessage(data.type);
    MessageManager* bus = Bus();
    if (!type || bus == nullptr || subscribed_) return;
    bus->AddSubscriber(*type, this);
    subscribed_ = type;
}

void SideQuestListener::Unsubscribe() {
    if (!subscribed_) return;
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(*subscribed_, this);
    subscribed_.reset();
}

void SideQuestListener::Handle(const Message& message) {
    // Looked up at every message: the saved lines are a list that grows when another island's pass starts
    // or a cloud copy replaces the record, so a pointer kept from an earlier frame may point at nothing.
    state = DataWrapperQuest::GetSideQuestElementState(data.id);
    if (state == nullptr) return;
    Count(message);
    state = DataWrapperQuest::GetSideQuestElementState(data.id);
    if (state == nullptr) return;
    const std::string key = FIRST_TIME_PREF + std::to_string(data.mapId);
    if (state->progress >= SideQuestPass::RequirementAmount(data) &&
        engine::PlayerPrefs::GetInt(key, 0) == 0) {
        engine::PlayerPrefs::SetInt(key, 1);
        if (MessageManager* bus = Bus())
            bus->SendMessage(Message::Of<ZelMessageType::OnSideQuestReachRequirementFirstTime>());
    }
}

void SideQuestListener::Count(const Message& message) {
    if (data.requirement.empty() || !subscribed_ || message.type != *subscribed_) return;
    const std::string& wanted = data.requirement.front().id;
    switch (message.type) {
    case ZelMessageType::OnMiningResource:
        if (message.Payload<ZelMessageType::OnMiningResource>().id != wanted) return;
        ++state->progress;
        SendProgress(data.id);
        return;
    case ZelMessageType::OnReceiveItem: {
        // A refund or a cancellation counts as well: the task follows what reaches the player.
        const auto& item = message.Payload<ZelMessageType::OnReceiveItem>();
        if (item.id != wanted) return;
        state->progress += item.amount;
        if (item.amount >= 1) SendProgress(data.id);
        return;
    }
    case ZelMessageType::OnBuildHouse: {
        const auto& built = message.Payload<ZelMessageType::OnBuildHouse>();
        if (built.id != wanted) return;
        state->progress = built.level;
        SendProgress(data.id);
        return;
    }
    case ZelMessageType::OnStartCrafting:
    case ZelMessageType::OnConsumeItem: {
        const auto& item = message.type == ZelMessageType::OnStartCrafting
                               ? message.Payload<ZelMessageType::OnStartCrafting>()
                               : message.Payload<ZelMessageType::OnConsumeItem>();
        if (item.id != wanted) return;
        state->progress += item.amount;
        if (item.amount >= 1) SendProgress(data.id);
        return;
    }
    default:
        return;
    }
}

} // namespace game
