// The ranking-event manager: start, level-ups, the running instances, scoring and completion.
#include "liveops/events/LeaderboardController.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/offers/DataWrapperEvent.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/EventState.h"
#include "data/save/DataController.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "gameservices/core/VornCore.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace game {

using Pelk::Event::EventController;

namespace {

// Carries level-triggered ranking events from request to payout. A level-up, or a running event
// found in the save, leads to a back-end request; RunEvent checks the reply and creates an
// instance that subscribes to item consumption and scores into the saved state. Completion is a
// coroutine that waits for a lone map scene, fetches the finished events, pays and marks the event
// in one save, then shows the page, drops the instance and claims at the back end. Initialize may
// run repeatedly: it raises generation_, and resumed tasks and late replies compare their copy
// before touching the manager.
bool IsLoggedIn() {
    const Vorn::VornCore* client = Vorn::VornCore::Instance();
    return client != nullptr && client->IsLoggedIn();
}

void SaveAll() {
    if (DataController* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void TrackTask(const std::string& name, Vorn::TaskQuestStatus status) {
    if (VornController* bridge = VornController::Instance()) bridge->TrackTask(name, status);
}

// Score and points stay within 32 bits: a total beyond them stops at the largest.
int AddPoints(int score, std::int64_t points) {
    // The sum is made in 64 bits because it can pass the int range before the clamp. A score of
    // 2147483600 plus 100 points gives 2147483700 and is stored as 2147483647 instead of wrapping
    // to a negative number.
    const std::int64_t total = static_cast<std::int64_t>(score) + points;
    return static_cast<int>(
        std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// ---- Instance ----

LeaderboardController::LeaderBoardInstance::~LeaderBoardInstance() {
    // The message bus holds a raw pointer to this instance, so the subscription has to end before
    // the memory goes. After an earlier Complete this does nothing.
    Complete();
}

EventState* LeaderboardController::LeaderBoardInstance::State() const {
    return DataWrapperEvent::GetEventState(TriggerPoint);
}

bool LeaderboardController::LeaderBoardInstance::CanRun(const EventData& data) {
    // Uses the same two readers as Init, so an event accepted here gets a non-empty progressInfo
    // and mileStones there.
    return !EventTexts::ReadScoreType(data.scoreType).empty() &&
           !EventTexts::ReadMileStones(data.milestones).empty();
}

LeaderboardController::LeaderBoardInstance*
LeaderboardController::LeaderBoardInstance::Init(const EventData& data) {
    TriggerPoint = data.triggerPoint;
    Data = data;
    // A missing state means a new event, as after a level-up: it is created, saved and reported as
    // a started task. An event resumed after start-up already has its state, so its score is kept
    // and the start is not reported again.
    if (State() == nullptr) {
        EventState state;
        state.id = data.id;
        state.triggerPoint = data.triggerPoint;
        DataWrapperEvent::StartEvent(state);
        SaveAll();
        std::string task(TASK_PREFIX);
        TrackTask(task.append(TriggerPoint), Vorn::TaskQuestStatus::start);
    }
    progressInfo = EventTexts::ReadScoreType(data.scoreType);
    mileStones = FormatMileStone(data.milestones);
    // The flag keeps a repeated Init from subscribing twice, which would risk scoring each item
    // twice. Without a bus it stays false, and Complete then has nothing to remove.
    if (!listening_) {
        if (MessageManager* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->AddSubscriber(ZelMessageType::OnConsumeItem, this);
            listening_ = true;
        }
    }
    return this;
}

void LeaderboardController::LeaderBoardInstance::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnConsumeItem) return;
    const ItemAmountPayload& consumed = message.Payload<ZelMessageType::OnConsumeItem>();
    // progressInfo maps an item id to its points per unit. Items the event does not list, and
    // amounts of zero or less, leave the score and the save untouched.
    const auto entry = progressInfo.find(consumed.id);
    if (entry == progressInfo.end() || consumed.amount <= 0) return;
    EventState* state = State();
    if (state == nullptr) return; // finished meanwhile: nothing left to score into
    // Widened before multiplying: two ints can overflow 32 bits, while their product always fits
    // in 64. An item worth 5 points consumed 3 times gives 15.
    const std::int64_t points = static_cast<std::int64_t>(entry->second) * consumed.amount;
    state->score = AddPoints(state->score, points);
    // The back end receives the new total, not the points just added.
    EventController::UpdateScore(RANKING_TYPE, Data.id, state->score);
    if (ILeaderboardIcons* icons = ILeaderboardIcons::Slot().Get()) {
        // The icon takes an int that is not negative, so the points are clamped for display. This
        // does not change the score stored above.
        const int shown =
            static_cast<int>(std::clamp<std::int64_t>(points, 0, std::numeric_limits<int>::max()));
        icons->ShowPoints(TriggerPoint, shown, engine::Input::mousePosition());
    }
    SaveAll();
}

void LeaderboardController::LeaderBoardInstance::Complete() {
    if (!listening_) return;
    if (MessageManager* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnConsumeItem, this);
    listening_ = false;
}

// ---- Manager ----

void LeaderboardController::StopListening() {
    // Safe to repeat: the flag is set only after a successful subscribe and cleared here, so both
    // Initialize and the destructor can call it without knowing whether the manager was listening.
    if (!listening_) return;
    if (MessageManager* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnLevelUp, this);
    listening_ = false;
}

// Ends what could still call into the manager: the replaced-record slot, the level-up subscription
// and the tasks held by the container. The instances unsubscribe themselves when instances_ is
// destroyed. Replies already requested are not cancelled; their callbacks test the lifetime handle
// first.
LeaderboardController::~LeaderboardController() {
    ReplacedRecordListener::Slot().Withdraw(this);
    StopListening();
    for (const engine::RoutineHandle& task : tasks_)
        task.Stop();
}

void LeaderboardController::Initialize() {
    ManagerContainer* container = ManagerContainer::Instance();
    if (container != nullptr) ReplacedRecordListener::Slot().Register(this, container);
    // Raised before anything is torn down, so a reply to a request made under the previous start
    // is dropped even if it arrives after the new tasks have begun.
    ++generation_;
    StopListening();
    for (const std::unique_ptr<LeaderBoardInstance>& instance : instances_)
        instance->Complete();
    instances_.clear();
    // The old record's tasks would complete its events against the new one.
    for (const engine::RoutineHandle& task : tasks_)
        task.Stop();
    tasks_.clear();
    runningTriggerPoints_.clear();

    // A copy of the saved list, so the loops below are unaffected when the saved events change.
    const std::vector<EventState> active = DataWrapperEvent::GetActiveEvents();
    // With the switch off, events already running are still taken up so that they can finish and
    // pay. The return leaves the manager unsubscribed and without tasks, because the teardown
    // above has already run.
    if (!FirebaseServiceController::ShouldEnableEvent() && active.empty()) return;
    if (MessageManager* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnLevelUp, this);
        listening_ = true;
    }
    for (const EventState& state : active)
        runningTriggerPoints_.push_back(state.triggerPoint);
    if (container == nullptr) return;
    // Each saved event gets two independent tasks: one waits to complete it if the back end lists
    // it as finished, the other fetches its data so that it can go on scoring. Whichever comes
    // later finds the saved state changed and stops if the event is already paid.
    for (const EventState& state : active) {
        tasks_.push_back(container->StartCoroutine(IECompleteEvent(state.triggerPoint), false));
        tasks_.push_back(container->StartCoroutine(GetDataFromServer(state.triggerPoint), false));
    }
}

void LeaderboardController::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnLevelUp) return;
    const int level = DataWrapperInfo::Level();
    if (level < FIRST_EVENT_LEVEL || !IsLoggedIn()) return;
    // Level 7 asks for the trigger point "level7".
    std::string triggerPoint(TRIGGER_PREFIX);
    triggerPoint.append(std::to_string(level));
    // Asks once per level: an event already finished or already in the saved state is not
    // requested again.
    if (DataWrapperEvent::IsEventCompleted(triggerPoint) ||
        DataWrapperEvent::GetEventState(triggerPoint) != nullptr)
        return;
    // The reply may come after the manager is gone or has started over. Lifetime is tested first
    // in the callback, since reading generation_ needs a live manager.
    const std::weak_ptr<const void> alive = HandleLifetime();
    const int generation = generation_;
    EventController::GetEventData(RANKING_TYPE, triggerPoint,
                                  [this, alive, generation, triggerPoint](const EventData& data) {
                                      if (alive.expired() || generation != generation_) return;
                                      // No icon is spawned when the event was refused, so an icon
                                      // always has a running instance behind it at this point.
                                      if (RunEvent(data, triggerPoint) == nullptr) return;
                                      if (ILeaderboardIcons* icons = ILeaderboardIcons::Slot().Get())
                                          icons->SpawnIcon(triggerPoint);
                                  });
}

