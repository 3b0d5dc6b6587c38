// The ranking-event manager's start.
#include "liveops/events/LeaderboardController.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/offers/DataWrapperEvent.h"
#include "data/records/saved/EventState.h"
#include "platform/FirebaseServiceController.h"

namespace game {

void LeaderboardController::StopListening() {
    if (!listening_) return;
    if (MessageManager* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnLevelUp, this);
    listening_ = false;
}

LeaderboardController::~LeaderboardController() {
    ReplacedRecordListener::Slot().Withdraw(this);
}

void LeaderboardController::Initialize() {
    if (ManagerContainer* container = ManagerContainer::Instance())
        ReplacedRecordListener::Slot().Register(this, container);
    StopListening();
    runningTriggerPoints_.clear();
    const std::vector<EventState>& active = DataWrapperEvent::GetActiveEvents();
    if (!FirebaseServiceController::ShouldEnableEvent() && active.empty()) return;
    if (MessageManager* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnLevelUp, this);
        listening_ = true;
    }
    for (const EventState& state : active)
        runningTriggerPoints_.push_back(state.triggerPoint);
}

void LeaderboardController::Handle(const Message& message) {
    // The request for the new level's event belongs to the ranking-event service, which is not part of this
    // build yet: until it is, a level-up asks nothing.
    (void)message;
}

} // namespace game