LeaderboardController::LeaderBoardInstance* LeaderboardController::RunEvent(const EventData& data,
                                                                            const std::string& asked) {
    if (data.triggerPoint != asked) {
        std::string message = "ranking event: the back end answered trigger point '";
        message.append(data.triggerPoint).append("' for '").append(asked).append("'; the answer is dropped");
        engine::Log::Error(message);
        return nullptr;
    }
    // Checked again at reply time: two requests for one trigger point may both be answered, and
    // the event may have been finished while the reply was on its way. A second instance would
    // score the same items into the same state.
    if (DataWrapperEvent::IsEventCompleted(asked) || GetLeaderBoardInstance(asked) != nullptr) return nullptr;
    if (!LeaderBoardInstance::CanRun(data)) {
        std::string message = "ranking event '";
        message.append(data.id).append("' of '").append(asked).append(
            "' lists no readable score type or milestone; it does not run");
        engine::Log::Error(message);
        return nullptr;
    }
    // Held by unique_ptr so the instance keeps its address when the vector grows; the bus and the
    // callers of GetLeaderBoardInstance hold that address.
    auto instance = std::make_unique<LeaderBoardInstance>();
    instance->Init(data);
    instances_.push_back(std::move(instance));
    return instances_.back().get();
}

void LeaderboardController::CompleteEvent(const std::string& triggerPoint) {
    // Each icon countdown that ends starts one; the ended ones are let go here.
    std::erase_if(tasks_, [](const engine::RoutineHandle& task) { return !task.IsRunning(); });
    if (ManagerContainer* container = ManagerContainer::Instance())
        tasks_.push_back(container->StartCoroutine(IECompleteEvent(triggerPoint), false));
}

// The trigger point is taken by value because the coroutine outlives the caller's string; a
// reference would dangle after the first wait.
engine::Routine LeaderboardController::GetDataFromServer(std::string triggerPoint) {
    const std::weak_ptr<const void> alive = HandleLifetime();
    const int generation = generation_;
    while (!IsLoggedIn())
        co_await engine::NextFrame{};
    // The login loop touches no member, so it can wait without these tests. They must come before
    // the request, whose result would belong to an earlier start.
    if (alive.expired() || generation != generation_) co_return;
    EventController::GetEventData(RANKING_TYPE, triggerPoint,
                                  [this, alive, generation, triggerPoint](const EventData& data) {
                                      if (alive.expired() || generation != generation_) return;
                                      // Finished or ended meanwhile: nothing to run.
                                      if (DataWrapperEvent::GetEventState(triggerPoint) == nullptr) return;
                                      RunEvent(data, triggerPoint);
                                  });
}

bool LeaderboardController::IsLoneMapScene() {
    engine::Engine& engine = engine::Engine::Current();
    // A second loaded scene, as during a transition, makes this false, so the reward page is held
    // back until the map stands alone.
    if (engine.sceneCount() != 1 || engine.activeScene() == nullptr) return false;
    std::string name = engine.activeScene()->name();
    // The cast parameter is unsigned char because tolower is undefined for negative char values.
    // "IslandMap_02" becomes "islandmap_02" and matches.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.find("map") != std::string::npos;
}

engine::Routine LeaderboardController::IECompleteEvent(std::string triggerPoint) {
    const std::weak_ptr<const void> alive = HandleLifetime();
    const int generation = generation_;
    // Polls in real time, so a paused or slowed game clock does not delay completion.
    while (!IsLoneMapScene())
        co_await engine::WaitSecondsRealtime{COMPLETE_CHECK_SECONDS};
    if (alive.expired() || generation != generation_) co_return;
    if (DataWrapperEvent::GetEventState(triggerPoint) == nullptr) co_return;
    EventController::GetFinishEvents(RANKING_TYPE, [this, alive, generation, triggerPoint](
                                                       const std::vector<EventFinishedData>& finishedEvents) {
        if (alive.expired() || generation != generation_) return;
        // Read again: another completion of the same event (the icon's countdown, a second start) may have
        // paid it while this one waited for the reply.
        const EventState* saved = DataWrapperEvent::GetEventState(triggerPoint);
        if (saved == nullptr) return;
        // Copied because PayAndFinish marks the event completed in the saved list, which may move
        // or remove the entry that saved points to, while the id, score and trigger point are
        // still being read.
        const EventState state = *saved;
        // The saved state is found by trigger point, but the back end's entry is matched by event
        // id, so a different event on the same trigger point is not paid.
        const auto finished =
            std::find_if(finishedEvents.begin(), finishedEvents.end(),
                         [&](const EventFinishedData& event) { return event.id == state.id; });
        if (finished == finishedEvents.end()) return; // still running for the back end: tried again later

        // A popup from an earlier completion is reused while it is still alive. Otherwise one is
        // looked up, which may create it, and hidden until Show opens the page.
        if (rewardPanel() == nullptr) {
            rewardPanel_ = ILeaderboardRewardPopup::Find();
            if (rewardPanel_ != nullptr) rewardPanel_->Hide();
        }
        // Payment comes before the page and the claim. Once it is saved, any other completion of
        // this event finds no saved state and returns, so the rewards are not added twice.
        const LeaderBoardRewardPanelData page = PayAndFinish(state, *finished);
        ShowRewardPage(page);
        const auto running = std::find_if(instances_.begin(), instances_.end(), [&](const auto& instance) {
            return instance->TriggerPoint == triggerPoint;
        });
        // Stops scoring and frees the instance. There may be none, for example when the event's
        // data had not arrived yet.
        if (running != instances_.end()) {
            (*running)->Complete();
            instances_.erase(running);
        }
        if (ILeaderboardIcons* icons = ILeaderboardIcons::Slot().Get()) icons->CompleteEvent(triggerPoint);
        EventController::ClaimReward(RANKING_TYPE, finished->id);
    });
}

LeaderboardController::LeaderBoardRewardPanelData
LeaderboardController::PayAndFinish(const EventState& state, const EventFinishedData& finished) {
    LeaderBoardRewardPanelData page;
    page.top = finished.top;
    page.triggerPoint = state.triggerPoint;
    const std::vector<MilestoneInfo> mileStones = FormatMileStone(finished.milestones);
    // Claimed milestones are stored by their position in the list, so the order of the text
    // matters. With milestones at 50, 100 and 200, a score of 120 and index 0 claimed, only the
    // one at 100 is paid: the first is claimed and the last not reached.
    for (std::size_t i = 0; i < mileStones.size(); ++i) {
        const bool claimed = std::find(state.rewardsClaimed.begin(), state.rewardsClaimed.end(),
                                       static_cast<int>(i)) != state.rewardsClaimed.end();
        if (mileStones[i].score <= state.score && !claimed)
            page.mileStoneRewards.push_back(mileStones[i].reward);
    }
    page.topRewards = FormatRewards(finished.reward);
    // Paid here, with the finished mark in the same save: a page still waiting behind another in the popup
    // is already the player's, whatever happens to the popup before it opens.
    std::string source(EARN_SOURCE_PREFIX);
    source.append(state.triggerPoint);
    for (const std::vector<CountObject>* rewards : {&page.topRewards, &page.mileStoneRewards}) {
        for (const CountObject& reward : *rewards) {
            DataWrapperItem::AddItem(reward.id, reward.count, false);
            GameUtils::LogCurrencyEarn(reward.id, source, reward.count, EARN_SOURCE_SUB);
        }
    }
    DataWrapperEvent::CompleteEvent(state.triggerPoint);
    SaveAll();
    return page;
}

void LeaderboardController::ShowRewardPage(const LeaderBoardRewardPanelData& page) {
    ILeaderboardRewardPopup* popup = rewardPanel();
    if (popup == nullptr) return; // no popup layer here: the rewards are paid all the same
    const std::weak_ptr<const void> alive = HandleLifetime();
    // The popup can outlive the manager, hence the lifetime test. Dropping the pointer at the
    // final close makes the next completion look the popup up again.
    popup->Show(page, [this, alive] {
        if (!alive.expired()) rewardPanel_ = nullptr;
    });
}

ILeaderboardRewardPopup* LeaderboardController::rewardPanel() const {
    // The popup goes with its scene; a reference kept from then is none.
    if (rewardPanel_ == nullptr || ILeaderboardRewardPopup::FindExisting() != rewardPanel_) return nullptr;
    return rewardPanel_;
}

LeaderboardController::LeaderBoardInstance*
LeaderboardController::GetLeaderBoardInstance(const std::string& triggerPoint) const {
    for (const std::unique_ptr<LeaderBoardInstance>& instance : instances_) {
        if (instance->TriggerPoint == triggerPoint) return instance.get();
    }
    return nullptr;
}

std::vector<CountObject> LeaderboardController::FormatRewards(const std::string& text) {
    return EventTexts::ReadRewards(text);
}

std::vector<MilestoneInfo> LeaderboardController::FormatMileStone(const std::string& text) {
    return EventTexts::ReadMileStones(text);
}

} // namespace game
